/*
 * Carries what the enemy kinds share: a chain of flight nodes, collision boxes, guns, materials,
 * scoring and saved records. resetFlight() hides the enemy and sets it waiting, shouldAppear()
 * tells when it is due, and runBehaviours() leads it from coming through attacking to leaving.
 * Damage goes through hit() to explode(), while falling behind the player goes through
 * leaveWhenBehind() to leaveScene(); both end in takeOutOfPlay() and a final state that stops
 * further hits. The node chain has to be built before the flight methods are used.
 */
#include "enemies/enemy.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>

#include <osg/LineWidth>
#include <osg/PolygonMode>
#include <osg/PolygonOffset>
#include <osg/Switch>
#include <osgDB/ReadFile>
#include <osgDB/Registry>

#include "app/interpolator.h"
#include "app/material_finder.h"
#include "app/random.h"
#include "enemies/behaviours/attack_behavior.h"
#include "enemies/behaviours/coming_behavior.h"
#include "enemies/behaviours/leaving_behavior.h"
#include "enemies/behaviours/out_of_screen_coming.h"
#include "enemies/behaviours/out_of_screen_leaving.h"
#include "enemies/behaviours/teleport_arrival.h"
#include "enemies/behaviours/teleport_leaving.h"
#include "enemies/enemy_response.h"
#include "hero/hero.h"
#include "hero/weapons/emitter.h"
#include "hero/weapons/laser_enemy_gun.h"
#include "hero/weapons/missile_enemy_launcher.h"
#include "world/collision/collision_box.h"
#include "world/collision/world_look.h"
#include "world/collision/world_matrix.h"
#include "world/effects/flash_pool.h"
#include "world/level.h"
#include "world/record_io.h"
#include "world/score.h"
#include "world/world.h"

namespace {

// OVERRIDE makes these settings win over state sets lower in the graph, such as those inside a
// loaded model.
constexpr osg::StateAttribute::GLModeValue kOnOverride =
    osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE;
constexpr osg::StateAttribute::GLModeValue kOffOverride =
    osg::StateAttribute::OFF | osg::StateAttribute::OVERRIDE;
// Type 8 selects the teleport behaviours; every other type gets the out-of-screen ones.
constexpr int kTeleportType = 8;
constexpr float kPi = 3.1415927410125732f;

double difficultyFactor(const World* world)
{
    // Difficulty 1 gives 1, difficulty 4 gives 1 + 3 / 1.5 = 3.
    return 1.0 + (static_cast<double>(world->getDifficulty()) - 1.0) / 1.5;
}

// Moves each of red, green and blue toward the target by step, stopping on it.
osg::Vec4 stepColour(const osg::Vec4& colour, const osg::Vec4& target, float step)
{
    // Alpha is copied from the starting colour and does not move.
    osg::Vec4 result = colour;
    for (int i = 0; i < 3; ++i) {
        if (result[i] < target[i])
            result[i] = std::min(result[i] + step, target[i]);
        else
            result[i] = std::max(result[i] - step, target[i]);
    }
    return result;
}

osg::Vec3f translationOf(const osg::Node* node, bool& found)
{
    osg::Matrix matrix;
    // The zero vector is also returned when the node has no world matrix, so callers must look at
    // found to tell the two apart.
    found = visibleWorldMatrix(node, matrix);
    return found ? osg::Vec3f(matrix.getTrans()) : osg::Vec3f();
}

}  // namespace

Enemy::Enemy(Level* level, const osg::Matrixd& matrix)
    : Target(matrix), world(level->getWorld()), level(level)
{
    collision = world->collision;
}

Enemy::Enemy(World* world, const osg::Matrixd& matrix) : Target(matrix), world(world)
{
    // An enemy made this way is given no level, which is why shouldAppear(), attach() and
    // leaveScene() test for one.
    collision = world->collision;
}

Enemy::~Enemy()
{
    // The boxes go off first, since the shape and response they point to are members destroyed
    // after this body.
    disableBoxes();
    delete comingBehavior;
    delete attackBehavior;
    delete leavingBehavior;
}

