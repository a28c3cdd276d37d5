/*
 * Drags one link of a segmented enemy behind its leader like a bead on a slack string. buildLink
 * must have made the nodes before resetLink or update uses them. Each update runs follow before
 * the boxes are refreshed, and follow reads the leader's current place, so updating from the head
 * backwards carries a move down the whole chain in one frame.
 */
#include "enemies/snake/snake_small_base.h"

#include <osg/Math>

#include "app/direction.h"
#include "world/collision/world_look.h"

SnakeSmallBase::SnakeSmallBase(Enemy* leader, float spacing)
    : Enemy(leader->getWorld(), osg::Matrixd::identity()), leader(leader), spacing(spacing)
{
}

osg::Node* SnakeSmallBase::getBodyNode()
{
    return bankNode.get();
}

void SnakeSmallBase::buildLink()
{
    positionNode = new osg::PositionAttitudeTransform;
    bankNode = new osg::PositionAttitudeTransform;
    addChild(positionNode);
    positionNode->addChild(bankNode);
    turnSpeed = osg::PIf / 8.0f;
    damage = kLinkDamage;
    speed = kLinkSpeed;
    scoreValue = kLinkScore;
}

void SnakeSmallBase::resetLink(int startHitPoints)
{
    destroyed = false;
    setupMaterials();
    // Links have to be reset from the head back: with spacing 5 and the head at y 0 they hang at
    // -5, -10 and so on.
    positionNode->setPosition(leader->getPositionNode()->getPosition() - osg::Vec3d(0.0, spacing, 0.0));
    positionNode->setAttitude(osg::Quat());
    hitPoints = startHitPoints;
    state = kEnemyWaiting;
    pendingDamage = 0;
    aimedAt = false;
    restartWobble();
}

void SnakeSmallBase::restore()
{
    setVisible(true);
}

void SnakeSmallBase::update(float dt)
{
    update(dt, WorldLook(this));
}

void SnakeSmallBase::update(float dt, const WorldLook& look)
{
    follow();
    updateGuns(dt);
    if (state == kEnemyExploded || state == kEnemyPassed)
        return;
    fadeHitFlash(dt);
    updateBoxes(look, bankNode.get());
}

void SnakeSmallBase::setVisible(bool on)
{
    showBodyModels(on);
}

void SnakeSmallBase::hit(int, int damage)
{
    // A link with exactly 0 points left is not destroyed yet; only a drop below zero does that,
    // and the count is then put back to 0.
    if (takeHit(damage) && hitPoints < 0) {
        hitPoints = 0;
        destroyed = true;
    }
}

void SnakeSmallBase::follow()
{
    const osg::Vec3d ahead = leader->getPositionNode()->getPosition();
    // Both positions are taken as they stand, so the two position nodes must share one coordinate
    // frame.
    const osg::Vec3d offset = positionNode->getPosition() - ahead;
    const double length2 = offset.length2();
    bankNode->setAttitude(leader->bankNode->getAttitude());
    // Exactly on its leader a link has no direction to face: it keeps the one it had.
    if (length2 == 0.0)
        return;
    osg::Vec3d unit = offset;
    unit.normalize();
    const osg::Vec3f toLeader = -osg::Vec3f(unit);
    positionNode->setAttitude(pitchFromDirection(toLeader) * quatFromDirection(toLeader));
    // Only a stretched link is pulled in: with spacing 5, one that is 7 away moves to 5, one that
    // is 4 away stays.
    if (length2 > static_cast<double>(spacing) * spacing)
        positionNode->setPosition(ahead + unit * spacing);
}

bool SnakeSmallBase::isDestroyed()
{
    return destroyed;
}

void SnakeSmallBase::explode(bool withEffect)
{
    if (withEffect)
        Enemy::explode();
    else
        killQuietly();
}

void SnakeSmallBase::fadeHitFlash(float dt)
{
    if (!destroyed)
        fadeFlashColours(dt);
}
