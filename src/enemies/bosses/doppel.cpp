/*
 * Runs the boss as a state machine around coreIndex, the core that is open or opens next.
 * Destroying that core advances the index and starts the reset attack, the cannon follows, and
 * only when the cannon is done does the next core open. An attack just reports that it is done;
 * nextAttack picks its successor. The end comes in two steps, startDying and die, with the beam's
 * fade between them.
 */
#include "enemies/bosses/doppel.h"

#include <osg/Math>

#include "app/random.h"
#include "enemies/behaviours/anim_coming.h"
#include "enemies/bosses/beam.h"
#include "enemies/bosses/canon_attack.h"
#include "enemies/bosses/doppel_core.h"
#include "enemies/bosses/doppel_roll_attack.h"
#include "enemies/bosses/idle_attack.h"
#include "enemies/bosses/move_attack.h"
#include "enemies/bosses/reset_attack.h"
#include "hero/weapons/doppel_laser.h"
#include "hero/weapons/mini_missile_launcher.h"
#include "world/effects/flash_pool.h"
#include "world/level.h"
#include "world/stars/collectible.h"
#include "world/stars/collectible_pool.h"
#include "world/world.h"

namespace {

// Values up to this one roll, those above it move; for a 15-bit number, 0 to 32767, that leaves
// 16384 values on each side.
constexpr int kRandomMiddle = 16383;
constexpr int kLaserPool = 50;
constexpr float kWobbleDegrees = 2.0f;

// One of the two lasers, on the side of x, its shots turned by degrees about y from straight
// back toward the player.
ProjectileSystem* sideLaser(World* world, osg::Node* follow, float x, double degrees)
{
    auto* gun = new DoppelLaser(world, follow, kLaserPool);
    gun->power_ = 5;
    Emitter* emitter = gun->getEmitter();
    emitter->manual_ = false;
    emitter->formation_ = Emitter::horizontalLine;
    emitter->formationCount_ = 4;
    emitter->counter_.rate_ = 5.0f;
    emitter->getPlacer()->offset_ = osg::Vec3f(x, -0.6f, -35.0f);
    Shooter* shooter = emitter->getShooter();
    // Turning (0, 0, -1) by d degrees about y gives (-sin d, 0, -cos d). The gun at x 19 with 185
    // degrees gets about (0.09, 0, 1) and the one at x -19 with 175 gets (-0.09, 0, 1), so the two
    // lines of shots spread apart as they near the player.
    shooter->direction_ =
        osg::Quat(osg::DegreesToRadians(degrees), osg::Vec3d(0.0, 1.0, 0.0)) * osg::Vec3f(0.0f, 0.0f, -1.0f);
    shooter->speed_ = 200.0f;
    return gun;
}

// A line of stars of one genre, leading away from the player.
struct PrizeLine {
    int genre;
    float x;
    int value;
};

const PrizeLine kPrizes[] = {
    {Collectible::kScore, -10.0f, 10000},
    {Collectible::kShield, 0.0f, 20},
    {Collectible::kLaser, 10.0f, 0},
};
constexpr int kStarsPerLine = 3;
constexpr float kPrizeAhead = 400.0f;
constexpr float kPrizeSpacing = 50.0f;

}  // namespace

Doppel::Doppel(Level* level, osg::Matrixd matrix) : Enemy(level, matrix)
{
    buildFlightNodes(true);
    // The body node's reference to its child keeps the beam alive; the raw pointer is only a way
    // to reach it.
    beam = new Beam(level);
    bodyNode->addChild(beam);
    setComingBehavior(new AnimComing("property/fish.action", "gotop"));
    rollAttack = std::make_unique<DoppelRollAttack>();
    idleAttack = std::make_unique<IdleAttack>();
    moveAttack = std::make_unique<MoveAttack>();
    canonAttack = std::make_unique<CanonAttack>();
    resetAttack = std::make_unique<ResetAttack>();
    turnSpeed = osg::PIf / 8.0f;
    speed = 30.0f;
    attackBehavior = idleAttack.get();
    damage = 20;
    scoreValue = 5000;
    missileLauncher = new MiniMissileLauncher(world, pitchNode.get());
    missileLauncher->power_ = 25;
    laserGun = sideLaser(world, bodyNode.get(), 19.0f, 185.0);
    laserGun2 = sideLaser(world, bodyNode.get(), -19.0f, 175.0);
    wobblePeriod = 1.6f;
    for (int index = 0; index < DoppelCore::kCoreCount; ++index) {
        osg::ref_ptr<DoppelCore> core = new DoppelCore(level, index);
        bodyNode->addChild(core);
        cores.push_back(core);
    }
}

Doppel::~Doppel()
{
    // Owned by the unique pointers, not by the enemy.
    attackBehavior = nullptr;
}

Obj* Doppel::clone()
{
    // Only the level and the matrix carry over: the copy starts with five new cores, its own beam
    // and the idle attack, whatever state this boss is in.
    return new Doppel(level, getMatrix());
}

void Doppel::reset()
{
    restFlightNodes();
    hitPoints = kHitPoints;
    restartWobble();
    state = kEnemyWaiting;
    pendingDamage = 0;
    aimedAt = false;
    detach();
    // The cores and the beam hide with the boss.
    setVisible(false);
    resetGuns();
    // The second laser is a member of this class, so it is handled by name wherever the guns are
    // reset, switched or updated.
    laserGun2->reset();
    switchEmitters(false);
    for (const osg::ref_ptr<DoppelCore>& core : cores)
        core->reset();
    // Core 0 opens as the boss comes.
    coreIndex = 0;
    attackBehavior = idleAttack.get();
    beam->reset();
}