osg::Node* Enemy::getBodyNode()
{
    // Null until a kind builds its body.
    return bodyNode.get();
}

void Enemy::restore()
{
    // A kind's reset() may hide the enemy, as resetFlight() does, so it is shown afterwards.
    reset();
    setVisible(true);
}

void Enemy::reset()
{
    hitPoints = 10;
    aimedAt = false;
    killedByMissile = false;
}

bool Enemy::isSelectable()
{
    return true;
}

std::string Enemy::getType() const
{
    // Kinds override the non-const getType(). Without the cast this call would pick the const
    // overload again and recurse forever.
    return const_cast<Enemy*>(this)->getType();
}

// From the top the chain runs placement, position, heading, optional action, pitch, bank, body.
// Each node carries one part of the motion, so a behaviour can change the bank without touching
// the heading, and a parent's turn carries everything below it.
void Enemy::buildFlightNodes(bool withActionNode)
{
    placementNode = new osg::PositionAttitudeTransform;
    positionNode = new osg::PositionAttitudeTransform;
    headingNode = new osg::PositionAttitudeTransform;
    pitchNode = new osg::PositionAttitudeTransform;
    bankNode = new osg::PositionAttitudeTransform;
    bodyNode = new osg::PositionAttitudeTransform;
    addChild(placementNode);
    placementNode->addChild(positionNode);
    positionNode->addChild(headingNode);
    // Whichever node ends up here becomes pitchNode's parent, so the chain below is built the same
    // way with or without an action node.
    osg::Group* abovePitch = headingNode.get();
    if (withActionNode) {
        actionNode = new osg::PositionAttitudeTransform;
        headingNode->addChild(actionNode);
        abovePitch = actionNode.get();
    }
    abovePitch->addChild(pitchNode);
    pitchNode->addChild(bankNode);
    bankNode->addChild(bodyNode);
}

void Enemy::restFlightNodes()
{
    placementNode->setPosition(osg::Vec3d());
    positionNode->setPosition(osg::Vec3d());
    for (osg::PositionAttitudeTransform* node : {headingNode.get(), bankNode.get(), pitchNode.get(), bodyNode.get()})
        node->setAttitude(osg::Quat());
    if (actionNode) {
        actionNode->setAttitude(osg::Quat());
        actionNode->setPosition(osg::Vec3d());
    }
}

CollisionBox* Enemy::addMainBox(const osg::Vec3f& halfExtents, const osg::Vec3f& offset,
                                const std::string& name)
{
    return addMainBox(std::make_unique<btBoxShape>(btVector3(halfExtents.x(), halfExtents.y(), halfExtents.z())),
                      offset, name);
}

CollisionBox* Enemy::addMainBox(std::unique_ptr<btCollisionShape> shape, const osg::Vec3f& offset,
                                const std::string& name)
{
    // The enemy holds one shape and one response, and the box points to them without owning them.
    // A second call frees the ones an earlier box was given.
    boxShape = std::move(shape);
    response = std::make_unique<EnemyResponse>();
    CollisionBox* box = addBox(boxShape.get(), kBoxGroup, kBoxMask);
    box->offset = offset;
    box->name = name;
    box->response = response.get();
    return box;
}

CollisionBox* Enemy::addContactBox(const osg::Vec3f& halfExtents, const std::string& name)
{
    boxShape = std::make_unique<btBoxShape>(btVector3(halfExtents.x(), halfExtents.y(), halfExtents.z()));
    // This box reacts to kShipBodyGroup alone and is given no response, unlike a main box.
    CollisionBox* box = addBox(boxShape.get(), kBoxGroup, kShipBodyGroup);
    box->name = name;
    return box;
}

void Enemy::showBodyModels(bool on)
{
    osg::Group* body = getBodyNode()->asGroup();
    // The children are masked rather than the body node, so the body itself stays enabled. The
    // body must exist and be a group.
    for (unsigned int i = 0; i < body->getNumChildren(); ++i)
        body->getChild(i)->setNodeMask(on ? 1 : 0);
}

osg::Node* Enemy::shipNode() const
{
    // Null when there is no hero, so an attack behaviour can be started with a null target.
    return world->hero ? world->hero->mainNode.get() : nullptr;
}

