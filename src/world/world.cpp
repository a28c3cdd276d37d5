/*
 * Builds the scene and the game's parts, loads the levels in small steps, and runs both the game
 * and the title flight. Motion comes from holder, which carries the ship towards negative z past
 * levels laid along its way. In a game currentLevel is the one being flown, nextLevel the one to
 * follow and previousLevel the one just left; chainLevels moves all three along. Loading has to be
 * complete before startGame or startMenu, as they use the title level and the stages. After that,
 * update or updateMenu advances one frame per call.
 */
#include "world/world.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include <osg/LightSource>
#include <osg/LineWidth>
#include <osg/Material>
#include <osg/PolygonMode>

#include "app/random.h"
#include "hero/hero.h"
#include "hero/hud/hud.h"
#include "world/camera_rig.h"
#include "world/collision/collision.h"
#include "world/effects/fade.h"
#include "world/effects/flash_pool.h"
#include "world/empty_overlay_cull.h"
#include "world/score.h"
#include "world/stars/collectible_pool.h"

namespace {

// Units per second by which the scroll slows once the ship is dying.
constexpr float kDeathSlowDown = 50.0f;

}  // namespace

World::World(osgViewer::Viewer* viewer) : viewer(viewer)
{
    sceneGroup = new osg::Group;
    overlayGroup = new osg::Group;
    overlayGroup->setCullCallback(new EmptyOverlayCull);
    holder = new osg::PositionAttitudeTransform;
    sceneGroup->addChild(holder);

    sceneRoot = new osg::Group;
    sceneRoot->addChild(sceneGroup);
    sceneRoot->addChild(overlayGroup);
    // Without a group to hang under, the world is still built but is not added to the viewer's
    // scene.
    if (osg::Group* scene = viewer->getSceneData() ? viewer->getSceneData()->asGroup() : nullptr)
        scene->addChild(sceneRoot);
    else
        std::cout << "the root scene graph is not a group" << std::endl;

    cameraRig = new CameraRig(viewer->getCamera());
    collision = new Collision;
    score = new Score(this);
    hud = new Hud(this, score);
    hero = new hero::Hero;
    collectibles = new CollectiblePool(this);
    flashes = new FlashPool(this);

    sceneGroup->getOrCreateStateSet();

    fog = new osg::Fog;
    fog->setDensity(0.0008005f);
    // Start and end count only for linear fog. The mode stays at OSG's default, exponential, which
    // goes by the density.
    fog->setStart(1000.0f);
    fog->setEnd(2000.0f);
    fog->setColor(osg::Vec4(1.0f, 1.0f, 1.0f, 1.0f));
    fog->setFogCoordinateSource(GL_FRAGMENT_DEPTH);
    // The fog's colour is the clear colour wherever the scene is shown, and its exponential
    // fades never end: things are culled where it leaves less than half a step of colour.
    cameraRig->cullBeyond(std::log(2.0 * 255.0) / fog->getDensity());

    addLights();
    outlineStateSet = createOutlineStateSet(osg::Vec4(0.1f, 0.1f, 0.1f, 1.0f), false);
    outlineStateSetRed = createOutlineStateSet(osg::Vec4(0.9f, 0.0f, 0.0f, 1.0f), true);

    fade = new Fade(this);
}

// The parent list is copied before the loop, because removeChild changes the list being walked.
World::~World()
{
    // The scene goes first: its levels, stars and shots have boxes in the collision world.
    for (osg::Group* parent : osg::Node::ParentList(sceneRoot->getParents()))
        parent->removeChild(sceneRoot);
    sceneRoot = nullptr;
    stageBeingBuilt.clear();
    stages.clear();
    titleLevel = nullptr;
    holder = nullptr;
    sceneGroup = nullptr;
    overlayGroup = nullptr;
    // The pool holds its own references to its stars, so they outlast the scene nodes above. They
    // are let go here, while collision, which their boxes need, still exists.
    delete collectibles;
    delete flashes;
    delete hero;
    delete hud;
    delete score;
    delete fade;
    delete cameraRig;
    delete collision;
}

