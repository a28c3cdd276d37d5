/*
 * Gives enemy tests a world ready to play in, with helpers to read positions, boxes and stars out
 * of it. The constructor finishes loading, attaches the ship to the holder and makes a new level
 * current, so later calls can rely on all three. The read-back helpers send an object through its
 * record or YAML form and report mismatches as test failures.
 */
#include "enemy_fixture.h"

#include <gtest/gtest.h>

#include <sstream>

#include "enemies/enemy.h"
#include "hero/hero.h"
#include "world/collision/collision.h"
#include "world/collision/world_matrix.h"
#include "world/record_io.h"
#include "world/stars/collectible_pool.h"
#include "world/world.h"

osg::Vec3f worldPosition(const osg::Node* node)
{
    osg::Matrix matrix;
    EXPECT_TRUE(visibleWorldMatrix(node, matrix));
    return osg::Vec3f(matrix.getTrans());
}

osg::Vec3f halfExtents(const CollisionBox* box)
{
    // The cast is unchecked, so the box must hold a btBoxShape. Bullet keeps the extents without
    // the margin; this call adds it back.
    const btVector3 half = static_cast<const btBoxShape*>(box->getCollisionShape())->getHalfExtentsWithMargin();
    return osg::Vec3f(half.x(), half.y(), half.z());
}

std::vector<Collectible*> droppedStars(World* world)
{
    std::vector<Collectible*> stars;
    for (const auto& star : world->collectibles->collectibles_)
        if (star->state_ != Collectible::kFree)
            stars.push_back(star.get());
    return stars;
}

EnemyFixture::EnemyFixture(WorldFixture::Data data) : world(data)
{
    World* game = world.world;
    // The collision world and the ship with its weapons, as the loading screen builds them.
    testing::internal::CaptureStderr();
    // Each call does one part of the loading, until one answers true.
    while (!game->loadResourcesStep()) {
    }
    testing::internal::GetCapturedStderr();
    game->hero->reset();
    game->hero->attachTo(game->holder.get());
    level = new Level(game);
    game->sceneGroup->addChild(level);
    game->currentLevel = level.get();
    game->scrollSpeed = 100.0f;
}

void EnemyFixture::movePlayerTo(float z) const
{
    world.world->holder->setPosition(osg::Vec3d(0.0, 0.0, z));
}

void EnemyFixture::setDifficulty(float difficulty) const
{
    world.world->speedFactor = difficulty;
}

void EnemyFixture::run(Enemy* enemy, float seconds, float dt)
{
    // Adding dt in floats can drift, so the number of updates may be one more than seconds / dt.
    for (float t = 0.0f; t < seconds; t += dt)
        enemy->update(dt);
}

Obj* EnemyFixture::readBack(Obj* written) const
{
    std::ostringstream out;
    written->writeRecord(out);
    std::istringstream in(out.str());
    const std::string type = record::readName(in);
    EXPECT_EQ(type, written->getType());
    level->readObject(type, in);
    EXPECT_TRUE(in);
    EXPECT_EQ(in.peek(), std::char_traits<char>::eof()) << "the record was not read to its end";
    return level->getObjects().back();
}

osg::ref_ptr<Obj> EnemyFixture::readYamlBack(Obj* written) const
{
    YAML::Emitter out;
    written->writeYaml(out);
    osg::ref_ptr<Obj> read = level->createObject(written->getType());
    // A null is handed back after the failure is recorded, so callers must expect it.
    if (!read) {
        ADD_FAILURE() << "the factory does not build " << written->getType();
        return read;
    }
    read->readYaml(YAML::Load(out.c_str()));
    std::ostringstream first, second;
    written->writeRecord(first);
    read->writeRecord(second);
    EXPECT_EQ(first.str(), second.str());
    return read;
}

osg::Vec3f boxOrigin(const CollisionBox* box)
{
    const btVector3& at = box->getWorldTransform().getOrigin();
    return osg::Vec3f(at.x(), at.y(), at.z());
}

ShipSideBox::ShipSideBox(Collision* manager, const std::string& type, unsigned short group, int hitDamage)
    : type_(type)
{
    collision = manager;
    damage = hitDamage;
    // The box is given the address of the member shape, so the shape has to live as long as the
    // box is used.
    box = addBox(&shape, group, 0x008);
}