void Enemy::resetFlight(int freshHitPoints)
{
    placementNode->setPosition(osg::Vec3d());
    positionNode->setPosition(osg::Vec3d());
    hitPoints = freshHitPoints;
    // Back to waiting, so the next runBehaviours() starts the coming behaviour anew.
    state = kEnemyWaiting;
    // Damage promised by missiles still in flight is forgotten here; addPendingDamage() copes with
    // their late arrival.
    pendingDamage = 0;
    aimedAt = false;
    headingNode->setAttitude(osg::Quat());
    bankNode->setAttitude(osg::Quat());
    pitchNode->setAttitude(osg::Quat());
    bodyNode->setAttitude(osg::Quat());
    if (actionNode) {
        actionNode->setAttitude(osg::Quat());
        actionNode->setPosition(osg::Vec3d());
    }
    restartWobble();
    // Returns the enemy to the parent that attach() took it from; for one that was not attached
    // this does nothing.
    detach();
    setVisible(false);
}

void Enemy::checkPassedAndUpdateBody(float dt, bool judged)
{
    if (state == kEnemyExploded || state == kEnemyPassed)
        return;
    // One look at the bank node serves both the passed test and the boxes. It stays valid after
    // wobble(), which turns only bodyNode below it.
    const WorldLook bank(bankNode.get());
    if (judged)
        checkPassedFrom(bank);
    // The test just made may have taken the enemy out of play; going on would update boxes that
    // are now off.
    if (state == kEnemyPassed)
        return;
    fadeHitFlash(dt);
    wobble(dt, 5.5f);
    // The boxes come after the wobble so that they match the attitude the body has in this frame.
    updateBoxes(bank, getBodyNode());
}

// A call makes at most one change of state, so a behaviour started here gets its first update() on
// the next call. A missing behaviour counts as done: with no attack set, the enemy spends one call
// attacking and then leaves.
void Enemy::runBehaviours(float dt)
{
    switch (state) {
    case kEnemyWaiting:
        if (comingBehavior)
            comingBehavior->start(this);
        setState(kEnemyComing);
        break;
    case kEnemyComing:
        if (comingBehavior)
            comingBehavior->update(this, dt);
        if (!comingBehavior || comingBehavior->isDone()) {
            setState(kEnemyAttacking);
            if (attackBehavior)
                attackBehavior->start(this, shipNode());
        }
        break;
    case kEnemyAttacking:
        if (attackBehavior)
            attackBehavior->update(this, dt);
        if (!attackBehavior || attackBehavior->isDone()) {
            setState(kEnemyLeaving);
            if (leavingBehavior)
                leavingBehavior->start(this);
        }
        break;
    case kEnemyLeaving:
        // Leaving has no end here; the state changes when leaveScene() or a kill sets another one.
        if (leavingBehavior)
            leavingBehavior->update(this, dt);
        break;
    default:
        break;
    }
}

void Enemy::addLaserGun(osg::Node* follow, int poolSize, int formation, int formationCount)
{
    laserGun = new LaserEnemyGun(world, follow, poolSize);
    laserGun->getEmitter()->formation_ = formation;
    laserGun->getEmitter()->formationCount_ = formationCount;
}

void Enemy::addMissileLauncher(osg::Node* follow, int power)
{
    missileLauncher = new MissileEnemyLauncher(world, follow);
    // Holds until openMissileLauncher() clears it; closeMissileLauncher() afterwards changes
    // enabled_ alone.
    missileLauncher->getEmitter()->manual_ = true;
    missileLauncher->power_ = power;
}

void Enemy::updateGuns(float dt)
{
    if (laserGun)
        laserGun->update(dt);
    if (missileLauncher)
        missileLauncher->update(dt);
}

void Enemy::resetGuns()
{
    if (laserGun)
        laserGun->reset();
    if (missileLauncher) {
        missileLauncher->reset();
        // Coming after reset(), this leaves the launcher disabled whatever reset() did to its
        // emitter.
        closeMissileLauncher();
    }
}

