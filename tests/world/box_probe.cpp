/*
 * Locates things in the world in two ways: touches() runs a real Bullet pass with a probe box, and
 * libraryWorldPoint() asks OSG for the node's world matrix.
 */
#include "box_probe.h"

#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include "world/collision/collision.h"
#include "world/collision/collision_box.h"

BoxProbe::BoxProbe(Collision* manager)
{
    collision = manager;
}

bool BoxProbe::touches(const CollisionBox* target, const osg::Vec3f& at)
{
    // The target's mask serves as the probe's group and its group as the probe's mask, so the pair
    // matches both ways as long as neither is zero.
    CollisionBox* probe = addBox(&shape_, target->mask, target->group);
    probe->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(at.x(), at.y(), at.z())));
    enableBoxes();
    collision->update(0.0f);
    bool touching = false;
    btDispatcher* dispatcher = collision->getWorld()->getDispatcher();
    for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
        const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(i);
        // Bullet decides which of the two is body 0, so both orders count.
        const bool pair = (manifold->getBody0() == probe && manifold->getBody1() == target) ||
                          (manifold->getBody0() == target && manifold->getBody1() == probe);
        touching = touching || (pair && manifold->getNumContacts() > 0);
    }
    removeBoxes();
    return touching;
}

osg::Vec3f libraryWorldPoint(const osg::Node* node, const osg::Vec3f& local)
{
    const osg::MatrixList matrices = node->getWorldMatrices();
    if (matrices.empty()) {
        ADD_FAILURE() << "the node is in no scene";
        return osg::Vec3f();
    }
    return local * matrices.front();
}
