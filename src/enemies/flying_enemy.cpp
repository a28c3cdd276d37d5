#include "enemies/flying_enemy.h"

#include <osg/Math>

#include "app/random.h"
#include "enemies/attack_behavior.h"
#include "enemies/coming_behavior.h"
#include "enemies/leaving_behavior.h"

FlyingEnemy::FlyingEnemy(Level* level, const osg::Matrixd& matrix, const KindValues& values, bool withActionNode)
    : Enemy(level, matrix), freshHitPoints(values.hitPoints)
{
    placementNode = new osg::PositionAttitudeTransform;
    positionNode = new osg::PositionAttitudeTransform;
    headingNode = new osg::PositionAttitudeTransform;
    pitchNode = new osg::PositionAttitudeTransform;
    bankNode = new osg::PositionAttitudeTransform;
    bodyNode = new osg::PositionAttitudeTransform;
    addChild(placementNode);
    placementNode->addChild(positionNode);
    positionNode->addChild(headingNode);
    osg::Group* abovePitch = headingNode.get();
    if (withActionNode) {
        actionNode = new osg::PositionAttitudeTransform;
        headingNode->addChild(actionNode);
        abovePitch = actionNode.get();
    }
    abovePitch->addChild(pitchNode);
    pitchNode->addChild(bankNode);
    bankNode->addChild(bodyNode);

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
    placementNode->setPosition(osg::Vec3d());
    positionNode->setPosition(osg::Vec3d());
    hitPoints = freshHitPoints;
    state = kEnemyWaiting;
    pendingDamage = 0;
    aimedAt = false;
    wobbleTimer = static_cast<float>(random15() * 0.8 / kRandom15Max);
    headingNode->setAttitude(osg::Quat());
    bankNode->setAttitude(osg::Quat());
    pitchNode->setAttitude(osg::Quat());
    bodyNode->setAttitude(osg::Quat());
    if (actionNode) {
        actionNode->setAttitude(osg::Quat());
        actionNode->setPosition(osg::Vec3d());
    }
    wobbleUp = false;
    detach();
    setVisible(false);
    resetGuns();
}

void FlyingEnemy::update(float dt)
{
    if (!shouldAppear())
        return;
    switch (state) {
    case kEnemyWaiting:
        if (comingBehavior)
            comingBehavior->start(this);
        setState(kEnemyComing);
        break;
    case kEnemyComing:
        if (comingBehavior)
            comingBehavior->update(this, dt);
        if (!comingBehavior || comingBehavior->isDone()) {
            setState(kEnemyAttacking);
            if (attackBehavior)
                attackBehavior->start(this, shipNode());
        }
        break;
    case kEnemyAttacking:
        if (attackBehavior)
            attackBehavior->update(this, dt);
        if (!attackBehavior || attackBehavior->isDone()) {
            setState(kEnemyLeaving);
            if (leavingBehavior)
                leavingBehavior->start(this);
        }
        break;
    case kEnemyLeaving:
        if (leavingBehavior)
            leavingBehavior->update(this, dt);
        break;
    default:
        break;
    }
    updateGuns(dt);
    if (state == kEnemyAttacking || state == kEnemyLeaving)
        checkPassed();
    if (state == kEnemyExploded || state == kEnemyPassed)
        return;
    updateBody(dt);
}