void World::addLights()
{
    struct LightValues {
        osg::Vec4 position, ambient, diffuse, specular;
    };
    // A w of 0 makes each light directional: the position is then the direction towards the light,
    // and distance plays no part.
    const LightValues lights[] = {
        {{0.588f, 0.248f, 0.46f, 0.0f}, {0.8f, 0.8f, 0.8f, 1.0f}, {0.8f, 0.8f, 0.8f, 1.0f},
         {0.5f, 0.5f, 0.5f, 1.0f}},
        {{-0.892f, 0.9f, 0.3f, 0.0f}, {0.498f, 0.5f, 0.6f, 1.0f}, {0.498f, 0.5f, 0.6f, 1.0f},
         {0.2f, 0.2f, 0.2f, 1.0f}},
        {{0.216f, -0.216f, -0.392f, 0.0f}, {0.798f, 0.838f, 1.0f, 1.0f}, {0.798f, 0.838f, 1.0f, 1.0f},
         {0.066f, 0.0f, 0.0f, 1.0f}},
    };
    int number = 0;
    for (const LightValues& values : lights) {
        osg::ref_ptr<osg::Light> light = new osg::Light(number++);
        light->setPosition(values.position);
        light->setAmbient(values.ambient);
        light->setDiffuse(values.diffuse);
        light->setSpecular(values.specular);
        osg::ref_ptr<osg::LightSource> source = new osg::LightSource;
        source->setLight(light);
        source->setLocalStateSetModes(osg::StateAttribute::ON);
        // Switching the light on in the scene group's own state set lights everything below that
        // group; on the source alone it would reach only the source's children.
        source->setStateSetModes(*sceneGroup->getOrCreateStateSet(), osg::StateAttribute::ON);
        sceneGroup->addChild(source);
    }
}

osg::ref_ptr<osg::StateSet> World::createOutlineStateSet(const osg::Vec4& emission, bool blendOff)
{
    // OVERRIDE lets these settings win over the state of the models below, which would otherwise
    // bring back their own materials and filled polygons.
    const osg::StateAttribute::GLModeValue onOverride =
        osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE;
    osg::ref_ptr<osg::StateSet> state = new osg::StateSet;
    // PROTECTED keeps blending off even under a parent state that overrides it.
    if (blendOff)
        state->setMode(GL_BLEND, osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED);
    state->setAttributeAndModes(
        new osg::PolygonMode(osg::PolygonMode::FRONT_AND_BACK, osg::PolygonMode::LINE), onOverride);
    osg::ref_ptr<osg::Material> material = new osg::Material;
    // With the colour mode off, vertex colours cannot replace the material's black, and emission
    // alone gives the line its colour.
    material->setColorMode(osg::Material::OFF);
    const osg::Vec4 black(0.0f, 0.0f, 0.0f, 1.0f);
    material->setAmbient(osg::Material::FRONT_AND_BACK, black);
    material->setDiffuse(osg::Material::FRONT_AND_BACK, black);
    material->setSpecular(osg::Material::FRONT_AND_BACK, black);
    material->setEmission(osg::Material::FRONT_AND_BACK, emission);
    material->setDataVariance(osg::Object::DYNAMIC);
    state->setAttributeAndModes(new osg::LineWidth(1.0f), onOverride);
    state->setAttributeAndModes(material, onOverride);
    // Emission belongs to the lighting calculation, so the outline colour would be lost with
    // lighting off.
    state->setMode(GL_LIGHTING, onOverride);
    state->setTextureMode(0, GL_TEXTURE_2D, osg::StateAttribute::OFF | osg::StateAttribute::OVERRIDE);
    return state;
}

