/*
 * Chases a point beyond the target by steering heading and pitch a little each frame and moving
 * along the steered forward axis. The direction is worked out anew in every update, so a moving
 * target is followed until steering stops; from then on the last rotation carries the enemy on.
 */
#include "enemies/behaviours/shinpuu_attack.h"

#include "enemies/enemy.h"
#include "enemies/steering.h"
#include "world/collision/world_matrix.h"

bool homingDirection(Enemy* enemy, osg::Node* target, float behind, osg::Vec3f& direction, bool& steer)
{
    osg::Matrix targetMatrix;
    osg::Matrix ownMatrix;
    if (!visibleWorldMatrix(target, targetMatrix) || !visibleWorldMatrix(enemy->getPositionNode(), ownMatrix))
        return false;
    const osg::Vec3f aim = osg::Vec3f(targetMatrix.getTrans()) + osg::Vec3f(0.0f, 0.0f, behind) + enemy->formationOffset;
    direction = aim - osg::Vec3f(ownMatrix.getTrans());
    // Tested before normalising, while z is still in world units: a point 150 ahead in z is
    // steered at, one 25 ahead is not.
    steer = direction.z() >= ShinpuuAttack::kSteerUntil;
    direction.normalize();
    return true;
}

void ShinpuuAttack::start(Enemy*, osg::Node* targetNode)
{
    // A plain pointer, so the node must stay alive as long as the attack runs.
    target = targetNode;
}

bool ShinpuuAttack::isDone()
{
    return false;
}

void ShinpuuAttack::update(Enemy* enemy, float dt)
{
    osg::Vec3f direction;
    bool steer = false;
    // Without both world matrices the enemy neither turns nor moves this frame.
    if (!homingDirection(enemy, target, kAimBehind, direction, steer))
        return;
    if (steer && turningOnto(direction, enemy->steerRotation)) {
        steerHeading(enemy, dt, direction);
        steerPitch(enemy, dt, direction);
    }
    const osg::Vec3d forward = enemy->steerRotation * osg::Vec3d(0.0, 0.0, -1.0);
    enemy->positionNode->setPosition(enemy->positionNode->getPosition() + forward * enemy->getSpeed() * dt);
}
