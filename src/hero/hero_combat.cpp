// The ship's weapons, hits, pickups and passages.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "app/input.h"
#include "hero/hero.h"
#include "hero/hud/hud.h"
#include "hero/lockon/missile_launcher.h"
#include "hero/weapons/laser_bill_gun.h"
#include "world/collision/collision_box.h"
#include "world/score.h"
#include "world/stars/collectible.h"
#include "world/stars/collectible_pool.h"
#include "world/world.h"

namespace hero {
namespace {

// A chain of more passages than this, then this long without one, earns the praise.
constexpr int kChainLength = 2;
constexpr float kChainQuiet = 0.5f;
// Passage points reach the score this long after the last passage of a burst.
constexpr float kFlushDelay = 0.1f;
// Every survived hit beyond this many since the last laser change costs a laser step.
constexpr int kHitsPerLaserLoss = 2;
constexpr int kLaserStep = 7;
constexpr int kLaserMinPower = 10;
constexpr int kLaserMaxPower = 30;
constexpr int kFullShield = 100;
// A shield star at full shield pays points instead.
constexpr int kFullShieldPoints = 1000;
// The shake swings the ship toward this rotation (35, 25 and 25 degrees) and back.
constexpr double kShakeYaw = 0.6108652353286743;
constexpr double kShakePitchRoll = 0.4363323152065277;
constexpr int kShakeLobes = 4;
constexpr int kCameraBobLobes = 9;
constexpr float kCameraBob = 5.0f;
// The star a passage chain earns floats this far ahead of the player.
constexpr float kChainStarAhead = 150.0f;
constexpr int kGreatMessage = 0;

}  // namespace

// With d = 1 and n = 4 a lobe lasts 250 ms and peaks at 125. At t = 0.125 the triangle is 1 and
// the decay 0.875, giving 0.875; at t = 0.375 the second lobe peaks with a decay of 0.625, giving
// -0.625.
float shakeCurve(float t, float d, int n)
{
    const float periodMs = 1000.0f * (d / static_cast<float>(n));
    const float elapsedMs = 1000.0f * t;
    // Milliseconds are counted in an int: a damaged tuning record's slow time beyond that, or
    // not a number at all, shakes nothing.
    const float kMaxMs = static_cast<float>(std::numeric_limits<int>::max());
    // Written as a negated test because comparisons with NaN are false, so NaN also ends here,
    // before the casts to int.
    if (!(std::fabs(periodMs) < kMaxMs && std::fabs(elapsedMs) < kMaxMs))
        return 0.0f;
    const int period = static_cast<int>(periodMs);
    const int half = period / 2;
    // Also catches d = 0 before the division by d below.
    if (half == 0)
        return 0.0f;
    const float decay = (d - t) / d;
    const int elapsed = static_cast<int>(elapsedMs);
    // Twice the period can exceed an int, hence the 64-bit product.
    const bool negative = elapsed % (2 * std::int64_t{period}) > period;
    const int r = elapsed % period;
    // Uses 2 * half and not period, so an odd period still comes down to exactly 0 on its last
    // millisecond.
    const int triangle = r <= half ? r : 2 * half - r;
    const float value = static_cast<float>(triangle) / static_cast<float>(half) * decay;
    return negative ? -value : value;
}

bool Hero::takesContacts() const
{
    // A normal or dashing ship takes contacts. hit makes no such check itself, so it has to be
    // asked beforehand.
    return state != kHit && state != kOver && state != kDying && state != kFading;
}

void Hero::handleWeapons(float)
{
    // The emitter is asked only while the command is on, and a shot is counted and heard only when
    // it answers that one left.
    if (Input::instance()->commands[CMD_LASER] != 0.0f && laserGun->getEmitter()->emit(nullptr)) {
        ++world->score->shots;
        laserSound.play();
    }
    if (Input::instance()->commands[CMD_MISSILE] != 0.0f) {
        crosshairNear->setNodeMask(1);
        crosshairFar->setNodeMask(1);
        launcher->lockHeld_ = true;
        // Only an idle launcher starts locking; any other state is left to run its course while
        // the key is held.
        if (launcher->state_ == MissileLauncher::kIdle)
            launcher->state_ = MissileLauncher::kLocking;
        return;
    }
    // Called before the held flag and the locking state are cleared, so release still sees both as
    // the key left them.
    launcher->release();
    launcher->lockHeld_ = false;
    if (launcher->state_ == MissileLauncher::kLocking)
        launcher->state_ = MissileLauncher::kIdle;
    crosshairNear->setNodeMask(0);
    crosshairFar->setNodeMask(0);
}

void Hero::updateCrosshairColours()
{
    const bool red = launcher->locksAvailable_ < 1;
    // Switches the colour only when it changes, not on each frame.
    if (crosshairNear->isRed() != red)
        crosshairNear->setRed(red);
    // Copies the near crosshair's mask, so the far one also stays hidden while the missile command
    // is off.
    crosshairFar->setNodeMask(red ? 0 : crosshairNear->getNodeMask());
}

void Hero::hit(osg::Vec3f from, std::string, int damage)
{
    hitTimer = properties.hitTime;
    slowTimer = properties.slowTime;
    shakeTimer = properties.shakeTime;
    const osg::Vec3d& at = root->getPosition();
    // Away from what hit; from level with the ship, toward +.
    knockBack.x() = from.x() > at.x() ? -properties.knockBackX : properties.knockBackX;
    knockBack.y() = from.y() > at.y() ? -properties.knockBackY : properties.knockBackY;

    shield -= damage;
    // A shield of exactly 0 is death: 30 left and 30 damage ends the game, 29 damage leaves 1.
    if (shield > 0) {
        // The counter goes 1, 2, 3, and the third survived hit takes the laser step and starts the
        // count again.
        if (++hitsTaken > kHitsPerLaserLoss) {
            changeLaserPower(false);
            hitsTaken = 0;
        }
        setState(kHit);
        hitSound.play();
    } else {
        shield = 0;
        setState(kDying);
        deathSound.play();
    }
    // Passage points not yet paid are lost.
    passageChain = 0;
    passedBoxes.clear();
    quietTime = 0.0f;
    pendingPassages = 0;
    pendingPoints = 0;
}

// From 10 the power climbs 17, 24, 30, the last step cut from 31; from 30 it falls 23, 16, 10, cut
// from 9. Either way takes three steps, which keeps the look level in line with the power. At a
// limit nothing changes, and neither message nor level is touched.
void Hero::changeLaserPower(bool up)
{
    const int power = laserGun->power_;
    const int changed =
        std::clamp(up ? power + kLaserStep : power - kLaserStep, kLaserMinPower, kLaserMaxPower);
    if (changed == power)
        return;
    laserGun->power_ = changed;
    // The leading :: picks the world's display class; plain Hud would mean hero::Hud in this
    // namespace.
    world->hud->addBonusMessage(::Hud::kLaserBonus, up ? kLaserStep : -kLaserStep);
    laserGun->setLevel(laserGun->getLevel() + (up ? 1 : -1));
}

void Hero::upgradeLaser()
{
    // Cleared even when the power is already at its top, so a laser star then still buys two hits
    // without loss.
    hitsTaken = 0;
    changeLaserPower(true);
}

void Hero::pickUp(int genre, int value)
{
    switch (genre) {
    case Collectible::kScore:
        world->score->points += value;
        world->hud->addBonusMessage(::Hud::kScoreBonus, value);
        break;
    case Collectible::kLaser:
        upgradeLaser();
        break;
    case Collectible::kMissile:
        launcher->addLockCapacity(value);
        world->hud->addBonusMessage(::Hud::kMissileBonus, value);
        break;
    case Collectible::kShield:
        if (shield == kFullShield) {
            world->score->points += kFullShieldPoints;
            world->hud->addBonusMessage(::Hud::kScoreBonus, kFullShieldPoints);
        } else {
            // Capped, so 90 plus 20 gives 100; the test for a full shield above relies on this
            // exact top value.
            shield = std::min(shield + value, kFullShield);
            world->hud->addBonusMessage(::Hud::kShieldBonus, value);
        }
        break;
    default:
        break;
    }
}

// Counts each box once until the list is cleared, and only collects: rewardPassages pays later.
// Both clocks restart with each new box, so a quick run of passages is paid as one burst.
void Hero::passObstacle(CollisionBox* box, int points)
{
    if (std::find(passedBoxes.begin(), passedBoxes.end(), box) != passedBoxes.end())
        return;
    passedBoxes.push_back(box);
    box->activate(false);
    quietTime = 0.0f;
    flushTime = 0.0f;
    ++passageChain;
    ++pendingPassages;
    pendingPoints += points;
}

void Hero::clearPassages()
{
    passedBoxes.clear();
}

void Hero::rewardPassages(float dt)
{
    quietTime += dt;
    if (passageChain > kChainLength && quietTime > kChainQuiet) {
        world->hud->showMessage(kGreatMessage);
        world->collectibles->spawnRandom(world->getPlayerPosition() - osg::Vec3f(0.0f, 0.0f, kChainStarAhead));
        passageChain = 0;
        clearPassages();
    }
    flushTime += dt;
    if (pendingPassages > 0 && flushTime > kFlushDelay) {
        world->score->points += pendingPoints;
        world->score->addKills(pendingPassages);
        flushTime = 0.0f;
        passSound.play();
        pendingPassages = 0;
        pendingPoints = 0;
    }
}

void Hero::updateHitShake(float dt)
{
    hitTimer -= dt;
    slowTimer -= dt;
    shakeTimer -= dt;
    if (hitTimer < 0.0f)
        knockBack.set(0.0f, 0.0f);
    // The slow time ends the hit state; the attitude goes back to neutral first, as the shake is
    // no longer updated afterwards.
    if (slowTimer <= 0.0f) {
        mainNode->setAttitude(osg::Quat());
        setState(kNormal);
        return;
    }
    // Runs from 0 up to the slow time, never reaching it here, so the decay in shakeCurve stays
    // positive.
    const float sinceHit = properties.slowTime - slowTimer;
    const osg::Quat swing = osg::Quat(kShakeYaw, osg::Vec3d(0, 1, 0)) *
                            osg::Quat(kShakePitchRoll, osg::Vec3d(1, 0, 0)) *
                            osg::Quat(kShakePitchRoll, osg::Vec3d(0, 0, 1));
    osg::Quat shaken;
    // A negative curve value carries the slerp past the neutral end, which swings the ship the
    // opposite way.
    shaken.slerp(shakeCurve(sinceHit, properties.slowTime, kShakeLobes), osg::Quat(), swing);
    mainNode->setAttitude(shaken);
    // The camera bobs over the same span in nine shorter lobes, at most 5 units up or down.
    cameraNode->setPosition(
        osg::Vec3d(0.0, kCameraBob * shakeCurve(sinceHit, properties.slowTime, kCameraBobLobes), 0.0));
}

}  // namespace hero