// Each call runs one case, and the music may need several calls before it lets the next case
// start. The call that loads the sound already returns true; later calls do nothing and return
// true again.
bool World::loadResourcesStep()
{
    switch (resourceStep) {
    case 0:
        collision->init(sceneGroup);
        resourceStep = 1;
        break;
    case 1:
        hero->init(this);
        resourceStep = 2;
        break;
    case 2:
        if (music.loadStep())
            resourceStep = 3;
        break;
    case 3:
        destroySound.load("data/sound/destroy.wav");
        resourceStep = 4;
        break;
    default:
        break;
    }
    return resourceStep > 3;
}

bool World::loadLevelsStep()
{
    switch (levelsStep) {
    case 0:
        levelFileNames = {{"1_1.bin", "1_2.bin", "1_3.bin"},
                          {"2_1.bin", "2_2.bin"},
                          {"3_1.bin", "3_2.bin", "3_3.bin"},
                          {"4_1.bin", "4_2.bin"},
                          {"5_1.bin", "5_2.bin"},
                          {"6_1.bin", "6_2.bin", "6_3.bin"},
                          {"7_1.bin", "7_2.bin"}};
        levelsStep = 1;
        break;
    case 1:
        // The cursor points into levelFileNames, so that list must not change until the last stage
        // is loaded.
        stageCursor = levelFileNames.begin();
        levelsStep = 2;
        break;
    case 2:
        // loadStage returns true only on the call that stores a finished stage, so the cursor
        // moves on just then.
        if (loadStage(*stageCursor) && ++stageCursor == levelFileNames.end())
            levelsStep = 3;
        break;
    case 3:
        titleLevel = new Level(this);
        sceneGroup->addChild(titleLevel);
        titleLevel->setNodeMask(0);
        levelsStep = 4;
        break;
    case 4:
        if (titleLevel->load("level/0.bin"))
            levelsStep = 5;
        break;
    default:
        break;
    }
    return levelsStep > 4;
}

// For a stage of two names, one call clears the working list, further calls load both levels, and
// a last one stores the stage and returns true. names must not be empty, as its first entry is
// read before the count is checked.
bool World::loadStage(const std::vector<std::string>& names)
{
    switch (stageStep) {
    case 0:
        variantIndex = 0;
        stageBeingBuilt.clear();
        stageStep = 1;
        return false;
    case 1:
        if (loadLevel(names[variantIndex]) && ++variantIndex >= names.size())
            stageStep = 2;
        return false;
    default:
        stages.push_back(stageBeingBuilt);
        stageStep = 0;
        return true;
    }
}

// The first call for a name only adds a hidden level to the scene. Later calls load into that same
// level until it reports completion, and levelStep then returns to 0 for the next name.
bool World::loadLevel(const std::string& name)
{
    if (levelStep == 0) {
        osg::ref_ptr<Level> level = new Level(this);
        stageBeingBuilt.push_back(level);
        sceneGroup->addChild(level);
        level->setNodeMask(0);
        levelStep = 1;
        return false;
    }
    if (!stageBeingBuilt.back()->load("level/" + name))
        return false;
    levelStep = 0;
    return true;
}

void World::hideAllLevels()
{
    for (const Stage& stage : stages)
        for (const osg::ref_ptr<Level>& level : stage) {
            level->deactivate();
            level->setNodeMask(0);
        }
}

void World::startLevel(Level* level, const osg::Vec3d& position)
{
    level->setNodeMask(1);
    level->setPosition(position);
    level->reset();
}

Level* World::randomLevel(int stage) const
{
    const Stage& levels = stages[stage];
    // With three variants, a draw of 7 picks index 1.
    return levels[random15() % levels.size()].get();
}

void World::useClearColour(const osg::Vec4f& colour)
{
    // A transition still running from the last game would end on its old colour.
    clearColourTween.active = false;
    viewer->getCamera()->setClearColor(colour);
    fog->setColor(colour);
    // The fog takes effect on the scene from here on; the constructor only sets its values.
    sceneGroup->getOrCreateStateSet()->setAttributeAndModes(fog, osg::StateAttribute::ON);
}

