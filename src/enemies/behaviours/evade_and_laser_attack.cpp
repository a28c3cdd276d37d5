/*
 * Steps a small state machine: a wait ends in a shot or a dodge, a dodge ends in a shot, and
 * afterShot picks the next wait. Both delays are divided by the speed factor, so a faster enemy
 * shoots sooner.
 */
#include "enemies/behaviours/evade_and_laser_attack.h"

#include "app/random.h"
#include "enemies/enemy.h"

namespace {

constexpr int kRandomMiddle = 16383;

}  // namespace

void EvadeAndLaserAttack::start(Enemy*, osg::Node*)
{
    time = 0.0f;
    phase = kFirstWait;
    shots = 0;
}

bool EvadeAndLaserAttack::isDone()
{
    return phase == kDone;
}

void EvadeAndLaserAttack::afterShot()
{
    phase = shots < kShots ? kBetweenShots : kLastWait;
    time = 0.0f;
}

void EvadeAndLaserAttack::dodge(Enemy* enemy)
{
    enemy->aimedAt = false;
    // The shot at the end of the dodge is counted here already, because update calls afterShot
    // then without counting again.
    ++shots;
    const osg::Vec3f from = enemy->getPosition();
    const float x = static_cast<float>(random15() - kRandomMiddle);
    const float y = static_cast<float>(random15() - kRandomMiddle);
    osg::Vec3f away(x, y, 0.0f);
    // Both draws in the middle leave no direction: dodge to the right.
    if (away.normalize() == 0.0f)
        away.set(1.0f, 0.0f, 0.0f);
    dodgeTween.start(from, from + away * kDodgeLength, 1.0f / enemy->getSpeedFactor(),
                     Interpolator<osg::Vec3f>::kSmooth);
    time = 0.0f;
    phase = kDodging;
}

void EvadeAndLaserAttack::update(Enemy* enemy, float dt)
{
    time += dt;
    const float factor = enemy->getSpeedFactor();
    // In the first wait a lock-on is answered at once; between shots only after half the delay. At
    // factor 1 that is 0.9 s, while an undisturbed shot comes after 1.8 s.
    const bool ready = phase == kFirstWait || (phase == kBetweenShots && shotDelay * 0.5f / factor < time);
    if (ready) {
        if (enemy->aimedAt) {
            dodge(enemy);
            // Leaving here keeps the new dodge from being advanced by this frame's dt.
            return;
        }
        if (shotDelay / factor < time) {
            enemy->fireLaser();
            ++shots;
            afterShot();
        }
    }
    if (phase == kDodging) {
        dodgeTween.update(dt);
        const osg::Vec3f& at = dodgeTween.current;
        enemy->setPosition(at.x(), at.y(), at.z());
        if (dodgeTween.finished) {
            enemy->fireLaser();
            afterShot();
        }
    }
    if (phase == kLastWait && endDelay / factor < time)
        phase = kDone;
}
