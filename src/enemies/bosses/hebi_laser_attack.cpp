/*
 * Weaves the dragon through six narrow waypoints with the inherited steering and enables its laser
 * when the head's z rises above kLaserRange. nextWaypoint() clears fired, so the laser is enabled
 * again on each later leg.
 */
#include "enemies/bosses/hebi_laser_attack.h"

#include "enemies/snake/snake_base.h"

HebiLaserAttack::HebiLaserAttack()
{
    // The base constructor has already stored its own wide run by now; this call replaces it with
    // the narrow one.
    HebiLaserAttack::buildWaypoints();
}

void HebiLaserAttack::buildWaypoints()
{
    waypoints.clear();
    waypoints = {{-5.0f, 0.0f, -250.0f}, {5.0f, 0.0f, -225.0f}, {-5.0f, 0.0f, -200.0f},
                 {5.0f, 0.0f, -175.0f},  {-5.0f, 0.0f, -150.0f}, {5.0f, 0.0f, -125.0f}};
}

void HebiLaserAttack::update(Enemy* enemy, float dt)
{
    auto* snake = dynamic_cast<SnakeBase*>(enemy);
    if (!snake)
        return;
    fly(snake, dt, 1.5f);
    nextWaypoint(enemy, dt);
    checkLaser(enemy, dt);
}

void HebiLaserAttack::checkLaser(Enemy* enemy, float)
{
    if (fired || !(enemy->getPosition().z() > kLaserRange))
        return;
    fired = true;
    enemy->enableLaser();
}