void World::beginFlight(float speed)
{
    collectibles->resetAll();
    flashes->stopAll();
    hero->attachTo(holder);
    cameraRig->node = hero->cameraNode.get();
    cameraRig->apply();

    holder->setPosition(osg::Vec3d(0, 0, 0));
    scrollSpeed = speed;
    speedFactor = 1.0f;
    targetSpeed = 1.0f;
    fade->fadeIn();

    hideAllLevels();
    previousLevel = nullptr;
    // stageIndex is the stage of nextLevel, not of currentLevel. startGame takes them from stages
    // 1 and 0, so the first change of level draws from stage 2.
    stageIndex = 1;
}

void World::startGame()
{
    hero->setVisible(true);
    hud->setVisible(true);
    score->reset();
    hero->reset();
    // This hides the levels of every stage, so the first two are chosen and shown after it.
    beginFlight(100.0f);
    hud->reset();
    currentLevel = randomLevel(0);
    startLevel(currentLevel, osg::Vec3d(0, 0, 0));
    // The title level belongs to no stage, so hideAllLevels does not reach it.
    titleLevel->deactivate();
    titleLevel->setNodeMask(0);
    nextLevel = randomLevel(1);
    // The current level lies at the origin, so its rail end serves directly as a scene position;
    // chainLevels has to add the level's own position.
    startLevel(nextLevel, osg::Vec3d(currentLevel->railEnd()));

    useClearColour(currentLevel->clearColour);
    music.resetGain();
    update(0.01f);
}

void World::startMenu()
{
    hero->reset();
    hero->setVisible(false);
    hud->setVisible(false);
    beginFlight(50.0f);
    currentLevel = titleLevel.get();
    startLevel(titleLevel.get(), osg::Vec3d(0, 0, 0));
    nextLevel = nullptr;

    useClearColour(titleLevel->clearColour);
    updateMenu(0.01f);
    menuRestarting = 0;
}

void World::slowDownAfterDeath(float dt)
{
    const short state = hero->getState();
    // A scroll of 100 loses 5 in a step of 0.1 s and stands still after two seconds. The lower
    // bound of 0 keeps it from running backwards.
    if (state == hero::Hero::kDying || state == hero::Hero::kFading || state == hero::Hero::kOver)
        scrollSpeed = std::max(scrollSpeed - kDeathSlowDown * dt, 0.0f);
}

// Moves speedFactor by at most 2 per second. From 2.0 with a cap of 1.5, steps of 0.1 s give 1.8,
// 1.6 and then 1.5. Below the cap it climbs towards targetSpeed, so one step may end a little
// above the cap; the next call brings it back, and getDifficulty reports no more than the cap
// meanwhile.
void World::followSpeedCap(float dt)
{
    const float cap = currentLevel->speedCap;
    if (speedFactor > cap)
        speedFactor = std::max(speedFactor - 2.0f * dt, cap);
    else if (speedFactor < cap && targetSpeed > speedFactor)
        speedFactor = std::min(speedFactor + 2.0f * dt, targetSpeed);
}

void World::scroll(float dt)
{
    // At a scroll speed of 100 and a factor of 1.5, a step of 0.1 s moves the holder 15 units
    // towards negative z.
    holder->setPosition(holder->getPosition() +
                        osg::Vec3d(0, 0, -scrollSpeed * speedFactor * dt));
}

void World::update(float dt)
{
    fade->update(dt);
    slowDownAfterDeath(dt);
    followSpeedCap(dt);
    scroll(dt);

    if (previousLevel && previousLevel != currentLevel && previousLevel->getNodeMask() != 0)
        previousLevel->updateObjects(dt);
    // Only the current level gets its full update: the one behind just moves its objects, the one
    // ahead just its sea.
    currentLevel->update(dt);
    if (nextLevel)
        nextLevel->updateSea(dt);
    chainLevels();

    if (clearColourTween.active) {
        clearColourTween.update(dt);
        // Camera and fog take the same colour in each step, or distant things would stand out
        // against the background.
        viewer->getCamera()->setClearColor(clearColourTween.current);
        fog->setColor(clearColourTween.current);
        if (clearColourTween.finished)
            clearColourTween.active = false;
    }

    hero->update(dt);
    // Collision follows the levels and the ship, and comes before the stars, score and HUD, so
    // what it changes is taken up in the same frame.
    collision->update(dt);
    collectibles->updateAll(dt);
    flashes->update(dt);
    score->update(dt);
    hud->update(dt);
    cameraRig->apply();
    music.update(dt);
}

