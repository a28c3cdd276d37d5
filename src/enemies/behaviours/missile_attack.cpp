/*
 * Opens the launcher, then closes it on the same running clock: at factor 1 it opens after 0.8 s
 * and closes after 2.8 s, which also ends the attack.
 */
#include "enemies/behaviours/missile_attack.h"

#include "enemies/enemy.h"

void MissileAttack::update(Enemy* enemy, float dt)
{
    time += dt;
    const float factor = enemy->getSpeedFactor();
    if (phase == kWaiting && fireDelay / factor < time) {
        enemy->openMissileLauncher(factor);
        phase = kFired;
        return;
    }
    if (phase == kFired && (fireDelay + fireDuration) / factor < time) {
        enemy->closeMissileLauncher();
        phase = kDone;
    }
}
