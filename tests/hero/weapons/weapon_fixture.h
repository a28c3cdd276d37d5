#pragma once

#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <osg/MatrixTransform>

#include "hero/hero.h"
#include "hero/weapons/projectile_system.h"
#include "world/collision/collidable.h"
#include "world/collision/collision_box.h"
#include "world/collision/response.h"
#include "world/world_fixture.h"

// Counts the contacts handed to its box.
class CountingResponse : public Response {
public:
    void onCollide(CollisionBox*, CollisionBox* other) override
    {
        ++contacts;
        lastOther = other;
    }

    int contacts = 0;
    CollisionBox* lastOther = nullptr;
};

// A collidable with one cube-shaped box that follows its own node: the ship's body, an enemy,
// an obstacle, as its group and mask say.
class Body : public Collidable {
public:
    Body(Collision* manager, unsigned short group, unsigned short mask, osg::Group* parent, float halfExtent);
    ~Body() override;

    void moveTo(const osg::Vec3f& position);

    btBoxShape shape;
    osg::ref_ptr<osg::MatrixTransform> node;
    CountingResponse response;
    CollisionBox* box;

private:
    osg::ref_ptr<osg::Group> parent_;
};

// A World in a working folder that sees the run folder's data, its collision world built,
// the ship's node chains hung under the player holder and every model, image and font read
// once, as in the game.
class WeaponWorld {
public:
    WeaponWorld();

    // One playing frame for the gun: its update, then the collision pass.
    void frame(ProjectileSystem& gun, float dt);

    // Puts a projectile in flight at a place, its boxes placed there.
    static void launch(Proj* p, const osg::Vec3f& position);
    // A node's visible world position, or NaN when it has none.
    static osg::Vec3f worldPosition(const osg::Node* node);
    static int activeCount(const ProjectileSystem& gun);

    std::unique_ptr<Body> ship(const osg::Vec3f& position = osg::Vec3f());
    std::unique_ptr<Body> enemy(const osg::Vec3f& position);

    // A plain node under the scene group, for an enemy's muzzle.
    osg::MatrixTransform* muzzle(const osg::Vec3f& position);

    WorldFixture fixture;
    World* world;
    hero::Hero* hero;
};