// A boss level is over once it is finished, any other once its rail end is passed. With A behind,
// B current and C next, a change hides A and leaves B behind, C current and a newly drawn D next.
void World::chainLevels()
{
    const bool over = currentLevel->boss ? currentLevel->isFinished() : currentLevel->isPastRailEnd();
    if (!over)
        return;
    // Out of sight, and out of the scene: its enemies still attacking would otherwise stay on
    // the holder, frozen, with their boxes in the collision world.
    if (previousLevel && previousLevel != currentLevel && previousLevel != nextLevel) {
        previousLevel->setNodeMask(0);
        previousLevel->deactivate();
    }
    if (!nextLevel)
        return;

    previousLevel = currentLevel;
    currentLevel = nextLevel;
    // After the last stage the count returns to the first, so a game has no final level: with
    // seven stages, 6 is followed by 0.
    if (++stageIndex >= static_cast<int>(stages.size()))
        stageIndex = 0;
    nextLevel = randomLevel(stageIndex);

    // A boss level ends wherever the boss died: the following level starts at the player.
    if (previousLevel->boss) {
        previousLevel->setNodeMask(0);
        previousLevel->deactivate();
        // This level was chosen when the boss level became current but not placed then, so it is
        // started only now.
        startLevel(currentLevel, holder->getPosition());
    }
    // Where a boss level will end is not known yet, so its follower waits unplaced. Otherwise, a
    // current level at z -3000 with its rail end at -2500 puts the next one at -5500.
    if (!currentLevel->boss)
        startLevel(nextLevel, currentLevel->getPosition() + osg::Vec3d(currentLevel->railEnd()));
    // Starting from the camera's present colour avoids a jump when an earlier transition is still
    // running.
    clearColourTween.start(osg::Vec4f(viewer->getCamera()->getClearColor()),
                           currentLevel->clearColour, 1.0f, Interpolator<osg::Vec4f>::kSmooth);
}

void World::updateMenu(float dt)
{
    fade->update(dt);
    scroll(dt);
    currentLevel->update(dt);
    // At the title flight's speed of 50 this point comes after 58 seconds. The flag keeps the fade
    // from starting again in each later frame, while z is still beyond the limit.
    if (menuRestarting == 0 && getPlayerPosition().z() < -2900.0f) {
        menuRestarting = 1;
        fade->startSequence(2.0f, 1.0f, 2.0f);
        cameraRig->apply();
        return;
    }
    // The jump back happens while the overlay covers the screen.
    if (menuRestarting == 1 && fade->isHoldPhase()) {
        holder->setPosition(osg::Vec3d(0, 0, 0));
        menuRestarting = 0;
    }
    cameraRig->apply();
}

void World::increaseSpeed()
{
    // Only the target rises here; followSpeedCap brings speedFactor after it as far as the level
    // allows. From 1, the limit of 4 is reached on the 33rd call.
    targetSpeed = std::min(targetSpeed * 1.043f, 4.0f);
    hud->addBonusLine(Hud::kAcceleration, "");
}

osg::Vec3f World::getPlayerPosition() const
{
    return osg::Vec3f(holder->getPosition());
}

float World::getDifficulty() const
{
    // No level is current before the first flight starts, so there is no cap to apply.
    if (!currentLevel)
        return speedFactor;
    return speedFactor > currentLevel->speedCap ? currentLevel->speedCap : speedFactor;
}
