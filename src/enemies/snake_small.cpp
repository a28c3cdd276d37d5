/*
 * Builds one snake link from two nested nodes, a model and a box, and on each update drags it
 * behind its leader before the box is refreshed.
 */
#include "enemies/snake_small.h"

#include <osg/Math>

namespace {

// Numbers the boxes of every SnakeSmall of the run.
int boxCounter = 0;

}  // namespace

SnakeSmall::SnakeSmall(Enemy* leader, float spacing) : SnakeSmallBase(leader, spacing)
{
    // Inside a constructor this call reaches SnakeSmall's own createParts, even if a derived class
    // overrides it.
    createParts();
}

osg::Node* SnakeSmall::getBodyNode()
{
    return bankNode.get();
}

void SnakeSmall::createParts()
{
    positionNode = new osg::PositionAttitudeTransform;
    bankNode = new osg::PositionAttitudeTransform;
    addChild(positionNode);
    positionNode->addChild(bankNode);
    loadModel("data/a.osga/snakepart.ive", bankNode.get(), osg::Vec4(0.2f, 0.2f, 0.2f, 1.0f));
    // Off until the head's arrival makes the chain collidable.
    addMainBox(osg::Vec3f(2.0f, 2.0f, 4.0f), osg::Vec3f(), "snake_part" + std::to_string(boxCounter++));
    turnSpeed = osg::PIf / 8.0f;
    damage = 20;
    speed = 60.0f;
    scoreValue = 5;
}

void SnakeSmall::reset()
{
    destroyed = false;
    setupMaterials();
    // Links have to be reset from the head back, since each one hangs below its leader's current
    // place.
    positionNode->setPosition(leader->getPositionNode()->getPosition() - osg::Vec3d(0.0, spacing, 0.0));
    positionNode->setAttitude(osg::Quat());
    hitPoints = kHitPoints;
    state = kEnemyWaiting;
    pendingDamage = 0;
    aimedAt = false;
    restartWobble();
}

void SnakeSmall::update(float dt)
{
    // Runs even for an exploded or passed link, so the link behind it still has a leader that
    // moves.
    follow();
    if (state == kEnemyExploded || state == kEnemyPassed)
        return;
    fadeHitFlash(dt);
    updateBoxes(bankNode.get());
}

std::string SnakeSmall::getType()
{
    return "SnakeSmall";
}