void Doppel::update(float dt)
{
    // Ahead of the early return, so the beam advances even in frames where the boss does not act
    // yet.
    beam->update(dt);
    if (!shouldAppear())
        return;
    switch (state) {
    case kEnemyWaiting:
        runBehaviours(dt);
        // Only now does the core stand where the boss shows.
        openCore();
        break;
    case kEnemyAttacking:
        attackBehavior->update(this, dt);
        if (attackBehavior->isDone())
            nextAttack();
        break;
    case kEnemyDying:
        // The beam is updated first: the boss explodes in the frame its fade ends.
        if (beam->getState() == kEnemyExploded)
            die();
        break;
    default:
        runBehaviours(dt);
        break;
    }
    laserGun->update(dt);
    laserGun2->update(dt);
    missileLauncher->update(dt);
    if (state == kEnemyComing || state == kEnemyAttacking || state == kEnemyLeaving)
        checkPassed();
    if (state == kEnemyDying || state == kEnemyExploded || state == kEnemyPassed)
        return;
    for (const osg::ref_ptr<DoppelCore>& core : cores)
        core->update(dt);
    // Must come before the test of the open core. When the fifth core goes both are true, and the
    // boss has to die rather than start another reset and cannon run.
    if (allCoresDead()) {
        startDying();
        return;
    }
    // Also during the arrival: it is abandoned at once.
    if (openCoreDestroyed()) {
        // Advancing the index makes openCoreDestroyed false again, so one destroyed core starts
        // one reset attack. With core 0 gone the index is 1, and core 1 stays closed through the
        // reset and the cannon.
        setState(kEnemyAttacking);
        startAttack(resetAttack.get());
        ++coreIndex;
    }
    wobble(dt, kWobbleDegrees);
}

bool Doppel::isBoss() const
{
    return true;
}

std::string Doppel::getType()
{
    return "Doppel";
}

void Doppel::removeFromScene()
{
    Enemy::removeFromScene();
    laserGun2->reset();
    for (const osg::ref_ptr<DoppelCore>& core : cores)
        core->removeFromScene();
    beam->removeFromScene();
}

void Doppel::checkPassed()
{
    Enemy::checkPassed();
    if (state != kEnemyPassed)
        return;
    switchEmitters(false);
    for (const osg::ref_ptr<DoppelCore>& core : cores)
        core->disableBoxes();
    beam->disableBoxes();
}

bool Doppel::shouldAppear()
{
    return appearsWithin(kLeadSeconds);
}

void Doppel::switchEmitters(bool on)
{
    laserGun->getEmitter()->enabled_ = on;
    laserGun2->getEmitter()->enabled_ = on;
    missileLauncher->getEmitter()->enabled_ = on;
}

// Idle leads to a move or a roll, reset to the cannon, and the cannon to a move or a roll with the
// next core open. Move and roll both lead to move, so after at most one roll the boss goes on
// moving until the open core is destroyed.
void Doppel::nextAttack()
{
    if (attackBehavior == idleAttack.get()) {
        startAttack(moveOrRoll());
    } else if (attackBehavior == resetAttack.get()) {
        startAttack(canonAttack.get());
    } else if (attackBehavior == canonAttack.get()) {
        startAttack(moveOrRoll());
        openCore();
    } else {
        startAttack(moveAttack.get());
    }
}

AttackBehavior* Doppel::moveOrRoll() const
{
    if (random15() > kRandomMiddle)
        return moveAttack.get();
    return rollAttack.get();
}

void Doppel::startAttack(AttackBehavior* attack)
{
    attackBehavior = attack;
    attackBehavior->start(this, shipNode());
}

void Doppel::openCore()
{
    if (coreIndex < cores.size())
        cores[coreIndex]->open();
}

bool Doppel::openCoreDestroyed() const
{
    return coreIndex < cores.size() && cores[coreIndex]->getState() == kEnemyExploded;
}

bool Doppel::allCoresDead() const
{
    for (const osg::ref_ptr<DoppelCore>& core : cores)
        if (core->getState() != kEnemyExploded)
            return false;
    return true;
}

// The new state also ends the checks on the cores: from the next frame update returns before them,
// so the flashes and the beam's fade are started once.
void Doppel::startDying()
{
    setState(kEnemyDying);
    switchEmitters(false);
    world->flashes->triggerSeries(osg::Vec3f(positionNode->getPosition()), 8, 60.0f, 20.0f);
    hitPoints = 0;
    beam->explode();
}

void Doppel::die()
{
    explode();
    level->onBossKilled();
    // Read once, so that all nine stars line up on the same point.
    const osg::Vec3f player = world->getPlayerPosition();
    for (const PrizeLine& line : kPrizes)
        for (int i = 0; i < kStarsPerLine; ++i) {
            // Ahead is toward -z: the three stars of a line stand 400, 450 and 500 in front of the
            // player.
            const float ahead = kPrizeAhead + kPrizeSpacing * static_cast<float>(i);
            world->collectibles->spawn(line.genre, player + osg::Vec3f(line.x, 0.0f, -ahead), line.value);
        }
}
