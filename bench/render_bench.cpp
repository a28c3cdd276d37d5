// The game's drawn frames at 1280x720, each beside the floor: the same picture's scene drawn
// by a viewer that does nothing but cull and draw it as the game's camera does. The title
// fly-through as the title screen shows it, and the densest stage in play, the ship flying it
// pass after pass. Both viewers draw into pbuffers on the X display and finish every frame,
// so that the driver's work is timed with it. Reports per scene the game's frame (update and
// drawing), the floor's frame, their ratio, and the draw calls of each (the render leaves
// after cull). A long flight through the stages reports how even the game's frames are. The
// loading entry reports the time from start to the title and the loading screen's own frames.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <numeric>
#include <vector>

#include <AL/alut.h>
#include <osg/GL>
#include <osgViewer/Viewer>

#include "bench_support.h"
#include "hero/hero.h"
#include "support/offscreen_game.h"
#include "world/level.h"
#include "world/world.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr const char* kDensestStage = "level/6_1.bin";
// A pass ends this far before the rail's end, before the chain would move on.
constexpr float kPassMargin = 50.0f;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Every frame is finished before the clock stops: the driver's work is part of the frame.
struct FinishFrame : osg::Camera::DrawCallback {
    void operator()(osg::RenderInfo&) const override { glFinish(); }
};

// Every frame finished, as the game's own window finishes it.
osg::ref_ptr<osgViewer::Viewer> finishingViewer(osg::ref_ptr<osgViewer::Viewer> viewer)
{
    viewer->getCamera()->setFinalDrawCallback(new FinishFrame);
    return viewer;
}

// Sound as the game starts it (the null device under the bench); the game's per-user folder a
// temporary one, so that the bench neither reads nor writes the player's own.
OffscreenGame& game()
{
    static OffscreenGame* built = [] {
        std::filesystem::current_path(QUELON_RUN_DIR);
        const std::filesystem::path user = std::filesystem::temp_directory_path() / "quelon-render-bench";
        std::filesystem::create_directories(user);
        setenv("XDG_DATA_HOME", user.c_str(), 1);
        alutInit(nullptr, nullptr);
        auto* game = new OffscreenGame(kWidth, kHeight);
        finishingViewer(game->viewer);
        return game;
    }();
    return *built;
}

// The same picture drawn bare, the floor the game's frame is measured against: all that the
// game's camera draws of the scene (the levels, the ship and its markers, the enemies, every
// shot, star, trail and flash), under the scene's fog and lights, seen and culled as the game's
// camera sees and culls it (its far plane included), and nothing but the cull and the draw: no
// HUD, fade or screen camera over it. Its context is made before any viewer is realised, so
// that its rasteriser's threads may run on every core, as the game's do.
class Floor {
public:
    Floor() { viewer->setSceneData(root); }

    // Seconds the floor takes for the scene as the game's last frame left it, seen with the
    // view and projection the game culled with.
    double frame(const OffscreenGame& game, const osg::Matrixd& view, const osg::Matrixd& projection)
    {
        follow(*game.world, *game.viewer->getCamera(), view, projection);
        const Clock::time_point start = Clock::now();
        viewer->advance(game.sceneTime);
        viewer->renderingTraversals();
        const double seconds = secondsSince(start);
        // The game's nodes must not keep a second parent while the game runs.
        root->removeChildren(0, root->getNumChildren());
        return seconds;
    }

    osg::ref_ptr<osgViewer::Viewer> viewer = finishingViewer(offscreenViewer(kWidth, kHeight));

private:
    void follow(const World& world, const osg::Camera& camera, const osg::Matrixd& view,
                const osg::Matrixd& projection)
    {
        root->setStateSet(world.sceneGroup->getStateSet());
        for (unsigned i = 0; i < world.sceneGroup->getNumChildren(); ++i)
            if (!world.sceneGroup->getChild(i)->asCamera())
                root->addChild(world.sceneGroup->getChild(i));
        osg::Camera* own = viewer->getCamera();
        own->setCullSettings(camera);
        own->setViewMatrix(view);
        own->setProjectionMatrix(projection);
        own->setClearColor(camera.getClearColor());
    }