void Enemy::fireLaser()
{
    // Emits directly and leaves enabled_ as it is, unlike enableLaser().
    if (laserGun)
        laserGun->getEmitter()->emit(nullptr);
}

void Enemy::enableLaser()
{
    if (laserGun)
        laserGun->getEmitter()->enabled_ = true;
}

void Enemy::disableLaser()
{
    if (laserGun)
        laserGun->getEmitter()->enabled_ = false;
}

void Enemy::openMissileLauncher(float rate)
{
    if (!missileLauncher)
        return;
    Emitter* emitter = missileLauncher->getEmitter();
    emitter->manual_ = false;
    emitter->enabled_ = true;
    emitter->counter_.rate_ = rate;
}

void Enemy::closeMissileLauncher()
{
    if (missileLauncher)
        missileLauncher->getEmitter()->enabled_ = false;
}

void Enemy::setState(short newState)
{
    state = newState;
}

void Enemy::setVisible(bool on)
{
    setNodeMask(on ? 1 : 0);
}

void Enemy::setComingBehavior(ComingBehavior* behavior)
{
    // The enemy owns its behaviours and frees the old one here. Passing the behaviour already held
    // would leave a dangling pointer, and a behaviour must not replace itself from within its own
    // methods.
    delete comingBehavior;
    comingBehavior = behavior;
}

void Enemy::setAttackBehavior(AttackBehavior* behavior)
{
    delete attackBehavior;
    attackBehavior = behavior;
}

void Enemy::setLeavingBehavior(LeavingBehavior* behavior)
{
    delete leavingBehavior;
    leavingBehavior = behavior;
}

// Waves set their enemies' types at every level reset, during play: a behaviour of the right
// class is kept, since its start readies it anew.
void Enemy::setComing(int type)
{
    if (type == kTeleportType) {
        // The cast of a null pointer gives null, so an enemy without a behaviour gets one here as
        // well.
        if (!dynamic_cast<TeleportArrival*>(comingBehavior))
            setComingBehavior(new TeleportArrival);
    } else if (!dynamic_cast<OutOfScreenComing*>(comingBehavior)) {
        setComingBehavior(new OutOfScreenComing);
    }
    coming = type;
}

void Enemy::setLeaving(int type)
{
    if (type == kTeleportType) {
        if (!dynamic_cast<TeleportLeaving*>(leavingBehavior))
            setLeavingBehavior(new TeleportLeaving);
    } else if (!dynamic_cast<OutOfScreenLeaving*>(leavingBehavior)) {
        setLeavingBehavior(new OutOfScreenLeaving);
    }
    leaving = type;
}

bool Enemy::shouldAppear()
{
    // An enemy that was killed or has passed answers true, so it does not hold back a caller
    // waiting for it to appear.
    if (state == kEnemyExploded || state == kEnemyPassed)
        return true;
    if (!level)
        return true;
    if (animationPath && !animationPath->empty()) {
        std::cout << "enemy.cpp : old code, if you use a frame rewrite this" << std::endl;
        osg::AnimationPath::ControlPoint first;
        animationPath->getInterpolatedControlPoint(0.0, first);
        const float firstTime = static_cast<float>(animationPath->getFirstTime());
        // The distance is worked out from the path's first key and the level's scroll at that
        // key's time, replacing the stored one.
        const osg::Vec3f scrolled = level->getScrollStep(firstTime);
        // A damaged key may lie nowhere an int reaches (or be NaN): the distance then stays.
        const float depth = std::fabs(static_cast<float>(first.getPosition().z()) - scrolled.z());
        if (depth < static_cast<float>(std::numeric_limits<int>::max()))
            distance = static_cast<int>(depth);
        if (coming != kTeleportType)
            return true;
        // A teleporting enemy on a path waits for the time of its first key; the others on a path
        // are due at once.
        return level->getTime() >= firstTime;
    }
    const float time = timeToArrivalPoint();
    // A teleporting enemy has no way to fly in, so it is due when the arrival point itself is.
    if (coming == kTeleportType)
        return !(time > 0.0f);
    // The flight in is taken off the wait: at distance 300 and speed 100 the enemy is due 3
    // seconds before its point is reached. Written as a negated test, it also answers true when
    // zero distance over zero speed gives NaN.
    return !(time - static_cast<float>(distance) / getSpeed() > 0.0f);
}

