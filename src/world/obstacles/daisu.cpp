/*
 * Moves two blocks round the four corners of a rectangle in step: they wait, then slide and turn
 * over to the next corner, and wait again. move() runs this cycle on one clock, stateTime_, and
 * startRoll() gives a block a position tween and an attitude tween that move() then advances.
 * update() puts the collision boxes on the blocks after the move, so that boxes and picture agree
 * within the frame.
 */
#include "world/obstacles/daisu.h"

#include <osg/Math>

#include "world/collision/collision_box.h"
#include "world/level.h"
#include "world/world.h"

namespace {

const osg::Vec3f kHalfExtents(19.3805f, 9.2215f, 2.0f);
// A roll takes both blocks one corner on, so a start two corners apart keeps them opposite: 0 and
// 2, then 1 and 3, then 2 and 0.
const int kStartCorners[Daisu::kBlocks] = {0, 2};

// The half turn that rolls a block away from corner c toward the next one.
osg::Quat rollFrom(int corner)
{
    // The axis lies across the way to go: y for the moves along x (from corners 0 and 2), x for
    // the moves along y.
    switch (corner) {
    case 0:
        return osg::Quat(osg::PI, osg::Vec3d(0.0, 1.0, 0.0));
    case 1:
        return osg::Quat(osg::PI, osg::Vec3d(1.0, 0.0, 0.0));
    case 2:
        return osg::Quat(-osg::PI, osg::Vec3d(0.0, 1.0, 0.0));
    default:
        return osg::Quat(-osg::PI, osg::Vec3d(1.0, 0.0, 0.0));
    }
}

}  // namespace

Daisu::Daisu(Level* level, const osg::Matrixd& matrix)
    : Obstacle(level, matrix),
      corners_{osg::Vec3f(-kHalfExtents.x(), kHalfExtents.y(), 0.0f), osg::Vec3f(kHalfExtents.x(), kHalfExtents.y(), 0.0f),
               osg::Vec3f(kHalfExtents.x(), -kHalfExtents.y(), 0.0f), osg::Vec3f(-kHalfExtents.x(), -kHalfExtents.y(), 0.0f)},
      corner_{kStartCorners[0], kStartCorners[1]}
{
    getOrCreateStateSet()->setMode(GL_NORMALIZE, osg::StateAttribute::ON);
    for (int i = 0; i < kBlocks; ++i) {
        blocks_[i] = new osg::PositionAttitudeTransform;
        loadModel("data/a.osga/tobira_test.ive", blocks_[i].get(), osg::Vec4(0.0f, 0.0f, 0.0f, 1.0f));
        addChild(blocks_[i]);
        blocks_[i]->setPosition(osg::Vec3d(corners_[corner_[i]]));
        blockBoxes_[i] = addObstacleBox(kHalfExtents, osg::Vec3f(), kWallGroup, kShipAndShots);
    }
    movable_ = true;
    damage = 15;
}

osg::Node* Daisu::getBodyNode()
{
    return this;
}

Obj* Daisu::clone()
{
    return new Daisu(level_, getMatrix());
}

void Daisu::reset()
{
    // stateTime_ carries on: the first wait after a reset counts the time already spent.
    state_ = kWaiting;
    for (int i = 0; i < kBlocks; ++i) {
        corner_[i] = kStartCorners[i];
        blocks_[i]->setPosition(osg::Vec3d(corners_[corner_[i]]));
        blocks_[i]->setAttitude(osg::Quat());
    }
    // enterPlay() would place the boxes from the obstacle's own transform; here a box has to
    // follow its own block, hence placeBoxes().
    setVisible(true);
    enableBoxes();
    placeBoxes();
}

void Daisu::restore()
{
    restoreAtRest();
}

void Daisu::update(float dt)
{
    if (movable_)
        move(dt);
    placeBoxes();
}

std::string Daisu::getType()
{
    return "Daisu";
}

void Daisu::move(float dt)
{
    // The wait between rolls and the roll itself.
    const float seconds = 2.0f / level_->getWorld()->getDifficulty();
    // At difficulty 2 the wait and the roll take 1 second each, at difficulty 4 half a second.
    stateTime_ += dt;
    if (state_ == kWaiting) {
        if (stateTime_ > seconds)
            startRoll(seconds);
        return;
    }
    for (int i = 0; i < kBlocks; ++i) {
        positionTweens_[i].update(dt);
        attitudeTweens_[i].update(dt);
        blocks_[i]->setPosition(osg::Vec3d(positionTweens_[i].current));
        blocks_[i]->setAttitude(attitudeTweens_[i].current);
    }
    // The tweens start together with one duration, so the first speaks for all. setState() also
    // zeroes the clock, which gives the next wait its full length.
    if (positionTweens_[0].finished)
        setState(kWaiting);
}

void Daisu::startRoll(float seconds)
{
    // The clock runs on from the wait.
    state_ = kRolling;
    for (int i = 0; i < kBlocks; ++i) {
        const osg::Quat attitude = blocks_[i]->getAttitude();
        // OSG applies the left factor first, so the half turn is made about the obstacle's axes
        // and not about the block's already turned ones.
        const osg::Quat target = attitude * rollFrom(corner_[i]);
        // Advanced only after rollFrom() has used the old corner; from corner 3 it wraps to 0.
        corner_[i] = (corner_[i] + 1) % static_cast<int>(corners_.size());
        positionTweens_[i].start(osg::Vec3f(blocks_[i]->getPosition()), corners_[corner_[i]], seconds,
                                 Interpolator<osg::Vec3f>::kSmooth);
        attitudeTweens_[i].start(attitude, target, seconds, Interpolator<osg::Quat>::kSmooth);
    }
}

void Daisu::placeBoxes()
{
    for (int i = 0; i < kBlocks; ++i)
        blockBoxes_[i]->updateTransform(blocks_[i].get());
}
