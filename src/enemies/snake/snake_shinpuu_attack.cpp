/*
 * Keeps a weaving snake head homing on its target, turning heading and pitch base before moveHead
 * uses them.
 */
#include "enemies/snake/snake_shinpuu_attack.h"

#include "enemies/behaviours/shinpuu_attack.h"
#include "enemies/snake/snake_base.h"
#include "enemies/steering.h"

void SnakeShinpuuAttack::start(Enemy*, osg::Node* targetNode)
{
    target = targetNode;
}

bool SnakeShinpuuAttack::isDone()
{
    return false;
}

void SnakeShinpuuAttack::update(Enemy* enemy, float dt)
{
    auto* snake = dynamic_cast<SnakeBase*>(enemy);
    if (!snake)
        return;
    osg::Vec3f direction;
    bool steer = false;
    // Without a direction the head does not move this frame; with steer false it flies on as it
    // points.
    if (!homingDirection(snake, target, kAimBehind, direction, steer))
        return;
    if (steer) {
        steerTowards(snake, direction, dt, 1.0f);
        steerSnakePitch(snake, direction, dt);
    }
    snake->moveHead(dt);
}
