/*
 * Builds an enemy that stays in place and turns about a random axis. reset puts it in play with
 * its boxes on, and update then checks for passing, fades the hit flash, spins and refreshes the
 * boxes. Once exploded or passed, update does nothing until the next reset.
 */
#include "enemies/kinds/mine.h"

#include <osg/Math>

#include "app/random.h"
#include "world/collision/world_look.h"

namespace {

constexpr int kRandomMiddle = 16383;

// Numbers the boxes of every Mine of the run.
int boxCounter = 0;

}  // namespace

// A full turn takes ten seconds, or 36 degrees a second.
Mine::Mine(Level* level, osg::Matrixd matrix) : Enemy(level, matrix), spinSpeed(2.0f * osg::PIf / 10.0f)
{
    positionNode = new osg::PositionAttitudeTransform;
    bodyNode = new osg::PositionAttitudeTransform;
    addChild(positionNode);
    positionNode->addChild(bodyNode);
    loadModel("data/a.osga/mine3.ive", bodyNode.get(), osg::Vec4(0.2f, 0.2f, 0.2f, 1.0f));
    addMainBox(osg::Vec3f(3.0f, 3.0f, 3.0f), osg::Vec3f(), "mine_main" + std::to_string(boxCounter++));
    damage = 35;
    scoreValue = 125;
    // Centred so that components take either sign: a draw of 20000 gives 3617, one of 10000 gives
    // -6383.
    const float z = static_cast<float>(random15() - kRandomMiddle);
    const float y = static_cast<float>(random15() - kRandomMiddle);
    const float x = static_cast<float>(random15() - kRandomMiddle);
    spinAxis.set(x, y, z);
    // normalize returns the old length, which is zero if all three draws hit the middle; without a
    // fallback axis the mine would not turn.
    if (spinAxis.normalize() == 0.0f)
        spinAxis.set(0.0f, 1.0f, 0.0f);
}

Obj* Mine::clone()
{
    return new Mine(level, getMatrix());
}

void Mine::reset()
{
    // The attitude is left alone, so spinning goes on from where it stood.
    bodyNode->setPosition(osg::Vec3d());
    hitPoints = kHitPoints;
    state = kEnemyWaiting;
    pendingDamage = 0;
    wobbleUp = false;
    setVisible(true);
    enableBoxes();
    updateBoxes(bodyNode.get());
}

void Mine::update(float dt)
{
    if (state == kEnemyExploded || state == kEnemyPassed)
        return;
    // Only the mine's own nodes turn from here on: one look at it serves the passing check and
    // the boxes.
    const WorldLook mine(this);
    if (state == kEnemyWaiting)
        checkPassedFrom(mine);
    // The check just above may have changed the state in this very frame.
    if (state == kEnemyPassed)
        return;
    fadeHitFlash(dt);
    spin(dt);
    updateBoxes(mine, bodyNode.get());
}

std::string Mine::getType()
{
    return "Mine";
}

void Mine::spin(float dt)
{
    osg::Quat attitude = positionNode->getAttitude();
    attitude *= osg::Quat(spinSpeed * dt, osg::Vec3d(spinAxis));
    positionNode->setAttitude(attitude);
}
