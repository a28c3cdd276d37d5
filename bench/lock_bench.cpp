// Volley after volley: the ship holds the missile command while its lock box lies over a row of
// enemies, releases it, and its missiles shoot them down; the enemies come back for the next
// cycle. Every frame runs the ship, the collision pass, the stars, the flashes, the score and
// the screen HUD as a playing frame does. Reports the time per frame and the heap allocations
// of the frames in which no text changes on either HUD or on a lock marker (they must be none),
// of the frames that only rewrite the score counter, and of those that only rewrite the ship's
// count of locks.

#include <vector>

#include <benchmark/benchmark.h>
#include <osgText/Text>

#include "app/input.h"
#include "bench_support.h"
#include "counting_allocator.h"
#include "enemies/kinds/delaster.h"
#include "hero/hero.h"
#include "hero/hud/hero_hud.h"
#include "hero/hud/hud.h"
#include "hero/lockon/missile_launcher.h"
#include "world/collision/collision.h"
#include "world/effects/flash_pool.h"
#include "world/level.h"
#include "world/score.h"
#include "world/stars/collectible_pool.h"
#include "world/world.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kHoldFrames = 15;
constexpr int kCycleFrames = 75;
constexpr int kEnemies = 4;
constexpr int kWarmUpCycles = 40;

struct Range {
    World* world;
    Input* input;
    std::vector<Delaster*> enemies;
};

// An enemy back in play where it stood, its box placed.
void bringBack(Delaster* enemy)
{
    enemy->reset();
    enemy->setVisible(true);
    enemy->enableBoxes();
    enemy->setState(kEnemyAttacking);
    enemy->hitPoints = 20;
    enemy->updateBoxes(enemy->getBodyNode());
}

// The game's world with its ship, and a row of enemies straight ahead within the lock box.
Range& range()
{
    static Range built = [] {
        World* world = runFolderWorld();
        auto* input = new Input;
        while (!world->loadResourcesStep()) {
        }
        world->score->reset();
        world->hero->reset();
        world->hero->attachTo(world->holder);
        world->hud->reset();
        world->hud->setVisible(true);
        auto* level = new Level(world);
        world->sceneGroup->addChild(level);
        world->currentLevel = level;
        Range r{world, input, {}};
        for (int i = 0; i < kEnemies; ++i) {
            auto* enemy = new Delaster(level, osg::Matrixd::translate(0.0, 0.0, -120.0 - 40.0 * i));
            level->addChild(enemy);
            bringBack(enemy);
            r.enemies.push_back(enemy);
        }
        return r;
    }();
    return built;
}

// One playing frame of the ship's side, the command held for the first frames of each cycle.
void frame(Range& r, int index)
{
    World* world = r.world;
    const int inCycle = index % kCycleFrames;
    if (inCycle == 0)
        for (Delaster* enemy : r.enemies)
            if (enemy->getState() != kEnemyAttacking)
                bringBack(enemy);
    r.input->commands[CMD_MISSILE] = inCycle < kHoldFrames ? 1.0f : 0.0f;
    world->hero->update(kFrame);
    world->collision->update(kFrame);
    world->collectibles->updateAll(kFrame);
    world->flashes->update(kFrame);
    world->score->update(kFrame);
    world->hud->update(kFrame);
}

// What a text shows; compared from frame to frame, outside the counted frames.
struct TextLook {
    const osgText::Text* text;
    osgText::String content;
    osg::Vec4 colour;
    osg::Vec4 outline;

    bool operator==(const TextLook& other) const
    {
        return content == other.content && colour == other.colour && outline == other.outline;
    }
};

void addTexts(const osg::Geode* geode, std::vector<const osgText::Text*>& texts)
{
    for (unsigned i = 0; i < geode->getNumDrawables(); ++i)
        if (const auto* text = dynamic_cast<const osgText::Text*>(geode->getDrawable(i)))
            texts.push_back(text);
}

std::vector<const osgText::Text*> watchedTexts(const World* world)
{
    std::vector<const osgText::Text*> texts;
    addTexts(world->hud->geode.get(), texts);
    addTexts(world->hud->gauge.get(), texts);
    const hero::Hud& shipHud = *world->hero->getHud();
    addTexts(shipHud.gauge.get(), texts);
    texts.push_back(shipHud.countText.get());
    texts.push_back(shipHud.capacityText.get());
    for (const LockEntry& entry : world->hero->launcher->entries_)
        texts.push_back(entry.countText_.get());
    return texts;
}

std::vector<TextLook> looks(const std::vector<const osgText::Text*>& texts)
{
    std::vector<TextLook> all;
    for (const osgText::Text* text : texts)
        all.push_back({text, text->getText(), text->getColor(), text->getBackdropColor()});
    return all;
}

void BM_VolleysWithTheHud(benchmark::State& state)
{
    Range& r = range();
    const std::vector<const osgText::Text*> texts = watchedTexts(r.world);
    const osgText::Text* scoreText = r.world->hud->scoreText;
    const hero::Hud& shipHud = *r.world->hero->getHud();
    const auto inMissileRow = [&shipHud](const osgText::Text* text) {
        return text == shipHud.countText.get() || text == shipHud.capacityText.get();
    };
    int index = 0;
    for (int i = 0; i < kWarmUpCycles * kCycleFrames; ++i)
        frame(r, index++);

    long quietFrames = 0, quietAllocations = 0;
    long scoreFrames = 0, scoreAllocations = 0;
    long rowFrames = 0, rowAllocations = 0;
    long kills = r.world->score->kills;
    std::vector<TextLook> before = looks(texts);
    for (auto _ : state) {
        const long heap = heapAllocationCount();
        frame(r, index++);
        const long allocations = heapAllocationCount() - heap;

        state.PauseTiming();
        std::vector<TextLook> after = looks(texts);
        int changed = 0;
        int rowChanged = 0;
        bool scoreChanged = false;
        for (std::size_t i = 0; i < after.size(); ++i) {
            if (after[i] == before[i])
                continue;
            ++changed;
            scoreChanged = scoreChanged || after[i].text == scoreText;
            rowChanged += inMissileRow(after[i].text) ? 1 : 0;
        }
        if (changed == 0) {
            ++quietFrames;
            quietAllocations += allocations;
        } else if (changed == 1 && scoreChanged) {
            ++scoreFrames;
            scoreAllocations += allocations;
        } else if (changed == rowChanged) {
            ++rowFrames;
            rowAllocations += allocations;
        }
        before.swap(after);
        state.ResumeTiming();
    }
    state.counters["quiet_frames"] = static_cast<double>(quietFrames);
    state.counters["allocs/quiet_frame"] =
        quietFrames > 0 ? static_cast<double>(quietAllocations) / static_cast<double>(quietFrames) : 0.0;
    state.counters["allocs/score_rewrite"] =
        scoreFrames > 0 ? static_cast<double>(scoreAllocations) / static_cast<double>(scoreFrames) : 0.0;
    state.counters["allocs/row_rewrite"] =
        rowFrames > 0 ? static_cast<double>(rowAllocations) / static_cast<double>(rowFrames) : 0.0;
    state.counters["kills/cycle"] = static_cast<double>(r.world->score->kills - kills) *
                                    kCycleFrames / static_cast<double>(state.iterations());
}
BENCHMARK(BM_VolleysWithTheHud)->Iterations(kCycleFrames * 40);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
