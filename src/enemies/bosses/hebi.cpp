/*
 * Runs the dragon's head and, through it, the chain of segments. After the first arrival the state
 * swings between coming and attacking: startAttack picks the run, swingOut sends the head aside
 * and reuses the coming state for the way back. Both decide by comparing comingBehavior and
 * attackBehavior with the owned behaviours, so those two pointers are the memory of where the
 * cycle stands. Missile volleys run on their own timer beside the attacks. Death needs the legs
 * gone and the head at zero, then takes one segment a frame.
 */
#include "enemies/bosses/hebi.h"

#include <iterator>

#include "enemies/bosses/hebi_laser_attack.h"
#include "enemies/bosses/hebi_missile_attack.h"
#include "enemies/snake/snake_coming.h"
#include "enemies/snake/snake_coming_no_init.h"
#include "hero/weapons/emitter.h"
#include "hero/weapons/projectile_system.h"
#include "world/collision/world_look.h"
#include "world/level.h"
#include "world/stars/collectible.h"
#include "world/stars/collectible_pool.h"
#include "world/world.h"

namespace {

const osg::Vec4 kOutlineColour(0.6f, 0.2f, 0.2f, 1.0f);
constexpr int kLaserPool = 50;
constexpr int kLaserFormationCount = 4;
constexpr int kLaserPower = 20;

// The nine prizes: a column of three per kind, beside and ahead of the player.
struct PrizeColumn {
    int genre;
    float x;
    int value;
};
constexpr PrizeColumn kPrizeColumns[] = {
    {Collectible::kScore, -10.0f, 10000},
    {Collectible::kShield, 0.0f, 20},
    {Collectible::kLaser, 10.0f, 0},
};
constexpr float kPrizeDepths[] = {400.0f, 450.0f, 500.0f};

// A volley's first aim, on the head's side of the ship and above it, in the holder's frame.
constexpr float kVolleyStartX = 16.0f;
constexpr float kVolleyStartY = 8.0f;
// Which way the aim moves up or down after each of the first three batches of a volley.
constexpr float kVolleyRiseSigns[] = {-1.0f, 1.0f, -1.0f};

}  // namespace

Hebi::Hebi(Level* level, osg::Matrixd matrix, int partCount) : SnakeBase(level, matrix)
{
    parts = partCount;
    // Virtual, but called from a constructor it runs this class's version, even when a derived
    // class overrides it.
    buildModel();
}

Hebi::~Hebi()
{
    // The behaviours are the dragon's own, not the enemy's to delete.
    comingBehavior = nullptr;
    attackBehavior = nullptr;
}

void Hebi::buildModel()
{
    // Comes first: the model and the laser gun below hang on nodes made here.
    buildFlightNodes(true);
    loadModel("data/a.osga/dragtesthead_bigger2.ive", bodyNode.get(), kOutlineColour);
    snakeComing = std::make_unique<SnakeComing>();
    snakeComingNoInit = std::make_unique<SnakeComingNoInit>();
    missileAttack = std::make_unique<HebiMissileAttack>();
    laserAttack = std::make_unique<HebiLaserAttack>();
    comingBehavior = snakeComing.get();
    attackBehavior = missileAttack.get();
    coming = 0;
    headBox = addMainBox(osg::Vec3f(3.0f, 3.0f, 6.0f), osg::Vec3f(), "hebi_head");
    turnSpeed = 2.6703539f;
    speed = 80.0f;
    damage = 30;
    scoreValue = kScoreValue;
    createParts();
    addLaserGun(pitchNode.get(), kLaserPool, Emitter::horizontalLine, kLaserFormationCount);
    laserGun->getEmitter()->manual_ = false;
    laserGun->power_ = kLaserPower;
    disableLaser();
}

Obj* Hebi::clone()
{
    return new Hebi(level, getMatrix(), parts);
}

int Hebi::segmentType(int index, int count)
{
    // The tail is tested first and wins over a leg. A chain of 8 has a leg at index 4 and the tail
    // at 7; in a chain of 10, index 9 is the tail although it is a fifth segment.
    if (index == count - 1)
        return HebiSmall::kTail;
    if (index > 0 && (index + 1) % kLegEvery == 0)
        return HebiSmall::kLeg;
    return HebiSmall::kBody;
}

