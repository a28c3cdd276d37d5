// The densest stage flown end to end, again and again: every enemy and wave of the level
// waiting, arriving, firing, leaving and passing, the level reset at the start of every pass
// as the level chain resets it during play. Reports the time per frame and the heap
// allocations per frame after a warm-up: operator new as a whole, and Bullet's own allocator.

#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "counting_allocator.h"
#include "hero/hero.h"
#include "world/collision.h"
#include "world/flash_pool.h"
#include "world/level.h"
#include "world/world.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kScrollSpeed = 100.0f;

struct Flight {
    World* world;
    Level* level;
    float end;
};

// The game's world with its ship and the level, loaded as the loading screen loads them.
Flight& flight()
{
    static Flight built = [] {
        World* world = runFolderWorld();
        while (!world->loadResourcesStep()) {
        }
        world->hero->reset();
        world->hero->attachTo(world->holder);
        auto* level = new Level(world);
        world->sceneGroup->addChild(level);
        while (!level->load("level/6_1.bin")) {
        }
        world->currentLevel = level;
        world->scrollSpeed = kScrollSpeed;
        return Flight{world, level, level->railEnd().z()};
    }();
    return built;
}

// One frame of the flight; a new pass begins once the player is past the level's end.
void fly(Flight& f)
{
    World* world = f.world;
    if (world->getPlayerPosition().z() < f.end) {
        world->holder->setPosition(osg::Vec3d());
        f.level->reset();
    }
    world->holder->setPosition(world->holder->getPosition() + osg::Vec3d(0.0, 0.0, -kScrollSpeed * kFrame));
    f.level->update(kFrame);
    world->collision->update(kFrame);
    world->flashes->update(kFrame);
}

void BM_DensestStage(benchmark::State& state)
{
    Flight& f = flight();
    f.world->holder->setPosition(osg::Vec3d());
    f.level->reset();
    // Two whole passes first: every pool and Bullet's arrays reach their size.
    const int warmUp = static_cast<int>(2.0f * -f.end / (kScrollSpeed * kFrame));
    for (int i = 0; i < warmUp; ++i)
        fly(f);
    const long heapBefore = heapAllocationCount();
    const long bulletBefore = bulletAllocationCount();
    for (auto _ : state)
        fly(f);
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(heapAllocationCount() - heapBefore),
                                                        benchmark::Counter::kAvgIterations);
    state.counters["bullet_allocs/frame"] = benchmark::Counter(
        static_cast<double>(bulletAllocationCount() - bulletBefore), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DensestStage)->Iterations(60 * 200);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
