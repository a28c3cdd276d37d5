/*
 * Turns a rotor of three blades about its z axis and keeps the blades' boxes on it. The model
 * hangs under movingNode_, move() turns that node alone, and update() then places the boxes from
 * it, also while the rotor stands still.
 */
#include "world/obstacles/fuusha.h"

#include <osg/Math>

#include "world/collision/collision_box.h"

namespace {

// In radians per second: a step of 0.1 seconds turns the rotor by 4.5 degrees.
const float kTurnSpeed = osg::PIf / 4.0f;

}  // namespace

Fuusha::Fuusha(Level* level, const osg::Matrixd& matrix) : Obstacle(level, matrix)
{
    damage = 5;
    getOrCreateStateSet()->setMode(GL_NORMALIZE, osg::StateAttribute::ON);
    addMovingPart();
    loadModel("data/fuusha2.osg", movingNode_.get(), osg::Vec4(0.6f, 0.6f, 0.6f, 1.0f));
    // Three blades 18 long from the hub, 120 degrees apart, the first along -x.
    const osg::Vec3f blade(9.0f, 1.0f, 1.0f);
    addObstacleBox(blade, osg::Vec3f(-9.0f, 0.0f, 0.0f), kWallGroup, kShipAndShots, "fuusha_main");
    // The centre lies 9 units from the hub at 60 degrees: 9 cos 60 = 4.5, 9 sin 60 = 7.794. The
    // rotation must be the same angle, or the box would leave the blade.
    addObstacleBox(blade, osg::Vec3f(4.5f, 7.794229f, 0.0f), kWallGroup, kShipAndShots)->rotation =
        osg::Quat(osg::PI / 3.0, osg::Vec3d(0.0, 0.0, 1.0));
    addObstacleBox(blade, osg::Vec3f(4.5f, -7.794229f, 0.0f), kWallGroup, kShipAndShots)->rotation =
        osg::Quat(-osg::PI / 3.0, osg::Vec3d(0.0, 0.0, 1.0));
    movable_ = true;
}

osg::Node* Fuusha::getBodyNode()
{
    return this;
}

Obj* Fuusha::clone()
{
    return new Fuusha(level_, getMatrix());
}

void Fuusha::reset()
{
    state_ = 0;
    // The rotor keeps its turn.
    centreMovingPart();
    enterPlay();
}

void Fuusha::restore()
{
    restoreAtRest();
}

void Fuusha::update(float dt)
{
    if (movable_)
        move(dt);
    updateBoxes(movingNode_.get());
}

std::string Fuusha::getType()
{
    return "Fuusha";
}

void Fuusha::move(float dt)
{
    osg::Quat attitude = movingNode_->getAttitude();
    attitude *= osg::Quat(dt * kTurnSpeed, osg::Vec3d(0.0, 0.0, 1.0));
    movingNode_->setAttitude(attitude);
}
