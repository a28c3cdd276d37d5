/*
 * Sets up a world with real models and one current level, in which obstacle tests place single
 * obstacles and move them on. The constructor must finish loading before anything is placed; after
 * that, place builds a record and placeRecord lets the level read it as from a file. A test then
 * steps either the obstacle alone with run or the level, hero and collision together with frame.
 */
#include "obstacle_fixture.h"

#include <cmath>
#include <sstream>

#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>
#include <osgDB/Registry>

#include "hero/hero.h"
#include "world/collision/collision.h"
#include "world/collision/collision_box.h"
#include "world/level_fixture.h"
#include "world/obstacles/obstacle.h"

std::string obstacleRecord(std::uint8_t movable, std::int32_t num, std::int32_t style,
                           const osg::Vec3f& position, const osg::Vec3f& scale)
{
    return LevelBytes().byte(movable).int32(num).int32(style).fixedPose(position, scale).str();
}

osg::Vec3f boxOrigin(const CollisionBox* box)
{
    const btVector3& at = box->getWorldTransform().getOrigin();
    return osg::Vec3f(at.x(), at.y(), at.z());
}

ObstacleWorld::ObstacleWorld() : fixture(WorldFixture::Data::runFolder), world(*fixture.world)
{
    // As in the game, every model is read once and shared.
    if (!osgDB::Registry::instance()->getOptions()) {
        // The registry is shared by the whole process, so the first world sets the cache and later
        // ones find it there.
        osg::ref_ptr<osgDB::Options> options = new osgDB::Options;
        options->setObjectCacheHint(osgDB::Options::CACHE_ALL);
        osgDB::Registry::instance()->setOptions(options);
    }
    testing::internal::CaptureStderr();
    while (!world.loadResourcesStep()) {
    }
    testing::internal::GetCapturedStderr();
    world.hero->reset();
    world.hero->attachTo(world.holder.get());
    level = new Level(&world);
    world.sceneGroup->addChild(level);
    world.currentLevel = level.get();
    world.scrollSpeed = 100.0f;
}

// Returns null if the level added nothing or if what it added is no Obstacle. The level keeps the
// object, so callers must not delete the pointer.
Obstacle* ObstacleWorld::placeRecord(const std::string& type, const std::string& record)
{
    // Compared afterwards, so that a refused record does not return the obstacle placed before it.
    const std::size_t before = level->getObjects().size();
    std::istringstream in(record);
    level->readObject(type, in);
    if (level->getObjects().size() == before)
        return nullptr;
    auto* obstacle = dynamic_cast<Obstacle*>(level->getObjects().back());
    if (obstacle)
        obstacle->reset();
    return obstacle;
}

Obstacle* ObstacleWorld::place(const std::string& type, const osg::Vec3f& position, const osg::Vec3f& scale,
                               std::uint8_t movable, std::int32_t num, std::int32_t style)
{
    return placeRecord(type, obstacleRecord(movable, num, style, position, scale));
}

void ObstacleWorld::movePlayerTo(float z) const
{
    world.holder->setPosition(osg::Vec3d(0.0, 0.0, z));
}

void ObstacleWorld::setDifficulty(float difficulty) const
{
    world.speedFactor = difficulty;
}

void ObstacleWorld::run(Obstacle* obstacle, float seconds, float dt)
{
    // Rounded, because a quotient such as 1 / (1 / 60) may fall just under 60 in floats and
    // cutting it off would lose a step.
    const long steps = std::lround(seconds / dt);
    for (long step = 0; step < steps; ++step)
        obstacle->update(dt);
}

// Collision comes last, so it works on the positions that the level and the hero have reached in
// this frame.
void ObstacleWorld::frame(float dt)
{
    level->update(dt);
    world.hero->update(dt);
    world.collision->update(dt);
}

int ObstacleWorld::objectsInWorld() const
{
    return world.collision->getWorld()->getNumCollisionObjects();
}
