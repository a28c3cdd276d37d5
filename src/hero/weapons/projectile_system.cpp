/*
 * Runs a gun's frame and hands out its projectiles. The active flag is the pool's only
 * bookkeeping: createProjectile picks by it without setting it, so the same projectile comes back
 * until someone activates it, and one switched off is free again at once.
 */
#include "hero/weapons/projectile_system.h"

#include "hero/hero.h"
#include "hero/weapons/proj.h"
#include "world/world.h"

ProjectileSystem::ProjectileSystem(World* world) : world_(world), emitter_(std::make_unique<Emitter>(this)) {}

ProjectileSystem::~ProjectileSystem() = default;

Proj* ProjectileSystem::createProjectile()
{
    for (Proj* p : pool_) {
        if (!p->isActive())
            return p;
    }
    return nullptr;
}

void ProjectileSystem::setLevel(int level)
{
    level_ = level;
}

void ProjectileSystem::reset()
{
    for (Proj* p : pool_)
        p->setActive(false);
    emitter_->resetCounter();
}

void ProjectileSystem::update(float dt)
{
    // First, so that a projectile activated here is already steered and moved in this frame.
    emitter_->update(dt);
    // The killer's owner stays put while the shots move: looked at once, for the first shot.
    bool ownerLooked = false;
    bool ownerFound = false;
    osg::Vec3f owner;
    for (Proj* p : pool_) {
        if (!p->isActive())
            continue;
        // Steering before moving: a new course counts for this frame's step.
        if (behavior_)
            behavior_->apply(p, dt);
        p->update(dt);
        if (!killer_)
            continue;
        if (!ownerLooked) {
            ownerFound = killer_->ownerPlace(owner);
            ownerLooked = true;
        }
        if (ownerFound)
            killer_->kill(p, owner);
    }
}

void ProjectileSystem::addToPool(Proj* p)
{
    // pool_ holds bare pointers: a projectile taken out of the group's children could be freed
    // while still listed here.
    pool_.push_back(p);
    addChild(p);
}

Collision* ProjectileSystem::worldCollision() const
{
    return world_->collision;
}

osg::Node* ProjectileSystem::shipMainNode() const
{
    return world_->hero ? world_->hero->mainNode.get() : nullptr;
}

osg::Node* ProjectileSystem::shipCameraNode() const
{
    return world_->hero ? world_->hero->cameraNode.get() : nullptr;
}

osg::Group* ProjectileSystem::sceneGroup() const
{
    return world_->sceneGroup.get();
}

osg::Group* ProjectileSystem::playerHolder() const
{
    return world_->holder.get();
}
