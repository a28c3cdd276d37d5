#pragma once

#include <memory>
#include <string>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <osg/ref_ptr>

#include "../world/world_fixture.h"
#include "world/collision/collidable.h"
#include "world/collision/collision_box.h"
#include "world/level.h"

class Collectible;
class Enemy;

// Where the node is in the world; a failure when it has no visible world matrix.
osg::Vec3f worldPosition(const osg::Node* node);
// The half extents of a box's box shape, margin included.
osg::Vec3f halfExtents(const CollisionBox* box);
// The world's stars in play, in pool order.
std::vector<Collectible*> droppedStars(World* world);

// A shown level in a world whose collision world and ship are built, the player at the origin
// flying at 100 units a second, the ship riding the holder.
class EnemyFixture {
public:
    explicit EnemyFixture(WorldFixture::Data data = WorldFixture::Data::none);

    // Adds the enemy to the level as the level factory would, already reset.
    template <class Kind>
    Kind* place(const osg::Vec3f& position)
    {
        auto* enemy = new Kind(level.get(), osg::Matrixd::translate(position));
        level->addChild(enemy);
        enemy->reset();
        return enemy;
    }
    // Moves the player holder (and the ship with it) to z.
    void movePlayerTo(float z) const;
    // The speed factor that gives this difficulty (the level's cap is 4).
    void setDifficulty(float difficulty) const;
    // Runs the enemy's update for seconds in steps of dt.
    static void run(Enemy* enemy, float seconds, float dt = 0.01f);
    // Writes the object's record as a level file holds it, then reads it back through the
    // level; answers the object read.
    Obj* readBack(Obj* written) const;
    // Writes the object's YAML form and reads it into a new object of its type from the
    // level's factory, whose record must then match the written one's.
    osg::ref_ptr<Obj> readYamlBack(Obj* written) const;

    WorldFixture world;
    osg::ref_ptr<Level> level;
};

// Where the box stands in the collision world.
osg::Vec3f boxOrigin(const CollisionBox* box);

// A box of the ship's side that can touch an enemy's box: a laser shot, a missile, the lock-on
// box. It introduces itself by the type it is given.
class ShipSideBox : public Collidable {
public:
    ShipSideBox(Collision* manager, const std::string& type, unsigned short group, int damage);

    std::string getType() const override { return type_; }

    btBoxShape shape{btVector3(1, 1, 1)};
    CollisionBox* box;

private:
    std::string type_;
};
