/*
 * Fires once and then waits on the same clock, which is not reset: at factor 1 the shot comes
 * after 0.8 s and the end after 1.6 s.
 */
#include "enemies/behaviours/laser_attack.h"

#include "enemies/enemy.h"

void LaserAttack::update(Enemy* enemy, float dt)
{
    time += dt;
    const float factor = enemy->getSpeedFactor();
    if (phase == kWaiting && fireDelay / factor < time) {
        enemy->fireLaser();
        phase = kFired;
        return;
    }
    if (phase == kFired && (fireDelay + endDelay) / factor < time)
        phase = kDone;
}
