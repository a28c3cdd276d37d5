#pragma once

class CollisionBox;
class btPersistentManifold;

// What a contact means to one box. Override onCollide, or collide when the contact points
// matter.
class Response {
public:
    virtual ~Response() = default;

    // Forwards to onCollide.
    virtual void collide(CollisionBox* self, CollisionBox* other, btPersistentManifold* manifold);
    // Does nothing.
    virtual void onCollide(CollisionBox* self, CollisionBox* other);
};
