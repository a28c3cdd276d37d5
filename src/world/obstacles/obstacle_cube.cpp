/*
 * Builds a row of cubes with one collision box each and turns the row as a whole. buildParts
 * creates ring_, the parent of the cubes, so it has to run before reset or update touch ring_.
 * Whenever the ring's attitude changes the boxes are placed again from it, so contacts follow what
 * is drawn.
 */
#include "world/obstacles/obstacle_cube.h"

#include <algorithm>

#include <osg/Math>

#include "app/random.h"
#include "world/collision/collision_box.h"

namespace {

// Subtracted from each draw so that axis components can be negative: a draw of 0 gives -16383.
constexpr int kRandomMiddle = 16383;

}  // namespace

ObstacleCube::ObstacleCube(Level* level, const osg::Matrixd& matrix)
    : Obstacle(level, matrix), spinSpeed_(osg::PIf / 10.0f)
{
    getOrCreateStateSet()->setMode(GL_NORMALIZE, osg::StateAttribute::ON);
    num_ = 5;
    damage = 10;
    buildParts();
}

void ObstacleCube::reset()
{
    ring_->setPosition(osg::Vec3d());
    ring_->setAttitude(osg::Quat());
    enableBoxes();
    updateBoxes(ring_.get());
}

void ObstacleCube::update(float dt)
{
    osg::Quat attitude = ring_->getAttitude();
    // At the constructor's pi / 10 radians per second a full turn takes 20 seconds.
    attitude *= osg::Quat(spinSpeed_ * dt, osg::Vec3d(spinAxis_));
    ring_->setAttitude(attitude);
    updateBoxes(ring_.get());
}

std::string ObstacleCube::getType()
{
    return "ObstacleCube";
}

void ObstacleCube::buildParts()
{
    osg::ref_ptr<osg::Group> cube = new osg::Group;
    loadModel("data/a.osga/selectcube.ive", cube.get(), osg::Vec4(0.05f, 0.05f, 0.05f, 1.0f));
    ring_ = new osg::PositionAttitudeTransform;
    addChild(ring_);

    const float z = static_cast<float>(random15() - kRandomMiddle);
    const float y = static_cast<float>(random15() - kRandomMiddle);
    const float x = static_cast<float>(random15() - kRandomMiddle);
    osg::Vec3f axis(x, y, z);
    // Three equal draws give no direction: the axis stays as it was.
    if (axis.normalize() > 0.0f)
        spinAxis_ = axis;

    const int count = std::min(num_, kMaxCubes);
    for (int i = 0; i < count; ++i) {
        // With five cubes and a spacing of 5 the places are x = 0, 5, 10, 15 and 20; the first
        // sits on the spin axis.
        const osg::Vec3f place(spacing_ * static_cast<float>(i), 0.0f, 0.0f);
        osg::ref_ptr<osg::PositionAttitudeTransform> holder = new osg::PositionAttitudeTransform;
        holder->setPosition(osg::Vec3d(place));
        holder->setScale(osg::Vec3d(cubeScale_));
        holder->addChild(cube);
        ring_->addChild(holder);
        addObstacleBox(cubeScale_, place, kEnemyGroup, kShipOnly, "ObstacleCube_" + std::to_string(i));
    }
}

void ObstacleCube::clearParts()
{
    removeAllParts();
}
