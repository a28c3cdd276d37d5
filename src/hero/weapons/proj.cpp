/*
 * Moves and switches one pooled projectile. setActive keeps the active flag, the node mask and the
 * boxes in step, and update does nothing while the flag is off. The protected helpers give derived
 * projectiles their box, their node chain and their trails.
 */
#include "hero/weapons/proj.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <osgDB/ReadFile>
#include <osgDB/Registry>

#include "world/collision/collision_box.h"
#include "world/collision/response.h"
#include "world/effects/trail.h"

Proj::Proj(Collision* manager)
{
    collision = manager;
    setNodeMask(0);
}

Proj::~Proj()
{
    // The boxes outlive the shape they point at by a moment: take them out of the world first.
    if (collision)
        disableBoxes();
}

std::string Proj::getType() const
{
    return "projectile";
}

void Proj::setActive(bool active)
{
    active_ = active;
    setNodeMask(active ? 1 : 0);
    for (CollisionBox* box : getBoxes())
        box->activate(active);
}

void Proj::setLevel(int) {}

void Proj::update(float dt)
{
    if (!active_)
        return;
    advance(dt);
    // After the move, so that the boxes stand where the projectile now is and not a step behind.
    updateBoxes(this);
}

// For one call per projectile: a second would free the shape and response that the first box still
// points at.
CollisionBox* Proj::addOwnBox(const osg::Vec3f& halfExtents, unsigned short group, unsigned short mask,
                              std::unique_ptr<Response> response)
{
    shape_ = std::make_unique<btBoxShape>(btVector3(halfExtents.x(), halfExtents.y(), halfExtents.z()));
    response_ = std::move(response);
    CollisionBox* box = addBox(shape_.get(), group, mask);
    box->response = response_.get();
    return box;
}

void Proj::advance(float dt)
{
    // direction_ is used as it is: (0, 0, 1) at speed 100 moves 2 units along z in 0.02 seconds, a
    // zero direction none.
    setPosition(getPosition() + osg::Vec3d(direction_ * (speed_ * dt)));
}

void Proj::buildBodyChain(const std::string& modelFile)
{
    rootNode_ = new osg::PositionAttitudeTransform;
    midNode_ = new osg::PositionAttitudeTransform;
    bodyNode_ = new osg::PositionAttitudeTransform;
    addChild(rootNode_);
    rootNode_->addChild(midNode_);
    midNode_->addChild(bodyNode_);
    // A model that cannot be read leaves the chain complete, with the trail alone under bodyNode_.
    if (osg::ref_ptr<osg::Node> model = osgDB::readRefNodeFile(modelFile, osgDB::Registry::instance()->getOptions()))
        bodyNode_->addChild(model);
    osg::ref_ptr<Trail> trail = new Trail;
    trail->setAttitude(osg::Quat(osg::PI, osg::Vec3d(0.0, 1.0, 0.0)));
    trail->setPosition(osg::Vec3d(0.0, 0.0, 2.5));
    bodyNode_->addChild(trail);
}

void Proj::addTrail(const osg::Vec3f& position)
{
    osg::ref_ptr<Trail> trail = new Trail;
    trail->setPosition(osg::Vec3d(position));
    addChild(trail);
}