float Enemy::timeToArrivalPoint()
{
    // The point lies distance units further along z than the enemy's own place. A level is needed
    // here; shouldAppear() has returned earlier when there is none.
    const osg::Vec3f point = osg::Vec3f(getMatrix().getTrans()) + osg::Vec3f(0.0f, 0.0f, static_cast<float>(distance));
    return level->timeToReach(point);
}

bool Enemy::appearsWithin(float leadSeconds)
{
    if (state == kEnemyExploded || state == kEnemyPassed)
        return true;
    // With a lead of 2 this turns true once the arrival point is at most 2 seconds away. The
    // flight in is not taken into account, unlike in shouldAppear().
    return !(timeToArrivalPoint() - leadSeconds > 0.0f);
}

int Enemy::locksNeeded(int damagePerLock)
{
    // Damage already on its way is counted as dealt, so missiles are not wasted on an enemy about
    // to die.
    const int remaining = hitPoints - pendingDamage;
    if (remaining < 1 || damagePerLock <= 0)
        return 0;
    // Rounds up: 20 hit points with 5 pending leave 15, which takes two locks of 10.
    return remaining / damagePerLock + (remaining % damagePerLock != 0 ? 1 : 0);
}

bool Enemy::isLockable()
{
    return hitPoints - pendingDamage > 0;
}

void Enemy::addPendingDamage(int damage)
{
    // A missile may land after a level reset cleared what it had promised.
    pendingDamage = std::max(pendingDamage + damage, 0);
}

bool Enemy::isTargetable()
{
    osg::Matrix matrix;
    if (!visibleWorldMatrix(getBodyNode(), matrix))
        return false;
    // Pending damage is ignored here, so an enemy that isLockable() refuses can still be a target.
    return hitPoints > 0;
}

bool Enemy::takeHit(int damage)
{
    // Refusing hits on a finished enemy keeps hit() from exploding it, and paying for it, a second
    // time.
    if (state == kEnemyExploded || state == kEnemyPassed)
        return false;
    // May go below zero, so tests for death compare with <= 0.
    hitPoints -= damage;
    ++world->score->hits;
    if (hitMaterial) {
        // Painted at full strength at once; fadeHitFlash() brings the colours back toward
        // baseMaterial over the following frames.
        const osg::Vec4 red(1.0f, 0.0f, 0.0f, 1.0f);
        hitMaterial->setDiffuse(osg::Material::FRONT_AND_BACK, red);
        hitMaterial->setEmission(osg::Material::FRONT_AND_BACK, red);
    }
    return true;
}

void Enemy::hit(int, int damage)
{
    if (takeHit(damage) && hitPoints <= 0)
        explode();
}

void Enemy::explode()
{
    bool inScene = false;
    // Read before killQuietly() hides the enemy. deathPosition becomes the zero vector when the
    // body is out of the scene.
    const osg::Vec3f position = translationOf(getBodyNode(), inScene);
    deathPosition = position;
    // Out of the scene there is nowhere to show the blast; the kill still counts.
    if (inScene)
        world->flashes->trigger(position - osg::Vec3f(world->holder->getPosition()));
    world->destroySound.play();
    killQuietly();
}

void Enemy::killQuietly()
{
    // Nothing here checks the state, so a caller must not use this on an enemy already killed: its
    // points and kill would count again.
    world->score->points += scoreValue;
    world->score->addKills(1);
    takeOutOfPlay();
    setState(kEnemyExploded);
}

void Enemy::leaveScene()
{
    // No points or kills are added, which is the difference from killQuietly().
    takeOutOfPlay();
    setState(kEnemyPassed);
    // A boss track ends only with its boss: one that got away ends it unpaid.
    if (isBoss() && level)
        level->onBossKilled();
}

bool Enemy::isBoss() const
{
    return false;
}

void Enemy::takeOutOfPlay()
{
    setVisible(false);
    disableBoxes();
    closeMissileLauncher();
}

