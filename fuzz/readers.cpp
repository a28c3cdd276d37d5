#include "readers.h"

#include <SDL.h>
#include <unistd.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include <osgDB/Registry>
#include <osgViewer/Viewer>

#include "app/fsm.h"
#include "app/input.h"
#include "app/input_sdl.h"
#include "app/options.h"
#include "enemies/behaviours/action_library.h"
#include "enemies/enemy.h"
#include "hero/hero.h"
#include "hero/hero_properties.h"
#include "hero/hud/hud.h"
#include "leaderboard/leader_board.h"
#include "screens/idle_state.h"
#include "world/level.h"
#include "world/score.h"
#include "world/world.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;

// Two seconds in long frames: enemies near the start arrive, fire and are shot at, and the
// sea, dearest of all per frame, moves few times.
constexpr int kFrames = 24;
constexpr float kFrameTime = 1.0f / 12.0f;
// A level is flown past its farthest object and its rail's end, but no further than this, and
// on for a few seconds more, while what came last arrives and attacks.
constexpr float kFarthestFlight = 8000.0f;
constexpr int kLingeringFrames = 36;
// The shield a game starts with.
constexpr int kFullShield = 100;
// An action's path is sampled this often, and no more often than kMaxActionSamples times.
constexpr double kActionStep = 1.0 / 30.0;
constexpr int kMaxActionSamples = 600;

