/*
 * Ties a Bullet collision object to its owner's Collision: activate decides whether it takes part,
 * place where it stands, collide what a contact does. The box keeps its own on/off state beside
 * Bullet's, because leaving the world can be delayed until a detection pass ends.
 */
#include "world/collision/collision_box.h"

#include <iostream>

#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include "app/bullet_conversions.h"
#include "world/collision/collidable.h"
#include "world/collision/collision.h"
#include "world/collision/response.h"
#include "world/collision/world_matrix.h"

CollisionBox::CollisionBox(Collidable* owner, btCollisionShape* shape, unsigned short group, unsigned short mask)
    : group(group), mask(mask), owner(owner), collision_(owner ? owner->collision : nullptr)
{
    setCollisionShape(shape);
}

CollisionBox::~CollisionBox()
{
    if (collision_)
        collision_->remove(this);
}

bool CollisionBox::activate(bool on)
{
    if (!collision_) {
        if (!owner) {
            std::cout << "collisionbox : activate,  no collidable " << on << std::endl;
            return false;
        }
        if (!owner->collision) {
            std::cout << "collisionbox : no collision in the collidable " << static_cast<const void*>(nullptr)
                      << std::endl;
            return false;
        }
        // Kept from now on: a later change of the owner's manager does not reach this box.
        collision_ = owner->collision;
    }

    if (on) {
        if (inWorld_ || !collision_->add(this))
            return false;
        // A box switched off and on again within one pass never left the world. add then finds it
        // there and returns true, and clearing the mark keeps the sweep at the end of the pass
        // from removing it.
        pendingRemove_ = false;
        inWorld_ = true;
        return true;
    }
    if (!inWorld_)
        return false;
    // Removing an object makes Bullet release its manifolds, while Collision::update is still
    // walking their list.
    if (collision_->isUpdating())
        pendingRemove_ = true;
    else
        collision_->remove(this);
    inWorld_ = false;
    return true;
}

void CollisionBox::collide(CollisionBox* other, btPersistentManifold* manifold)
{
    if (response)
        response->collide(this, other, manifold);
}

void CollisionBox::updateTransform(const osg::Node* node)
{
    updateTransforms({this}, node);
}

void CollisionBox::updateTransforms(std::initializer_list<CollisionBox*> boxes, const osg::Node* node)
{
    osg::Matrix matrix;
    if (!visibleWorldMatrix(node, matrix)) {
        for (CollisionBox* box : boxes)
            box->activate(false);
        return;
    }
    Placement placement;
    if (!decomposePlacement(matrix, placement))
        return;
    for (CollisionBox* box : boxes)
        box->place(placement, osg::Vec3f(1.0f, 1.0f, 1.0f));
}

void CollisionBox::place(const Placement& node, const osg::Vec3f& offsetScale)
{
    // With offset (1, 0, 0), offsetScale 2 and a node at (10, 0, 0) turned 90 degrees about z, the
    // box stands at (10, 2, 0).
    const osg::Vec3f scaledOffset(offsetScale.x() * offset.x(), offsetScale.y() * offset.y(),
                                  offsetScale.z() * offset.z());
    // The box turns in the node's frame: its own rotation first, then the node's.
    setWorldTransform(toBtTransform(rotation * node.rotation, node.translation + node.rotation * scaledOffset));
    // The scale is stored in the shape, so boxes given the same shape share whichever scale was
    // set last.
    getCollisionShape()->setLocalScaling(btVector3(node.scale.x(), node.scale.y(), node.scale.z()));
}
