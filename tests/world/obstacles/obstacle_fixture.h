#pragma once

#include <cstdint>
#include <string>

#include <osg/Vec3f>
#include <osg/ref_ptr>

#include "world/level.h"
#include "world/world_fixture.h"

class CollisionBox;
class Obstacle;

// The bytes of an obstacle record with a fixed pose, as the level file holds them after the
// type name.
std::string obstacleRecord(std::uint8_t movable, std::int32_t num, std::int32_t style,
                           const osg::Vec3f& position, const osg::Vec3f& scale = osg::Vec3f(1, 1, 1));

// Where a box stands in the collision world.
osg::Vec3f boxOrigin(const CollisionBox* box);

// A shown level at the origin in a world whose collision world and ship are built over the run
// folder's data, the ship reset and riding the player holder at the origin; the track scrolls
// at 100 units a second.
class ObstacleWorld {
public:
    ObstacleWorld();

    // An obstacle the level reads as from its file (null for another type), then reset.
    Obstacle* placeRecord(const std::string& type, const std::string& record);
    Obstacle* place(const std::string& type, const osg::Vec3f& position,
                    const osg::Vec3f& scale = osg::Vec3f(1, 1, 1), std::uint8_t movable = 0,
                    std::int32_t num = 1, std::int32_t style = 0);
    void movePlayerTo(float z) const;
    // The speed factor that gives this difficulty (the level's cap is 4).
    void setDifficulty(float difficulty) const;
    // Steps of dt making up seconds, each an update of the obstacle.
    static void run(Obstacle* obstacle, float seconds, float dt = 0.01f);
    // One frame of play: the level's objects, the ship, then a collision pass.
    void frame(float dt);
    // The objects in the Bullet world.
    int objectsInWorld() const;

    WorldFixture fixture;
    World& world;
    osg::ref_ptr<Level> level;
};