void Hebi::createParts()
{
    buildSegments(segments, spacing, [this](Enemy* leader, int i, int count) {
        return new HebiSmall(leader, segmentType(i, count), spacing);
    });
}

void Hebi::removeParts()
{
    dropSegments(segments);
}

void Hebi::setPosition(float x, float y, float z)
{
    const osg::Vec3d head(x, y, z);
    positionNode->setPosition(head);
    lineUp(segments, head, spacing);
}

void Hebi::reset()
{
    resetHead(kHitPoints);
    // Out of the collision world until it arrives.
    disableBoxes();
    for (const osg::ref_ptr<HebiSmall>& segment : segments)
        segment->reset();
    resetGuns();
    disableLaser();
    // Both pointers go back together, or the next arrival would skip the long way in or open with
    // the laser run.
    comingBehavior = snakeComing.get();
    attackBehavior = missileAttack.get();
    volleyActive = false;
}

void Hebi::restore()
{
    reset();
    for (const osg::ref_ptr<HebiSmall>& segment : segments)
        segment->restore();
    setVisible(true);
}

void Hebi::setVisible(bool on)
{
    showBodyModels(on);
    for (const osg::ref_ptr<HebiSmall>& segment : segments)
        segment->setVisible(on);
}

void Hebi::removeFromScene()
{
    Enemy::removeFromScene();
    for (const osg::ref_ptr<HebiSmall>& segment : segments)
        segment->removeFromScene();
}

void Hebi::setPartsCollidable(bool on)
{
    switchSegmentBoxes(segments, on);
}

void Hebi::setComing(int type)
{
    coming = type;
}

void Hebi::hit(int, int damage)
{
    // Death is tested as hitPoints == 0, so an overshoot has to be cut: 10 points less 30 would
    // leave -20, and the dragon could never die.
    if (takeHit(damage) && hitPoints < 0)
        hitPoints = 0;
}

void Hebi::checkPassed()
{
    // The length of the chain is added to the usual distance: 8 segments at a spacing of 8 make it
    // 64 more.
    leaveWhenBehind(static_cast<float>(segments.size()) * spacing + kPassedDistance);
    if (state != kEnemyPassed)
        return;
    // Hidden, it must neither fire on nor go on hurting the ship or taking shots.
    ceaseFire();
    setPartsCollidable(false);
}

void Hebi::update(float dt)
{
    if (!shouldAppear())
        return;
    switch (state) {
    case kEnemyWaiting:
        comingBehavior->start(this);
        setState(kEnemyComing);
        break;
    case kEnemyComing:
        comingBehavior->update(this, dt);
        if (comingBehavior->isDone())
            startAttack();
        break;
    case kEnemyAttacking:
        attackBehavior->update(this, dt);
        if (attackBehavior->isDone())
            swingOut();
        break;
    case kEnemyDying:
        // Returns at once, so a dying dragon no longer updates its guns, volley, segments or
        // boxes.
        dieStep();
        return;
    default:
        break;
    }
    updateGuns(dt);
    updateMissileVolley(dt);
    if (state == kEnemyAttacking || state == kEnemyLeaving)
        checkPassed();
    // The links and the head's body move below the placement node only, which the behaviours
    // have placed: one look at it serves them all.
    const WorldLook placement(placementNode.get());
    // Counted afresh every frame. A chain too short to have a leg leaves this false, and then the
    // head alone decides.
    bool legsLeft = false;
    for (const osg::ref_ptr<HebiSmall>& segment : segments) {
        segment->update(dt, placement);
        legsLeft = legsLeft || (segment->partType == HebiSmall::kLeg && !segment->isDestroyed());
    }
    if (state == kEnemyExploded || state == kEnemyPassed)
        return;
    // Either condition may come first; the head waits at zero for the last leg, or the last leg's
    // loss waits for the head.
    if (!legsLeft && hitPoints == 0)
        startDying();
    fadeHitFlash(dt);
    updateBoxes(placement, bodyNode.get());
}

