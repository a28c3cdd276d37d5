/*
 * Turns the boss's emitters on and waits on a clock scaled by the speed factor: at factor 2 the
 * default duration of 2 passes in one second.
 */
#include "enemies/bosses/idle_attack.h"

#include "enemies/bosses/doppel.h"

void IdleAttack::start(Enemy* enemy, osg::Node*)
{
    time = 0.0f;
    Doppel::of(enemy)->switchEmitters(true);
}

void IdleAttack::update(Enemy* enemy, float dt)
{
    time += enemy->getSpeedFactor() * dt;
}

bool IdleAttack::isDone()
{
    return time > duration;
}
