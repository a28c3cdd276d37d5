/*
 * Flies the snake's head from side to side through a list of waypoints and starts a missile volley
 * on the way. Each update() steers first, then tests whether the waypoint was reached, then
 * whether to fire, so a waypoint reached in this frame is already replaced when checkFire() looks
 * at it. The fired flag links the last two steps: checkFire() sets it and nextWaypoint() clears
 * it.
 */
#include "enemies/bosses/hebi_missile_attack.h"

#include "enemies/bosses/hebi.h"
#include "enemies/snake/snake_base.h"
#include "enemies/steering.h"
#include "world/collision/world_matrix.h"

namespace {

bool inScene(Enemy* enemy)
{
    osg::Matrix matrix;
    return visibleWorldMatrix(enemy, matrix);
}

}  // namespace

HebiMissileAttack::HebiMissileAttack()
{
    HebiMissileAttack::buildWaypoints();
}

void HebiMissileAttack::buildWaypoints()
{
    waypoints = {{-50.0f, 0.0f, -250.0f}, {50.0f, 0.0f, -200.0f}, {-50.0f, 0.0f, -150.0f}, {50.0f, 0.0f, -100.0f}};
}

void HebiMissileAttack::start(Enemy*, osg::Node* targetNode)
{
    target = targetNode;
    waypointIndex = 0;
    waypoint = waypoints.empty() ? osg::Vec3f() : waypoints.front();
    fired = false;
    finished = false;
}

bool HebiMissileAttack::isDone()
{
    return finished;
}

void HebiMissileAttack::fly(SnakeBase* snake, float dt, float factor)
{
    osg::Vec3f direction = waypoint - snake->getPosition();
    // The head never steers toward smaller z: a waypoint it has already passed in depth pulls it
    // sideways only.
    if (direction.z() < 0.0f)
        direction.z() = 0.0f;
    direction.normalize();
    steerTowards(snake, direction, dt, factor);
    snake->pitchBase = osg::Quat();
    snake->moveHead(dt);
}

void HebiMissileAttack::update(Enemy* enemy, float dt)
{
    auto* snake = dynamic_cast<SnakeBase*>(enemy);
    if (!snake)
        return;
    fly(snake, dt, 1.0f);
    nextWaypoint(enemy, dt);
    checkFire(enemy, dt);
}

void HebiMissileAttack::nextWaypoint(Enemy* enemy, float)
{
    if (waypoints.empty() || !inScene(enemy))
        return;
    const float x = enemy->getPosition().x();
    // Only x decides: with a waypoint at x 50 the head must get beyond 50, whatever its depth. A
    // waypoint at x 0 would never count as reached.
    const bool reached = (waypoint.x() > 0.0f && x > waypoint.x()) || (waypoint.x() < 0.0f && x < waypoint.x());
    if (!reached)
        return;
    const int last = static_cast<int>(waypoints.size()) - 1;
    if (++waypointIndex > last) {
        // The index stays on the last waypoint, so the lookup below keeps within the list and the
        // head goes on steering there after isDone() turns true.
        waypointIndex = last;
        finished = true;
    }
    waypoint = waypoints[waypointIndex];
    fired = false;
}

void HebiMissileAttack::checkFire(Enemy* enemy, float)
{
    // The waypoint at z -100 matches kNoVolleyZ, so a run of these four starts at most three
    // volleys.
    if (fired || waypoint.z() == kNoVolleyZ || !inScene(enemy))
        return;
    const float x = enemy->getPosition().x();
    if (!((waypoint.x() > 0.0f && x > kVolleySwing) || (waypoint.x() < 0.0f && x < -kVolleySwing)))
        return;
    fired = true;
    if (auto* hebi = dynamic_cast<Hebi*>(enemy))
        hebi->startMissileVolley(x <= 0.0f);
}