void Enemy::checkPassed()
{
    checkPassedFrom(WorldLook(getBodyNode()));
}

void Enemy::checkPassedFrom(const WorldLook& look)
{
    leaveWhenBehind(kPassedDistance, look);
}

void Enemy::leaveWhenBehind(float margin)
{
    leaveWhenBehind(margin, WorldLook(getBodyNode()));
}

void Enemy::leaveWhenBehind(float margin, const WorldLook& look)
{
    osg::Matrix body;
    const bool inScene = look.matrixOf(getBodyNode(), body);
    // A body out of the scene counts as passed too. With the player at z 0 and a margin of 10, a
    // body at 10 stays and one at 11 leaves.
    if (!inScene || osg::Vec3f(body.getTrans()).z() > world->getPlayerPosition().z() + margin)
        leaveScene();
}

void Enemy::removeFromScene()
{
    // Takes the enemy off the stage without judging it: state, hit points and score stay as they
    // were.
    detach();
    disableBoxes();
    if (laserGun)
        laserGun->reset();
    if (missileLauncher)
        missileLauncher->reset();
}

void Enemy::attach()
{
    const osg::Vec3d holderPosition = world->holder->getPosition();
    const osg::Vec3d levelPosition = level ? level->getPosition() : osg::Vec3d();
    // The enemy is about to hang under the holder instead of the level, so the difference of their
    // positions keeps it in the same place. With level at z 100 and holder at z 40 the offset is
    // 60.
    placementNode->setPosition(levelPosition - holderPosition);
    if (getNumParents() == 0)
        return;
    // Held here while it changes parents.
    osg::ref_ptr<Enemy> self = this;
    // Remembered for detach(), which puts the enemy back under it.
    savedParent = getParent(0);
    world->holder->addChild(this);
    savedParent->removeChild(this);
}

void Enemy::detach()
{
    // Acts only when the holder is the sole parent, so it can be called repeatedly, as every
    // resetFlight() does.
    if (getNumParents() != 1 || getParent(0) != world->holder.get() || !savedParent)
        return;
    osg::ref_ptr<Enemy> self = this;
    savedParent->addChild(this);
    // The offset from attach() made up for the holder; under the old parent it would shift the
    // enemy.
    placementNode->setPosition(osg::Vec3d());
    world->holder->removeChild(this);
}

float Enemy::getSpeed()
{
    // At difficulty 4 the factor is 3, so a speed of 50 becomes 150.
    return static_cast<float>(difficultyFactor(world) * speed);
}

float Enemy::getTurnSpeed()
{
    return static_cast<float>(difficultyFactor(world) * turnSpeed);
}

float Enemy::getSpeedFactor()
{
    return static_cast<float>(difficultyFactor(world));
}

void Enemy::wobble(float dt, float amplitudeDegrees)
{
    const float amplitude = amplitudeDegrees * kPi / 180.0f;
    // Each swing lasts wobblePeriod. Flipping the direction as the timer refills makes the next
    // swing begin at the angle where the last one ended, so the body does not jump.
    if (wobbleTimer < 0.0f) {
        wobbleTimer = wobblePeriod;
        wobbleUp = !wobbleUp;
    }
    const float s = smoothStep(wobblePeriod - wobbleTimer, wobblePeriod);
    // As s goes from 0 to 1 the angle runs from one extreme to the other: with an amplitude of 5.5
    // degrees and wobbleUp set, from -5.5 through 0 at s = 0.5 to 5.5.
    const float angle = (2.0f * s - 1.0f) * (wobbleUp ? amplitude : -amplitude);
    bodyNode->setAttitude(osg::Quat(angle, osg::Vec3d(0.0, 0.0, 1.0)));
    wobbleTimer -= dt;
}

void Enemy::restartWobble()
{
    wobbleUp = false;
    // A random start in the first swing keeps enemies reset together from rocking in step.
    // Multiplying by the float first avoids an integer division.
    wobbleTimer = random15() * 0.8f / kRandom15Max;
}

void Enemy::fadeHitFlash(float dt)
{
    // An enemy at zero hit points keeps its red, since the fade is skipped.
    if (hitPoints > 0)
        fadeFlashColours(dt);
}