    osg::ref_ptr<osg::Group> root = new osg::Group;
};

// Made before the game, whose viewer is realised as the game realises its own.
Floor& pictureFloor()
{
    static Floor* built = new Floor;
    return *built;
}

struct LoadingFigures {
    double secondsToTitle = 0.0;
    double drawSeconds = 0.0;
    int frames = 0;
    DrawnFrame drawn;
};

// From the start to the first frame of the title, once per run; the frames drawn meanwhile
// are the loading screen's.
const LoadingFigures& loadToTitle()
{
    static const LoadingFigures figures = [] {
        LoadingFigures measured;
        pictureFloor();
        const Clock::time_point start = Clock::now();
        OffscreenGame& g = game();
        while (!g.showing("outgame_menu")) {
            g.update();
            if (g.showing("outgame_menu"))
                break;
            const Clock::time_point drawStart = Clock::now();
            g.draw();
            measured.drawSeconds += secondsSince(drawStart);
            measured.drawn = lastDrawn(*g.viewer);
            ++measured.frames;
        }
        g.draw();
        measured.secondsToTitle = secondsSince(start);
        return measured;
    }();
    return figures;
}

// One frame of the game beside one frame of the floor; the game's time is the benchmark's.
void sideBySide(benchmark::State& state, const std::function<void()>& beforeFrame)
{
    OffscreenGame& g = game();
    const osg::Camera* camera = g.viewer->getCamera();
    double gameSeconds = 0.0, updateSeconds = 0.0, floorSeconds = 0.0;
    long gameCalls = 0, gameStages = 0, floorCalls = 0;
    for (auto _ : state) {
        beforeFrame();
        const Clock::time_point start = Clock::now();
        g.update();
        updateSeconds += secondsSince(start);
        // What the game culls with: the viewer fits the near and far planes after the cull.
        const osg::Matrixd view = camera->getViewMatrix();
        const osg::Matrixd projection = camera->getProjectionMatrix();
        g.draw();
        const double seconds = secondsSince(start);
        state.SetIterationTime(seconds);
        gameSeconds += seconds;
        const DrawnFrame drawn = lastDrawn(*g.viewer);
        gameCalls += static_cast<long>(drawn.drawables.size());
        gameStages += drawn.stages;
        floorSeconds += pictureFloor().frame(g, view, projection);
        floorCalls += static_cast<long>(lastDrawn(*pictureFloor().viewer).drawables.size());
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["game_ms"] = 1000.0 * gameSeconds / frames;
    state.counters["game_update_ms"] = 1000.0 * updateSeconds / frames;
    state.counters["floor_ms"] = 1000.0 * floorSeconds / frames;
    state.counters["floor_ratio"] = gameSeconds / floorSeconds;
    state.counters["game_draws"] = static_cast<double>(gameCalls) / frames;
    state.counters["floor_draws"] = static_cast<double>(floorCalls) / frames;
    state.counters["game_stages"] = static_cast<double>(gameStages) / frames;
}

void BM_LoadToTitle(benchmark::State& state)
{
    const LoadingFigures& figures = loadToTitle();
    for (auto _ : state)
        state.SetIterationTime(figures.secondsToTitle);
    state.counters["seconds_to_title"] = figures.secondsToTitle;
    state.counters["loading_frames"] = figures.frames;
    state.counters["loading_frame_ms"] = 1000.0 * figures.drawSeconds / figures.frames;
    state.counters["loading_draws"] = static_cast<double>(figures.drawn.drawables.size());
    state.counters["loading_stages"] = figures.drawn.stages;
}
BENCHMARK(BM_LoadToTitle)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The title screen over the title level's fly-through, for a whole loop of it and its fade.
void BM_TitleFlight(benchmark::State& state)
{
    loadToTitle();
    sideBySide(state, [] {});
}
BENCHMARK(BM_TitleFlight)->Iterations(60 * 64)->UseManualTime()->Unit(benchmark::kMillisecond);

// The play screen from the title's "play" on, through the levels of the first five stages as
// the chain strings them, the ship flying straight on with its shield kept full: every frame
// (update and drawing) timed on its own. Reports the median, the 99th percentile and the
// longest frame, the frames longer than three times the median, and the longest of the
// first second of play.
constexpr int kFlightStages = 5;
constexpr std::size_t kFirstPlayFrames = 60;

void startPlay(OffscreenGame& g)
{
    if (g.showing("play"))
        return;
    g.input.menuKeys[MENU_CONFIRM] = true;  // "play", the first item
}

bool inStage(const World& world, int stage)
{
    for (const osg::ref_ptr<Level>& level : world.getStages()[stage])
        if (level.get() == world.currentLevel)
            return true;
    return false;
}

void BM_LongFlight(benchmark::State& state)
{
    loadToTitle();
    OffscreenGame& g = game();
    std::vector<double> frames;
    frames.reserve(60 * 60 * 20);
    for (auto _ : state) {
        startPlay(g);
        do {
            const Clock::time_point start = Clock::now();
            g.update();
            g.draw();
            frames.push_back(1000.0 * secondsSince(start));
            g.world->hero->shield = 100;
        } while (!inStage(*g.world, kFlightStages));
        state.SetIterationTime(std::accumulate(frames.begin(), frames.end(), 0.0) / 1000.0);
    }
    const double firstPlay = *std::max_element(frames.begin(), frames.begin() + kFirstPlayFrames);
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["median_ms"] = median;
    state.counters["p99_ms"] = sorted[sorted.size() * 99 / 100];
    state.counters["max_ms"] = sorted.back();
    state.counters["over_3x_median"] = static_cast<double>(
        sorted.end() - std::upper_bound(sorted.begin(), sorted.end(), 3.0 * median));
    state.counters["first_second_max_ms"] = firstPlay;
    state.counters["first_frame_ms"] = frames.front();
}
BENCHMARK(BM_LongFlight)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The play screen with the densest stage as its current level and a boss level after it, as
// the chain places them; every pass starts the stage again before the chain would move on.
// The ship flies straight on, its shield kept full so that it lives on.
struct DensestStage {
    Level* stage = nullptr;
    Level* next = nullptr;
    float passEnd = 0.0f;
};

const DensestStage& densestStage()
{
    static const DensestStage chain = [] {
        loadToTitle();
        OffscreenGame& g = game();
        startPlay(g);
        g.update();
        World* world = g.world;
        DensestStage found;
        for (const World::Stage& levels : world->getStages())
            for (const osg::ref_ptr<Level>& level : levels) {
                level->deactivate();
                level->setNodeMask(0);
                if (level->getName() == kDensestStage)
                    found.stage = level.get();
            }
        found.next = world->getStages().back().front().get();
        found.passEnd = found.stage->railEnd().z() + kPassMargin;
        world->previousLevel = nullptr;
        world->currentLevel = found.stage;
        world->nextLevel = found.next;
        world->stageIndex = static_cast<int>(world->getStages().size()) - 1;
        return found;
    }();
    return chain;
}

void startPass(World* world, const DensestStage& chain)
{
    world->holder->setPosition(osg::Vec3d());
    chain.stage->setNodeMask(1);
    chain.stage->setPosition(osg::Vec3d());
    chain.stage->reset();
    chain.next->setNodeMask(1);
    chain.next->setPosition(osg::Vec3d(chain.stage->railEnd()));
    chain.next->reset();
}

void BM_DensestStage(benchmark::State& state)
{
    const DensestStage& chain = densestStage();
    World* world = game().world;
    startPass(world, chain);
    sideBySide(state, [&] {
        if (world->getPlayerPosition().z() < chain.passEnd)
            startPass(world, chain);
        world->hero->shield = 100;
    });
}
BENCHMARK(BM_DensestStage)->Iterations(60 * 60)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
