#pragma once

#include <gtest/gtest.h>

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include "hero/hero.h"
#include "world/collision/collidable.h"
#include "world/collision/collision_box.h"
#include "world/world_fixture.h"

// The world's ship, built by the world's own loading step over the run folder's data,
// reset and riding the player holder as a game starts it.
class ShipTest : public testing::Test {
protected:
    explicit ShipTest(WorldFixture::Data data = WorldFixture::Data::runFolder);

    // One frame of the ship alone, with these commands held.
    void frame(float dt, std::initializer_list<Command> held = {});
    // Places the ship's boxes where its nodes stand and runs one collision pass.
    void touch();

    WorldFixture fixture;
    World& world;
    hero::Hero& ship;
};

// Something of one box at a chosen place: an enemy, a wall, a passage.
class Thing : public Collidable {
public:
    Thing(Collision* manager, unsigned short group, unsigned short mask, int contactDamage = 0);
    // The box leaves the collision world while its shape still exists.
    ~Thing() override { disableBoxes(); }

    std::string getType() const override { return "thing"; }
    void placeAt(const osg::Vec3f& position);

    btBoxShape shape{btVector3(1, 1, 1)};
    CollisionBox* box;
};