void Enemy::fadeFlashColours(float dt)
{
    if (!hitMaterial || !baseMaterial)
        return;
    // Four units a second: a channel takes a quarter of a second to go from 1 to 0.
    const float step = 4.0f * dt;
    const auto face = osg::Material::FRONT;
    const osg::Vec4 diffuse = hitMaterial->getDiffuse(face);
    const osg::Vec4 baseDiffuse = baseMaterial->getDiffuse(face);
    // Unchanged colours are left alone, so an enemy that was not hit sets no material values here.
    if (diffuse != baseDiffuse)
        hitMaterial->setDiffuse(osg::Material::FRONT_AND_BACK, stepColour(diffuse, baseDiffuse, step));
    const osg::Vec4 emission = hitMaterial->getEmission(face);
    const osg::Vec4 baseEmission = baseMaterial->getEmission(face);
    if (emission != baseEmission)
        hitMaterial->setEmission(osg::Material::FRONT_AND_BACK, stepColour(emission, baseEmission, step));
}

void Enemy::setPosition(float x, float y, float z)
{
    positionNode->setPosition(osg::Vec3d(x, y, z));
}

void Enemy::setPositionOnly(float x, float y, float z)
{
    positionNode->setPosition(osg::Vec3d(x, y, z));
}

osg::Vec3f Enemy::getPosition()
{
    return osg::Vec3f(positionNode->getPosition());
}

// Does nothing by default; kinds that build their parts from a record override this and
// createParts(), which readRecord() and readYaml() call in that order.
void Enemy::removeParts() {}

void Enemy::createParts() {}

osg::PositionAttitudeTransform* Enemy::getPositionNode()
{
    return positionNode.get();
}

void Enemy::attachModel(const std::string& file, osg::Group* parent, const osg::Vec4f& outlineColour)
{
    readModel(file);
    osg::ref_ptr<osg::Switch> solid = new osg::Switch;
    osg::ref_ptr<osg::Switch> outline = new osg::Switch;
    if (model) {
        // The same model hangs under both switches and is drawn twice, once filled and once as
        // lines, so the outline costs no second copy of the geometry.
        solid->addChild(model);
        outline->addChild(model);
    }
    parent->addChild(solid);
    parent->addChild(outline);

    solidStateSet = new osg::StateSet;
    // Pushes the filled faces slightly back in depth; without it they would fight with the lines
    // drawn at the same depth.
    solidStateSet->setAttributeAndModes(new osg::PolygonOffset(1.0f, 1.0f), kOnOverride);
    solidStateSet->setMode(GL_BLEND, osg::StateAttribute::ON);
    solid->setStateSet(solidStateSet);

    outlineStateSet = new osg::StateSet;
    outlineStateSet->setAttributeAndModes(
        new osg::PolygonMode(osg::PolygonMode::FRONT_AND_BACK, osg::PolygonMode::LINE), kOnOverride);
    outlineStateSet->setAttributeAndModes(new osg::LineWidth(1.0f), kOnOverride);
    osg::ref_ptr<osg::Material> flat = new osg::Material;
    // Keeps vertex colours from replacing the material's own.
    flat->setColorMode(osg::Material::OFF);
    const osg::Vec4 black(0.0f, 0.0f, 0.0f, 1.0f);
    flat->setDiffuse(osg::Material::FRONT_AND_BACK, black);
    flat->setAmbient(osg::Material::FRONT_AND_BACK, black);
    flat->setSpecular(osg::Material::FRONT_AND_BACK, black);
    // With the other colours black, emission alone gives the lines their colour, the same from
    // every side. That needs lighting on, hence the mode forced below.
    flat->setEmission(osg::Material::FRONT_AND_BACK, outlineColour);
    outlineStateSet->setAttributeAndModes(flat, kOnOverride);
    outlineStateSet->setMode(GL_LIGHTING, kOnOverride);
    // A texture would tint the lines, so unit 0 is forced off.
    outlineStateSet->setTextureMode(0, GL_TEXTURE_2D, kOffOverride);
    outline->setStateSet(outlineStateSet);
    // Both names share one material until setupMaterials() gives the enemy a separate outline to
    // change.
    outlineMaterial = flat;
    baseOutlineMaterial = flat;
}

