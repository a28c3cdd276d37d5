// The densest stage flown end to end, again and again: every enemy and wave of the level
// waiting, arriving, firing, leaving and passing, the level reset at the start of every pass
// as the level chain resets it during play. The boss levels likewise, each pass going on
// beyond the rail's end while the boss fights, since a boss track ends only with its boss.
// Reports the time per frame and the heap allocations per frame after a warm-up: operator new
// as a whole, and Bullet's own allocator. BM_DensestStageWorldFrame flies the densest stage
// through the world's whole frame instead, the ship hidden as on the title, so that no hit
// ends the flight: the enemies aim at where it would be.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <string>

#include "app/input.h"
#include "bench_support.h"
#include "counting_allocator.h"
#include "hero/hero.h"
#include "hero/hud/hud.h"
#include "world/collision/collision.h"
#include "world/effects/flash_pool.h"
#include "world/level.h"
#include "world/score.h"
#include "world/world.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kScrollSpeed = 100.0f;

// How long a boss is fought on after the rail's end in each pass.
constexpr float kBossFight = 6000.0f;

struct Flight {
    World* world;
    Level* level;
    float end;
};

// The game's world with its ship, loaded as the loading screen loads it.
World* flightWorld()
{
    static World* world = [] {
        World* built = runFolderWorld();
        // No key held: a ship in the frame flies straight.
        new Input;
        while (!built->loadResourcesStep()) {
        }
        built->hero->reset();
        built->hero->attachTo(built->holder);
        built->scrollSpeed = kScrollSpeed;
        return built;
    }();
    return world;
}

// A level of the run folder in that world, shown alone.
Flight& flight(const std::string& file)
{
    static std::map<std::string, Flight> flights;
    World* world = flightWorld();
    auto found = flights.find(file);
    if (found == flights.end()) {
        auto* level = new Level(world);
        world->sceneGroup->addChild(level);
        while (!level->load(file)) {
        }
        const float end = level->railEnd().z() - (level->boss ? kBossFight : 0.0f);
        found = flights.emplace(file, Flight{world, level, end}).first;
    }
    for (auto& [name, other] : flights)
        other.level->setNodeMask(name == file ? 1 : 0);
    world->currentLevel = found->second.level;
    return found->second;
}

// A new pass begins once the player is past the level's end.
void startPassWhenPast(Flight& f)
{
    if (f.world->getPlayerPosition().z() < f.end) {
        f.world->holder->setPosition(osg::Vec3d());
        f.level->reset();
    }
}

// One frame of the level's objects, their contacts and blasts.
void fly(Flight& f)
{
    World* world = f.world;
    startPassWhenPast(f);
    world->holder->setPosition(world->holder->getPosition() + osg::Vec3d(0.0, 0.0, -kScrollSpeed * kFrame));
    f.level->update(kFrame);
    world->collision->update(kFrame);
    world->flashes->update(kFrame);
}

// Two whole passes: every pool and Bullet's arrays reach their size.
void warmUp(Flight& f, void (*frame)(Flight&))
{
    f.world->holder->setPosition(osg::Vec3d());
    f.level->reset();
    const int frames = static_cast<int>(2.0f * -f.end / (kScrollSpeed * kFrame));
    for (int i = 0; i < frames; ++i)
        frame(f);
}

void flyPasses(benchmark::State& state, const std::string& file)
{
    Flight& f = flight(file);
    warmUp(f, fly);
    const long heapBefore = heapAllocationCount();
    const long bulletBefore = bulletAllocationCount();
    for (auto _ : state)
        fly(f);
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(heapAllocationCount() - heapBefore),
                                                        benchmark::Counter::kAvgIterations);
    state.counters["bullet_allocs/frame"] = benchmark::Counter(
        static_cast<double>(bulletAllocationCount() - bulletBefore), benchmark::Counter::kAvgIterations);
    f.level->deactivate();
}

// One whole frame of the world.
void flyWorldFrame(Flight& f)
{
    startPassWhenPast(f);
    f.world->update(kFrame);
}

void BM_DensestStage(benchmark::State& state)
{
    flyPasses(state, "level/6_1.bin");
}
BENCHMARK(BM_DensestStage)->Iterations(60 * 200);

// The score counter grows with time and distance, and each new value is laid out anew, which
// allocates: allocs/frame counts the frames that leave the score as it was,
// allocs/score_rewrite the others.
void BM_DensestStageWorldFrame(benchmark::State& state)
{
    World* world = flightWorld();
    world->hero->setVisible(false);
    world->hud->setVisible(false);
    Flight& f = flight("level/6_1.bin");
    warmUp(f, flyWorldFrame);
    long quietFrames = 0, quietAllocations = 0;
    long rewriteFrames = 0, rewriteAllocations = 0;
    const long bulletBefore = bulletAllocationCount();
    for (auto _ : state) {
        const uint32_t score = world->score->total();
        const long heap = heapAllocationCount();
        flyWorldFrame(f);
        const long allocations = heapAllocationCount() - heap;
        if (world->score->total() == score) {
            ++quietFrames;
            quietAllocations += allocations;
        } else {
            ++rewriteFrames;
            rewriteAllocations += allocations;
        }
    }
    const auto perFrame = [](long count, long frames) {
        return frames > 0 ? static_cast<double>(count) / static_cast<double>(frames) : 0.0;
    };
    state.counters["allocs/frame"] = perFrame(quietAllocations, quietFrames);
    state.counters["allocs/score_rewrite"] = perFrame(rewriteAllocations, rewriteFrames);
    state.counters["bullet_allocs/frame"] = benchmark::Counter(
        static_cast<double>(bulletAllocationCount() - bulletBefore), benchmark::Counter::kAvgIterations);
    f.level->deactivate();
    world->hero->setVisible(true);
    world->hud->setVisible(true);
}
BENCHMARK(BM_DensestStageWorldFrame)->Iterations(60 * 200);

void BM_DragonLevel(benchmark::State& state)
{
    flyPasses(state, "level/7_1.bin");
}
BENCHMARK(BM_DragonLevel)->Iterations(60 * 200);

void BM_TwinCoreLevel(benchmark::State& state)
{
    flyPasses(state, "level/7_2.bin");
}
BENCHMARK(BM_TwinCoreLevel)->Iterations(60 * 200);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
