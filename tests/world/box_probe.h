#pragma once

#include <string>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <osg/Node>
#include <osg/Vec3f>

#include "world/collision/collidable.h"

class Collision;

// A small box laid on a point for one collision pass of the real Bullet world, telling whether
// it meets a given box there: where a box stands as the collision world sees it.
class BoxProbe : public Collidable {
public:
    explicit BoxProbe(Collision* manager);

    std::string getType() const override { return "probe"; }

    // One collision pass with the probe at the point, in groups the target meets; true when the
    // pass finds the two in contact. Out of the world again afterwards.
    bool touches(const CollisionBox* target, const osg::Vec3f& at);

private:
    btBoxShape shape_{btVector3(0.1f, 0.1f, 0.1f)};
};

// Where the point of the node's frame lies in the world, by the scene graph library's own
// reckoning along the node's first path.
osg::Vec3f libraryWorldPoint(const osg::Node* node, const osg::Vec3f& local = osg::Vec3f());