void Hebi::startAttack()
{
    // After the first arrival comingBehavior is still snakeComing, which gives the missile run.
    // Later it is snakeComingNoInit, and the run just flown decides: missile leads to laser, laser
    // to missile.
    if (comingBehavior == snakeComing.get() || attackBehavior == laserAttack.get())
        attackBehavior = missileAttack.get();
    else
        attackBehavior = laserAttack.get();
    setState(kEnemyAttacking);
    attackBehavior->start(this, shipNode());
}

void Hebi::swingOut()
{
    disableLaser();
    setState(kEnemyComing);
    comingBehavior = snakeComingNoInit.get();
    // attackBehavior still names the run just flown, as startAttack changes it only after the
    // swing: -100 after missiles, 100 after the laser.
    const float side = attackBehavior == missileAttack.get() ? -kSwingOut : kSwingOut;
    snakeComingNoInit->setStart(this, osg::Vec3f(side, 0.0f, -static_cast<float>(distance)));
}

void Hebi::startMissileVolley(bool fromLeft)
{
    // The timer starts at zero, so the first batch leaves one interval after the call. Calling
    // this during a volley starts it over from the first segment.
    volleyTimer = 0.0f;
    volleyFromLeft = fromLeft;
    volleyActive = true;
    volleyIndex = 0;
    volleyRound = 0;
    volleyAim = osg::Vec3f(fromLeft ? -kVolleyStartX : kVolleyStartX, kVolleyStartY, 0.0f);
}

void Hebi::updateMissileVolley(float dt)
{
    if (!volleyActive)
        return;
    volleyTimer += dt;
    if (volleyTimer < kVolleyInterval / getSpeedFactor())
        return;
    // With 8 segments from the left, the first batch uses segments 0 to 3 at x -16, -11, -6 and -1
    // and height 8. Segment 4 is skipped, and the second batch takes 5 to 7 at x 4, 9 and 14 and
    // height -8, which ends the volley.
    fireVolleyBatch();
    // The segment after each batch of four, a leg in the chain's order, is skipped.
    ++volleyIndex;
    if (volleyIndex >= segments.size())
        volleyActive = false;
    // The height goes 8, -8, 8, -8 over the first four batches and then stays at -8.
    if (volleyRound < static_cast<std::int32_t>(std::size(kVolleyRiseSigns)))
        volleyAim.y() += kVolleyRiseSigns[volleyRound] * kVolleyRise;
    ++volleyRound;
    volleyTimer = 0.0f;
}

void Hebi::fireVolleyBatch()
{
    for (int count = 0; volleyIndex < segments.size() && count < kVolleyBatch; ++count) {
        // A segment without a launcher still uses up its place in the batch and its step of the
        // aim, so the spread keeps its spacing.
        if (ProjectileSystem* launcher = segments[volleyIndex]->missileLauncher)
            launcher->getEmitter()->emit(volleyAim, nullptr);
        ++volleyIndex;
        volleyAim.x() += volleyFromLeft ? kVolleyAimStep : -kVolleyAimStep;
    }
    if (volleyIndex >= segments.size())
        volleyActive = false;
}

void Hebi::ceaseFire()
{
    disableLaser();
    volleyActive = false;
}

void Hebi::startDying()
{
    // Holds the number of segments left to burst, so the first one taken is size - 1, the tail.
    deathCursor = segments.size();
    ceaseFire();
    setState(kEnemyDying);
}

void Hebi::dieStep()
{
    // With 8 segments, seven frames burst segments 7 to 1, and the eighth bursts segment 0 and
    // falls through to the head. An empty chain goes straight to the head.
    if (deathCursor > 0) {
        --deathCursor;
        // Whether or not the player had destroyed it: every segment bursts and scores.
        segments[deathCursor]->explode();
        if (deathCursor > 0)
            return;
    }
    explode();
    level->onBossKilled();
    dropPrizes();
}

void Hebi::dropPrizes()
{
    // One position for all nine prizes, so the columns stay straight; ahead of the player is
    // toward -z.
    const osg::Vec3f player = world->getPlayerPosition();
    for (const PrizeColumn& column : kPrizeColumns)
        for (const float depth : kPrizeDepths)
            world->collectibles->spawn(column.genre, player + osg::Vec3f(column.x, 0.0f, -depth), column.value);
}

bool Hebi::isBoss() const
{
    return true;
}

std::string Hebi::getType()
{
    return "Hebi";
}
