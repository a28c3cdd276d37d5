#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <osg/Group>

#include "hero/weapons/behavior.h"
#include "hero/weapons/emitter.h"
#include "hero/weapons/killer.h"

class Collision;
class Proj;
class World;

// A gun: a scene group owning a fixed pool of projectiles, recycled through their active flag,
// its emitter, and the optional steering and killing rules applied to its flying projectiles.
// Concrete guns build the pool and the strategies in their constructors.
class ProjectileSystem : public osg::Group {
public:
    ProjectileSystem(const ProjectileSystem&) = delete;
    ProjectileSystem& operator=(const ProjectileSystem&) = delete;

    // The first inactive projectile of the pool, in pool order; null when all fly.
    virtual Proj* createProjectile();
    // The look level every later shot takes; shots in flight keep theirs.
    virtual void setLevel(int level);
    // Every projectile inactive, the counter empty; power and level stay.
    virtual void reset();
    // The emitter, then every projectile active at that moment, in pool order: steered (when
    // the gun steers), moved, then judged by the killer (when it has one).
    virtual void update(float dt);

    Emitter* getEmitter() const { return emitter_.get(); }
    int getLevel() const { return level_; }
    const std::vector<Proj*>& getPool() const { return pool_; }

    // The damage every projectile deals, given at emission; owners may change it.
    int power_ = 0;

protected:
    explicit ProjectileSystem(World* world);
    ~ProjectileSystem() override;

    // Reserves the pool for size projectiles of type P, each built with the world's collision
    // manager and hung under the gun.
    template <class P>
    void fillPool(int size);
    void addToPool(Proj* p);
    Collision* worldCollision() const;
    // The ship's nodes that guns aim at and judge by; null before the ship has its nodes.
    osg::Node* shipMainNode() const;
    osg::Node* shipCameraNode() const;
    // The scene group, and the moving player holder for guns placed relative to it.
    osg::Group* sceneGroup() const;
    osg::Group* playerHolder() const;

    World* world_;
    std::unique_ptr<Emitter> emitter_;
    std::unique_ptr<Behavior> behavior_;
    std::optional<Killer> killer_;
    int level_ = 0;
    // Each projectile is also a child of the group, which keeps it alive.
    std::vector<Proj*> pool_;
};

template <class P>
void ProjectileSystem::fillPool(int size)
{
    if (size <= 0)
        return;
    pool_.reserve(static_cast<std::size_t>(size));
    Collision* manager = worldCollision();
    for (int i = 0; i < size; ++i)
        addToPool(new P(manager));
}
