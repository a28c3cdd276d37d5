/*
 * Builds, resets and steps the player's ship. init runs in a fixed order: the properties give the
 * box sizes, buildNodes hangs up what loadModel has read, and the crosshairs, gun and launcher
 * need those nodes. reset then puts flight, combat and display back to their starting values, so
 * it needs init first. On update, updateState moves the ship and handles input as the state
 * allows, and the boxes are then placed by the new pose. Death runs on the state clock from kDying
 * through kFading to kOver.
 */
#include "hero/hero.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <iostream>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <osg/PolygonOffset>
#include <osgDB/ReadFile>
#include <osgDB/Registry>

#include "app/bullet_conversions.h"
#include "hero/crosshair_response.h"
#include "hero/hero_response.h"
#include "hero/hud/hero_hud.h"
#include "hero/lockon/missile_launcher.h"
#include "hero/weapons/laser_bill_gun.h"
#include "world/collision/collision_box.h"
#include "world/effects/fade.h"
#include "world/effects/flash_pool.h"
#include "world/effects/trail_model.h"
#include "world/world.h"

namespace hero {
namespace {

constexpr char kModelFile[] = "data/a.osga/underover2.ive";
constexpr char kWireframeFile[] = "data/a.osga/underover2_wireframe.ive";
constexpr char kPropertiesFile[] = "property/hero.bin";
// The far crosshair lies this much further ahead than the near one.
constexpr float kFarCrosshairDistance = 150.0f;
constexpr float kDyingSeconds = 0.5f;
constexpr float kFadingSeconds = 2.0f;
constexpr int kDeathFlashes = 4;
constexpr int kGhostCopies = 4;
constexpr float kDeathFlashSpreadX = 15.0f;
constexpr float kDeathFlashSpreadY = 7.0f;
constexpr float kMuzzleDistance = 15.0f;
// Room for every passage of a long chain without growing during play.
constexpr std::size_t kPassageCapacity = 64;

// OVERRIDE makes the state set on the upper group win over what the nodes inside the model file
// set for themselves.
const osg::StateAttribute::GLModeValue kOnOverride =
    osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE;

// The reader's cache shares the model with every other user: the ship's own looks go on a
// group of its own above it. Null when the file gives no node.
osg::Node* readModel(const char* file)
{
    // Holds the loaded node until the new group takes its own reference; a bare pointer could lose
    // it in between.
    osg::ref_ptr<osg::Node> node;
    try {
        node = osgDB::readRefNodeFile(file, osgDB::Registry::instance()->getOptions());
    } catch (const std::exception& error) {
        std::cerr << "Unable to load model : " << error.what() << std::endl;
        return nullptr;
    }
    if (!node) {
        std::cerr << "Unable to load model : " << file << std::endl;
        return nullptr;
    }
    osg::Group* own = new osg::Group;
    own->addChild(node);
    // The group leaves here with no reference held, so the caller has to store it in a ref_ptr or
    // hang it in the graph.
    return own;
}

// Passes over null, since the model and the wireframe stay null when their files cannot be read.
void setMask(osg::Node* node, unsigned mask)
{
    if (node)
        node->setNodeMask(mask);
}

}  // namespace

// The w of a unit quaternion is the cosine of half the angle, so w = 0.7071 gives about 1.5708, a
// quarter turn. The result runs from 0 to 2 pi: a negative w gives more than pi, although the
// negated quaternion is the same rotation. Without the clamp, acos of a value just above 1 would
// be NaN.
float rotationAngle(const osg::Quat& rotation)
{
    return 2.0f * std::acos(std::clamp(static_cast<float>(rotation.w()), -1.0f, 1.0f));
}

Hero::Hero()
{
    passedBoxes.reserve(kPassageCapacity);
}

// Defined here because the unique_ptr members need the full types of the shapes and responses,
// which the header only declares.
Hero::~Hero() = default;

void Hero::init(World* owner)
{
    world = owner;
    collision = world->collision;
    readProperties();
    loadModel();
    buildNodes();
    hud = new Hud(this);
    hud->build();
    crosshairNear->build();
    crosshairFar->build();
    createCollision();
    loadSounds();
    laserGun = new LaserBillGun(world, mainNode.get());
    // Shots leave 15 units ahead of the ship's centre, turned with the ship.
    laserGun->getEmitter()->setPlacer(std::make_unique<PlacerTransformHero>(mainNode.get()))->offset_ =
        osg::Vec3f(0.0f, 0.0f, -kMuzzleDistance);
    launcher = new MissileLauncher(world, mainNode.get());
}

void Hero::readProperties()
{
    properties.read(kPropertiesFile);
}

void Hero::loadModel()
{
    model = readModel(kModelFile);
    wireframe = readModel(kWireframeFile);
    // Pushes the filled polygons slightly back in depth, so that the wireframe lines lying on the
    // same surfaces are not lost in them.
    if (model)
        model->getOrCreateStateSet()->setAttributeAndModes(new osg::PolygonOffset(1.0f, 1.0f),
                                                           kOnOverride);
    // Solid black lines over the filled model.
    if (wireframe)
        wireframe->setStateSet(World::createOutlineStateSet(osg::Vec4(0.0f, 0.0f, 0.0f, 1.0f), false));
}

void Hero::buildNodes()
{
    // Each transform carries one part of the motion, so they can be set independently. Position is
    // on root; a point of the model is turned by mainNode first, then by wobble, lean, pitch and
    // bank. Whatever hangs under mainNode, such as the crosshairs, takes part in all of these
    // turns.
    root = new osg::PositionAttitudeTransform;
    bankNode = new osg::PositionAttitudeTransform;
    pitchNode = new osg::PositionAttitudeTransform;
    leanNode = new osg::PositionAttitudeTransform;
    wobbleNode = new osg::PositionAttitudeTransform;
    mainNode = new osg::PositionAttitudeTransform;
    root->addChild(bankNode);
    bankNode->addChild(pitchNode);
    pitchNode->addChild(leanNode);
    leanNode->addChild(wobbleNode);
    wobbleNode->addChild(mainNode);

    // This is the first lasting reference to the model, whose member is a plain pointer.
    if (model)
        mainNode->addChild(model);
    if (wireframe)
        mainNode->addChild(wireframe);
    crosshairNear = new Crosshair(this);
    crosshairFar = new Crosshair(this);
    mainNode->addChild(crosshairNear);
    mainNode->addChild(crosshairFar);
    // The ghosts hang in the scene group and not under the ship, so hiding root does not hide
    // them; their own mask does.
    trail = new TrailModel(mainNode.get(), kGhostCopies);
    trail->setNodeMask(0);
    if (world)
        world->sceneGroup->addChild(trail);

    cameraRoot = new osg::PositionAttitudeTransform;
    cameraRollNode = new osg::PositionAttitudeTransform;
    cameraNode = new osg::PositionAttitudeTransform;
    cameraRoot->addChild(cameraRollNode);
    cameraRollNode->addChild(cameraNode);
}

void Hero::createCollision()
{
    // The values are half sizes, as btBoxShape expects: the wall box below is 9 units wide and 2
    // high and deep.
    const osg::Vec4f& half = properties.bodyHalfExtents;
    auto* bodyShape = new btBoxShape(btVector3(half.x(), half.y(), half.z()));
    auto* wallShape = new btBoxShape(btVector3(4.5f, 1.0f, 1.0f));
    auto* lockShape = new btBoxShape(btVector3(4.0f, 4.0f, 150.0f));
    // The shapes stay owned here, because Bullet's collision objects only point to their shape and
    // never delete it.
    shapes.emplace_back(bodyShape);
    shapes.emplace_back(wallShape);
    shapes.emplace_back(lockShape);
    heroResponse = std::make_unique<HeroResponse>(this);
    crosshairResponse = std::make_unique<CrosshairResponse>(this);

    // The body and wall boxes share one response but differ in mask: the wall box looks only for
    // the wall group, which the body mask leaves out.
    bodyBox = addBox(bodyShape, kShipGroup, kBodyMask);
    bodyBox->response = heroResponse.get();
    wallBox = addBox(wallShape, kShipGroup, kWallGroup);
    wallBox->response = heroResponse.get();
    wallBox->name = "hit2";
    // From the ship to 300 units ahead.
    lockBox = addBox(lockShape, kLockGroup, kLockMask);
    // The shape is centred on its origin with a half length of 150, so moving it 150 along -z, the
    // forward direction, makes it span 0 to -300.
    lockBox->offset = osg::Vec3f(0.0f, 0.0f, -150.0f);
    lockBox->response = crosshairResponse.get();
}

void Hero::loadSounds()
{
    hitSound.loadKind(kSoundHit);
    passSound.load("data/sound/obstacle.wav");
    deathSound.load("data/sound/explosion_castle.wav");
    dashSound.load("data/sound/dash.wav");
    laserSound.load("data/sound/laser.wav");
}

void Hero::reset()
{
    root->setPosition(osg::Vec3d(properties.startPosition));
    cameraRoot->setPosition(osg::Vec3d(properties.cameraStart));
    enableBoxes();
    // Takes the body box to the start along with the ship, so it does not stay where the last game
    // ended until the next update.
    bodyBox->setWorldTransform(toBtTransform(root.get()));

    wobbleTimer = -1.0f;
    velocity.set(0.0f, 0.0f);
    knockBack.set(0.0f, 0.0f);
    wobblePhase = false;
    shakeTimer = 0.0f;
    setState(kNormal);
    hitTimer = 0.0f;
    slowTimer = 0.0f;

    crosshairNear->setPosition(osg::Vec3d(properties.crosshairOffset));
    crosshairFar->setPosition(
        osg::Vec3d(properties.crosshairOffset + osg::Vec3f(0.0f, 0.0f, -kFarCrosshairDistance)));

    bankAngle = 0.0f;
    pitchAngle = 0.0f;
    leanAngle = 0.0f;
    // Every return tween and the hit shake at rest: none of them runs on into the next game.
    returning = false;
    leanReturning = false;
    cameraReturning = false;
    for (Interpolator<osg::Quat>* tween : {&bankTween, &pitchTween, &leanTween, &cameraYawTween, &cameraRollTween})
        *tween = Interpolator<osg::Quat>();
    cameraNode->setPosition(osg::Vec3d());
    shield = 100;
    passageChain = 0;
    pendingPassages = 0;
    pendingPoints = 0;
    previousX = 0.0f;
    previousY = 0.0f;
    speedLimitX = 0.0f;
    speedLimitY = 0.0f;
    dashClock = 100.0f;
    quietTime = 0.0f;
    flushTime = 0.0f;
    // A box still listed here would be ignored by passObstacle in the next game.
    passedBoxes.clear();

    // Undoes the hiding done on entering kDying, as does the display's mask further down.
    setMask(model, 1);
    setMask(wireframe.get(), 1);
    laserGun->reset();
    launcher->reset();

    const osg::Quat identity;
    for (osg::PositionAttitudeTransform* node :
         {bankNode.get(), leanNode.get(), pitchNode.get(), wobbleNode.get(), mainNode.get(),
          cameraRoot.get(), cameraRollNode.get(), cameraNode.get()})
        node->setAttitude(identity);
    // The crosshairs stay hidden until handleWeapons sees the missile command.
    crosshairNear->setNodeMask(0);
    crosshairFar->setNodeMask(0);
    trail->setNodeMask(0);
    hud->reset();
    hud->setNodeMask(1);

    updateCamera();
    hitsTaken = 0;
}

osg::ref_ptr<Hud> Hero::getHud() const
{
    return hud;
}

void Hero::setVisible(bool visible)
{
    // Covers only what hangs under root; the camera chain has a root of its own and is not
    // affected.
    root->setNodeMask(visible ? 1 : 0);
}

void Hero::attachTo(osg::Group* group)
{
    // Added before the old parent lets go, so attaching to the same group keeps one of each.
    group->addChild(root);
    group->addChild(cameraRoot);
    // There is no old parent on the first call.
    if (parent) {
        parent->removeChild(root);
        parent->removeChild(cameraRoot);
    }
    parent = group;
}

void Hero::update(float dt)
{
    dashClock += dt;
    // Comes before the boxes are placed, so that they take this frame's pose and not the last one.
    // It also sets the crosshair masks that updateCrosshairColours then corrects.
    updateState(dt);
    updateWobble(dt);
    CollisionBox::updateTransforms({bodyBox, lockBox, wallBox}, mainNode.get());
    laserGun->update(dt);
    launcher->update(dt);
    trail->update(dt);
    hud->update(dt);
    updateCrosshairColours();
    rewardPassages(dt);
}

// Runs the part of the flight that belongs to the current state. A hit ship still steers and
// shoots but checkDash is not called for it, and a dash is left wholly to updateDash. The dying
// states call neither movement nor weapons, and kOver falls to the default, where nothing happens
// until another state is set.
void Hero::updateState(float dt)
{
    stateTime += dt;
    switch (state) {
    case kNormal:
        move(dt);
        handleWeapons(dt);
        checkDash(dt);
        break;
    case kHit:
        move(dt);
        handleWeapons(dt);
        updateHitShake(dt);
        break;
    case kDash:
        updateDash(dt);
        break;
    case kDying:
        // The ship is hidden for just over half a second while the flashes play, then the fade
        // gets two seconds before the game counts as over.
        if (stateTime > kDyingSeconds)
            setState(kFading);
        break;
    case kFading:
        if (stateTime > kFadingSeconds)
            setState(kOver);
        break;
    default:
        break;
    }
}

// Does the one-time work of entering a state, so setting kDying twice would start the flashes and
// the music fade again.
void Hero::setState(short newState)
{
    Character::setState(newState);
    if (newState == kDying) {
        // Flashes start from the ship's place at the moment of death; the model and display are
        // hidden along with them.
        world->flashes->triggerSeries(getPosition(), kDeathFlashes, kDeathFlashSpreadX,
                                      kDeathFlashSpreadY);
        setMask(model, 0);
        setMask(wireframe.get(), 0);
        hud->setNodeMask(0);
        world->music.startFade();
    } else if (newState == kFading) {
        world->fade->fadeOut();
    }
}

}  // namespace hero
