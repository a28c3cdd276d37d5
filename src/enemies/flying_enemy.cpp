/*
 * Builds and runs what the flying kinds share, with a kind's differences coming in as KindValues.
 * The starting hit points are kept apart in freshHitPoints so that reset() can give them back.
 */
#include "enemies/flying_enemy.h"

#include <osg/Math>

FlyingEnemy::FlyingEnemy(Level* level, const osg::Matrixd& matrix, const KindValues& values, bool withActionNode)
    : Enemy(level, matrix), freshHitPoints(values.hitPoints)
{
    buildFlightNodes(withActionNode);
    loadModel(values.modelFile, bodyNode.get(), osg::Vec4(0.2f, 0.2f, 0.2f, 1.0f));
    addMainBox(values.halfExtents, values.boxOffset, values.boxName);
    turnSpeed = osg::PIf / 8.0f;
    speed = values.speed;
    damage = values.damage;
    scoreValue = values.scoreValue;
}

void FlyingEnemy::reset()
{
    setupMaterials();
    resetFlight(freshHitPoints);
    resetGuns();
}

void FlyingEnemy::update(float dt)
{
    if (!shouldAppear())
        return;
    runBehaviours(dt);
    updateGuns(dt);
    // An enemy still arriving is not tested for having passed.
    checkPassedAndUpdateBody(dt, state == kEnemyAttacking || state == kEnemyLeaving);
}
