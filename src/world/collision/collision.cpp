#include "world/collision/collision.h"

#include <iostream>

#include <btBulletCollisionCommon.h>

#include "world/collision/collision_box.h"
#include "world/collision/debug_draw.h"

namespace {

// The track's corridor; objects beyond it are clamped to its border by the broadphase.
const btVector3 worldMin(-500, -500, -10000);
const btVector3 worldMax(500, 500, 0);

} // namespace

Collision::Collision() = default;

Collision::~Collision() = default;

void Collision::init(osg::Group* parent)
{
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
    // Without the ray-test accelerator: nothing casts rays, and it allocates a proxy every time
    // a box joins the world, which shots do many times a second.
    const bool noRayAccelerator = true;
    broadphase_ = std::make_unique<btAxisSweep3>(worldMin, worldMax, kCapacity, nullptr, noRayAccelerator);
    world_ = std::make_unique<btCollisionWorld>(dispatcher_.get(), broadphase_.get(), configuration_.get());
    debugDraw_ = std::make_unique<DebugDraw>(parent);
    world_->setDebugDrawer(debugDraw_.get());
}

bool Collision::contains(const CollisionBox* box) const
{
    if (!world_)
        return false;
    const int index = box->getWorldArrayIndex();
    const btCollisionObjectArray& objects = world_->getCollisionObjectArray();
    return index >= 0 && index < objects.size() && objects[index] == box;
}

bool Collision::add(CollisionBox* box)
{
    if (!world_)
        return false;
    if (contains(box))
        return true;
    // One more would write past the broadphase's arrays.
    if (world_->getNumCollisionObjects() >= kCapacity) {
        if (!refusedOnce_)
            std::cerr << "Collision::add : the collision world holds its " << kCapacity
                      << " boxes; the boxes switched on beyond them are left out" << std::endl;
        refusedOnce_ = true;
        return false;
    }
    world_->addCollisionObject(box, box->group, box->mask);
    return true;
}

void Collision::remove(CollisionBox* box)
{
    if (contains(box))
        world_->removeCollisionObject(box);
}

void Collision::update(float)
{
    if (!world_)
        return;
    updating_ = true;
    world_->performDiscreteCollisionDetection();
    // Responses may switch boxes on and off here; neither changes the manifold list.
    for (int i = 0; i < dispatcher_->getNumManifolds(); ++i) {
        btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(i);
        if (manifold->getNumContacts() == 0)
            continue;
        // Only boxes ever join this world.
        auto* a = static_cast<CollisionBox*>(const_cast<btCollisionObject*>(manifold->getBody0()));
        auto* b = static_cast<CollisionBox*>(const_cast<btCollisionObject*>(manifold->getBody1()));
        a->collide(b, manifold);
        b->collide(a, manifold);
    }
    // Backwards, because the world fills a removed slot with its last object.
    btCollisionObjectArray& objects = world_->getCollisionObjectArray();
    for (int i = objects.size() - 1; i >= 0; --i) {
        auto* box = static_cast<CollisionBox*>(objects[i]);
        if (box->isPendingRemove())
            remove(box);
    }
    updating_ = false;
}