void Enemy::findMaterials(osg::Node* node, osg::StateSet* stateSet)
{
    const osg::ref_ptr<osg::Material> found = copyFirstMaterial(node);
    if (!found)
        return;
    // hitMaterial is the one drawn and painted red; baseMaterial keeps the original colours as the
    // goal of the fade.
    hitMaterial = found;
    baseMaterial = new osg::Material(*found, osg::CopyOp::SHALLOW_COPY);
    stateSet->setAttributeAndModes(hitMaterial, kOnOverride);
}

void Enemy::loadModel(const std::string& file, osg::Group* parent, const osg::Vec4& outlineColour)
{
    attachModel(file, parent, outlineColour);
    findMaterials(model.get(), solidStateSet.get());
}

void Enemy::setupMaterials()
{
    // Copied into materials of the enemy's own, made once: resets happen during play.
    if (baseMaterial) {
        // While both names mean one object, painting a hit would also change the colours to return
        // to, so it is split once. Later calls copy the values back in place, which clears a
        // leftover flash without a new allocation.
        if (!hitMaterial || hitMaterial == baseMaterial)
            hitMaterial = new osg::Material(*baseMaterial, osg::CopyOp::SHALLOW_COPY);
        else
            *hitMaterial = *baseMaterial;
        solidStateSet->setAttributeAndModes(hitMaterial, kOnOverride);
    }
    if (baseOutlineMaterial) {
        if (!outlineMaterial || outlineMaterial == baseOutlineMaterial)
            outlineMaterial = new osg::Material(*baseOutlineMaterial, osg::CopyOp::SHALLOW_COPY);
        else
            *outlineMaterial = *baseOutlineMaterial;
        outlineStateSet->setAttributeAndModes(outlineMaterial, kOnOverride);
    }
}

void Enemy::readRecord(std::istream& in)
{
    // The fields come in the order writeRecord() puts them. It writes the type name first, which
    // must already have been read when this is called.
    const std::int32_t comingType = record::readInt32(in);
    const std::int32_t leavingType = record::readInt32(in);
    const std::int32_t arrivalDistance = record::readInt32(in);
    const std::int32_t partCount = record::readInt32(in);
    // Nothing has been changed yet, so a record cut short within these four numbers leaves the
    // enemy as it was.
    if (!in)
        return;
    setComing(comingType);
    setLeaving(leavingType);
    distance = arrivalDistance;
    parts = partCount;
    readTransform(in);
    // Old parts go before new ones are made, and both steps follow the settings above because
    // createParts() may depend on the new count.
    removeParts();
    createParts();
}

void Enemy::writeRecord(std::ostream& out)
{
    record::writeName(out, getType());
    record::writeInt32(out, coming);
    record::writeInt32(out, leaving);
    record::writeInt32(out, distance);
    record::writeInt32(out, parts);
    writeTransform(out);
}

void Enemy::readYaml(const YAML::Node& node)
{
    // A missing key keeps the current value; a value that is not an integer makes as<int>() throw.
    if (const YAML::Node value = node["coming"])
        setComing(value.as<int>());
    if (const YAML::Node value = node["leaving"])
        setLeaving(value.as<int>());
    if (const YAML::Node value = node["distance"])
        distance = value.as<int>();
    if (const YAML::Node value = node["parts"])
        parts = value.as<int>();
    readTransformYaml(node);
    removeParts();
    createParts();
}

void Enemy::writeYaml(YAML::Emitter& out)
{
    out << YAML::BeginMap;
    // readYaml() does not look at this key, so the type has to be used by whoever creates the
    // enemy before handing it the node.
    out << YAML::Key << "type" << YAML::Value << getType();
    out << YAML::Key << "coming" << YAML::Value << coming;
    out << YAML::Key << "leaving" << YAML::Value << leaving;
    out << YAML::Key << "distance" << YAML::Value << distance;
    out << YAML::Key << "parts" << YAML::Value << parts;
    writeTransformYaml(out);
    out << YAML::EndMap;
}
