#pragma once

#include <initializer_list>
#include <string>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <osg/Node>
#include <osg/Quat>
#include <osg/Vec3f>

class btCollisionShape;
class btPersistentManifold;
class Collidable;
class Collision;
class Response;
struct Placement;

// One collision volume of a Collidable. btCollisionObject brings Bullet's 16-byte aligned
// operator new, so `new CollisionBox` is aligned.
class CollisionBox : public btCollisionObject {
public:
    // Off, no response, zero offset, identity rotation, empty name. The manager is the
    // owner's, taken now or on first activation.
    CollisionBox(Collidable* owner, btCollisionShape* shape, unsigned short group, unsigned short mask);
    CollisionBox(const CollisionBox&) = delete;
    CollisionBox& operator=(const CollisionBox&) = delete;
    // Leaves the collision world first. The shape and the response are not freed.
    ~CollisionBox() override;

    // Switches the box on or off; true when something changed. Switched off while contacts
    // are dispatched, the box stays in the world until the end of that pass; switched on in
    // a full world, it stays off.
    virtual bool activate(bool on);
    // Hands the contact to the response, when there is one.
    virtual void collide(CollisionBox* other, btPersistentManifold* manifold);

    // Places this box from the node as Collidable::updateBoxes does, except that the offset
    // is not scaled; a node without a visible world matrix switches the box off.
    void updateTransform(const osg::Node* node);
    // The same for several boxes following one node, from one look at it.
    static void updateTransforms(std::initializer_list<CollisionBox*> boxes, const osg::Node* node);
    // World transform from the node's placement with the offset scaled by offsetScale; the
    // shape takes the node's scale.
    void place(const Placement& node, const osg::Vec3f& offsetScale);

    bool isInWorld() const { return inWorld_; }
    bool isPendingRemove() const { return pendingRemove_; }

    const unsigned short group;
    const unsigned short mask;
    Collidable* const owner;
    // Null: this side ignores its contacts (the other side still reacts).
    Response* response = nullptr;
    // Position and rotation in the node's local frame.
    osg::Vec3f offset;
    osg::Quat rotation;
    // Lets responses tell boxes apart.
    std::string name;

private:
    bool pendingRemove_ = false;
    bool inWorld_ = false;
    Collision* collision_ = nullptr;
};
