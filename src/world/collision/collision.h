#pragma once

#include <memory>

#include <osg/Group>

class btAxisSweep3;
class btCollisionDispatcher;
class btCollisionWorld;
class btDefaultCollisionConfiguration;
class CollisionBox;
class DebugDraw;

// Turns Bullet's collision detection into contact calls on both boxes' responses.
class Collision {
public:
    // Boxes the broadphase holds at once; Bullet checks no bound of its own.
    static constexpr int kCapacity = 16384;

    // No library objects until init.
    Collision();
    Collision(const Collision&) = delete;
    Collision& operator=(const Collision&) = delete;
    virtual ~Collision();

    // Builds the collision world once; the debug drawer hangs its geometry under parent.
    void init(osg::Group* parent);

    // A box joins the world with its group and mask; true when it is in it now. Past the
    // capacity a box is refused, and the first refusal says so on the error stream.
    bool add(CollisionBox* box);
    // A box leaves the world; nothing when it is not in it.
    void remove(CollisionBox* box);
    bool contains(const CollisionBox* box) const;

    // One detection pass; every manifold with contact points goes to its first box, then to
    // its second. Boxes switched off meanwhile leave the world at the end of the pass.
    void update(float dt);
    bool isUpdating() const { return updating_; }

    btCollisionWorld* getWorld() const { return world_.get(); }
    DebugDraw* getDebugDraw() const { return debugDraw_.get(); }

private:
    // Declared in the order they depend on each other, so they are destroyed in reverse.
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btAxisSweep3> broadphase_;
    std::unique_ptr<btCollisionWorld> world_;
    std::unique_ptr<DebugDraw> debugDraw_;
    bool updating_ = false;
    bool refusedOnce_ = false;
};
