#pragma once

#include <string>
#include <vector>

#include <osg/Matrix>
#include <osg/Node>

#include "world/collision/placement_cache.h"

class btCollisionShape;
class Collision;
class CollisionBox;
class WorldLook;

// Mixin of every object whose boxes touch others. It owns its boxes: they are created once
// and switched on and off as the object enters and leaves play.
class Collidable {
public:
    Collidable() = default;
    Collidable(const Collidable&) = delete;
    Collidable& operator=(const Collidable&) = delete;
    // Takes the boxes out of the collision world and frees them (not their shapes or
    // responses). Destroy every Collidable before its Collision.
    virtual ~Collidable();

    // How the object introduces itself to the other side of a contact.
    virtual std::string getType() const;

    // A new box, switched off, owned by this object and registered with collision once on.
    CollisionBox* addBox(btCollisionShape* shape, unsigned short group, unsigned short mask);
    // Takes ownership of a box the caller built with new and this object as its owner.
    void addBox(CollisionBox* box);
    // Takes every box out of the collision world and frees it (not its shape or response),
    // for an owner that rebuilds its parts. Not while contacts are being dispatched.
    void removeBoxes();

    // Switch every box on / off; false, and nothing changes, without a collision manager.
    bool enableBoxes();
    bool disableBoxes();

    // Places every box from the node's visible world matrix; a node without one (hidden, or
    // under a hidden node) switches the boxes off. A matrix that would give NaN or a zero
    // scale leaves the boxes where they were, and so does the matrix they were last placed
    // from: an object that places its boxes here never places one of them by other means.
    void updateBoxes(const osg::Node* node);
    // The same, the node's matrix taken from a look at it or at a node above it that the caller
    // already has (see WorldLook).
    void updateBoxes(const WorldLook& look, const osg::Node* node);

    const std::vector<CollisionBox*>& getBoxes() const { return boxes_; }

    // What this object deals to the other side of a contact.
    int damage = 0;
    // The manager its boxes register with; without it no box can be switched on.
    Collision* collision = nullptr;

private:
    bool switchBoxes(bool on);
    void placeBoxes(const osg::Matrix& matrix);

    std::vector<CollisionBox*> boxes_;
    PlacementCache placed_;
};