// Removed with what it holds when the process ends.
class ScratchFolder {
public:
    ScratchFolder()
    {
        // The silent devices, unless the caller chose others.
        setenv("ALSOFT_DRIVERS", "null", 0);
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        std::string pattern = (fs::temp_directory_path() / "quelon-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a scratch folder in " + fs::temp_directory_path().string());
        path_ = pattern;
        setenv("XDG_DATA_HOME", (path_ / "user").c_str(), 1);
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

const fs::path& scratch()
{
    static const ScratchFolder folder;
    return folder.path();
}

// The per-user folder, created as the game creates it.
fs::path userFolder()
{
    scratch();
    return Options::saveFolder();
}

fs::path writeInput(const fs::path& file, const std::uint8_t* data, std::size_t size)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
    return file;
}

// The commands the ship follows. Another Input may have come and gone (the keyconfig
// reader builds its own), taking the instance with it: then a new one takes its place.
Input& steering()
{
    static std::unique_ptr<Input> input;
    if (!input || Input::instance() != input.get()) {
        input.reset();
        input = std::make_unique<Input>();
    }
    return *input;
}

// A game just started, with the level (when given) as its only one: the stage levels the
// start picked leave the track.
void startGame(World& world, Level* level)
{
    world.startGame();
    if (!level)
        return;
    for (Level* picked : {world.currentLevel, world.nextLevel}) {
        picked->deactivate();
        picked->setNodeMask(0);
    }
    level->setNodeMask(1);
    level->setPosition(osg::Vec3d());
    level->reset();
    world.currentLevel = level;
    world.nextLevel = nullptr;
}

// One frame of a flight that steers both ways, fires the laser, locks and lets go of
// missiles, dashes now and then and leans.
void flyFrame(World& world, int frame)
{
    Input& input = steering();
    const int phase = frame % kFrames;
    input.commands.fill(0.0f);
    input.commands[(phase / 4) % 2 == 0 ? CMD_LEFT : CMD_RIGHT] = 1.0f;
    input.commands[(phase / 6) % 2 == 0 ? CMD_UP : CMD_DOWN] = 1.0f;
    input.commands[CMD_LASER] = 1.0f;
    input.commands[CMD_MISSILE] = (phase / 8) % 2 == 0 ? 1.0f : 0.0f;
    input.commands[CMD_DASH_LEFT] = phase == 10 ? 1.0f : 0.0f;
    input.commands[CMD_LEAN_RIGHT] = phase >= 16 ? 1.0f : 0.0f;
    world.update(kFrameTime);
    input.commands.fill(0.0f);
}

void fly(World& world)
{
    for (int frame = 0; frame < kFrames; ++frame)
        flyFrame(world, frame);
}

// How far into the level the player must fly for all of it to come: beyond its rail's end
// and every object (an enemy acts its distance short of where it stands).
float flightLength(const Level& level)
{
    float farthest = -level.railEnd().z();
    for (Obj* obj : level.getObjects()) {
        float depth = -static_cast<float>(obj->getMatrix().getTrans().z());
        if (const auto* enemy = dynamic_cast<const Enemy*>(obj))
            depth -= static_cast<float>(enemy->distance);
        farthest = std::max(farthest, depth);  // a place that is no number counts for nothing
    }
    return std::min(farthest, kFarthestFlight);
}

// The level's flight, the ship kept alive so that the scroll carries it all the way; the
// flight ends early when the scroll stops all the same.
void flyThrough(World& world, const Level& level)
{
    const float length = flightLength(level);
    int lingering = kLingeringFrames;
    for (int frame = 0; lingering > 0 && world.scrollSpeed > 0.0f; ++frame) {
        world.hero->shield = kFullShield;
        flyFrame(world, frame);
        if (-world.getPlayerPosition().z() > length)
            --lingering;
    }
}

// The stage a level input is flown as: its first byte names the file it is written under.
std::string levelFileName(std::uint8_t stage)
{
    const int number = stage % 8;
    return number == 0 ? "0.bin" : std::to_string(number) + "_1.bin";
}

// Changes the working folder for the life of the object.
class WorkingFolder {
public:
    explicit WorkingFolder(const fs::path& folder) : previous_(fs::current_path()) { fs::current_path(folder); }
    ~WorkingFolder() { fs::current_path(previous_); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    fs::path previous_;
};

void startSdlVideo()
{
    static const bool started = SDL_Init(SDL_INIT_VIDEO) == 0;
    if (!started)
        throw std::runtime_error(std::string("SDL: ") + SDL_GetError());
}

SDL_Event keyDown(int code)
{
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = static_cast<SDLKey>(code);
    return event;
}

SDL_Event axisMotion(int axis, int value)
{
    SDL_Event event{};
    event.type = SDL_JOYAXISMOTION;
    event.jaxis.type = SDL_JOYAXISMOTION;
    event.jaxis.axis = static_cast<Uint8>(axis);
    event.jaxis.value = static_cast<Sint16>(value);
    return event;
}

SDL_Event buttonDown(int button)
{
    SDL_Event event{};
    event.type = SDL_JOYBUTTONDOWN;
    event.jbutton.type = SDL_JOYBUTTONDOWN;
    event.jbutton.button = static_cast<Uint8>(button);
    event.jbutton.state = SDL_PRESSED;
    return event;
}

}  // namespace

// Over a viewer that is never realised, loaded as the loading screen loads it.
World& sharedWorld()
{
    static World* world = [] {
        userFolder();
        steering();
        // The game reads every model, image and font once for the whole run.
        osg::ref_ptr<osgDB::Options> readOptions = new osgDB::Options;
        readOptions->setObjectCacheHint(osgDB::Options::CACHE_ALL);
        osgDB::Registry::instance()->setOptions(readOptions);
        osg::ref_ptr<osgViewer::Viewer> viewer = new osgViewer::Viewer;
        viewer->setUpViewerAsEmbeddedInWindow(0, 0, 800, 450);
        viewer->setSceneData(new osg::Group);
        auto* built = new World(viewer.release());
        while (!built->loadResourcesStep()) {
        }
        while (!built->loadLevelsStep()) {
        }
        return built;
    }();
    return *world;
}

void fuzzLevelFile(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return;
    World& world = sharedWorld();
    const fs::path file = writeInput(scratch() / levelFileName(data[0]), data + 1, size - 1);
    // The game keeps its levels for good; here each goes after its flight, and with it what it
    // hung in the world's scene group (its enemies' guns).
    const unsigned int sceneChildren = world.sceneGroup->getNumChildren();
    // Built and loaded as the world builds and loads each of its levels.
    osg::ref_ptr<Level> level = new Level(&world);
    world.sceneGroup->addChild(level);
    level->setNodeMask(0);
    while (!level->load(file.string())) {
    }
    startGame(world, level.get());
    flyThrough(world, *level);
    // The ship's missiles and locks let go of the level's targets while they still live.
    world.hero->reset();
    level->deactivate();
    level->setNodeMask(0);
    world.sceneGroup->removeChildren(sceneChildren, world.sceneGroup->getNumChildren() - sceneChildren);
    world.currentLevel = world.getStages().front().front().get();
}

void fuzzHeroProperties(const std::uint8_t* data, std::size_t size)
{
    World& world = sharedWorld();
    const fs::path file = writeInput(scratch() / "hero.bin", data, size);
    // The ship reads its tuning once, over its defaults.
    world.hero->properties = HeroProperties();
    world.hero->properties.read(file.string());
    startGame(world, nullptr);
    // A shot from above and to the left: the hit, the knock-back and the shake play out in the
    // flight.
    world.hero->hit(world.getPlayerPosition() + osg::Vec3f(-5.0f, 5.0f, -20.0f), "laser", 10);
    fly(world);
    world.hero->properties = HeroProperties();
}

void fuzzActionFile(const std::uint8_t* data, std::size_t size)
{
    const fs::path file = writeInput(scratch() / "action.bin", data, size);
    ActionLibrary library;
    library.loadFile(file.c_str());
    // What an arrival does with each path: poses at its running time until past the last key.
    for (const char* name : {"diveupdownbig", "gotop"}) {
        osg::ref_ptr<osg::AnimationPath> path = library.get(name);
        if (!path)
            continue;
        path->setLoopMode(osg::AnimationPath::NO_LOOPING);
        osg::AnimationPath::ControlPoint point;
        double time = 0.0;
        for (int sample = 0; sample < kMaxActionSamples && !(path->getLastTime() < time); ++sample) {
            path->getInterpolatedControlPoint(time, point);
            time += kActionStep;
        }
    }
}

void fuzzOptions(const std::uint8_t* data, std::size_t size)
{
    writeInput(userFolder() / "options", data, size);
    Options options;
    options.getResolution();
    options.nextResolution();
    options.prevResolution();
    options.getResolution();
    options.setName(options.getName());
    options.save();
    Options reread;
    reread.getResolution();
}

void fuzzKeyconfig(const std::uint8_t* data, std::size_t size)
{
    userFolder();
    startSdlVideo();
    WorkingFolder folder(scratch());
    writeInput("keyconfig", data, size);
    std::unique_ptr<InputSDL> input;
    try {
        input = std::make_unique<InputSDL>(nullptr);
    } catch (const YAML::Exception&) {
        return;
    }
    input->update();
    // Every binding as the menus and the controls screen meet it, in the events SDL can send.
    for (const KeyBinding& binding : input->bindings) {
        keyName(binding.code);
        if (binding.code >= SDLK_FIRST && binding.code < SDLK_LAST)
            input->updateMenuKeys(keyDown(binding.code));
        if (binding.code >= 0 && binding.code <= UINT8_MAX) {
            input->updateMenuKeys(axisMotion(binding.code, InputSDL::kAxisThreshold + 1));
            input->updateMenuKeys(axisMotion(binding.code, -InputSDL::kAxisThreshold - 1));
            input->updateMenuKeys(buttonDown(binding.code));
        }
    }
    input->saveKeyconfig();
    input->bindings.clear();
    if (!input->loadKeyconfig())
        throw std::runtime_error("the keyconfig just written does not open");
}

void fuzzBestScore(const std::uint8_t* data, std::size_t size)
{
    World& world = sharedWorld();
    writeInput(userFolder() / ".s", data, size);
    const Score read(&world);
    world.score->best = read.best;
    world.hud->update(kFrameTime);
}

void fuzzLeaderboardReply(const std::uint8_t* data, std::size_t size)
{
    World& world = sharedWorld();
    static Fsm machine;
    static LeaderBoard* board = [&world] {
        new IdleState(&machine, "outgame_menu");
        return new LeaderBoard(&machine, "leaderboard", &world);
    }();
    writeInput(userFolder() / "body.out", data, size);
    board->enter();
    board->readReply(board->scoreString);
    // Each way the screen goes on from a reply: too low to enter, the question, recorded.
    for (int state : {LeaderBoard::kTooLow, LeaderBoard::kAskToPost, LeaderBoard::kRecorded})
        board->setState(state);
    board->exit();
}

}  // namespace fuzz
