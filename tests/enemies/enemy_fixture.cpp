#include "enemy_fixture.h"

#include <gtest/gtest.h>

#include "enemies/enemy.h"
#include "hero/hero.h"
#include "world/collision.h"
#include "world/world.h"

EnemyFixture::EnemyFixture(WorldFixture::Data data) : world(data)
{
    World* game = world.world;
    // The collision world and the ship with its weapons, as the loading screen builds them.
    testing::internal::CaptureStderr();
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
    for (float t = 0.0f; t < seconds; t += dt)
        enemy->update(dt);
}

ShipSideBox::ShipSideBox(Collision* manager, const std::string& type, unsigned short group, int hitDamage)
    : type_(type)
{
    collision = manager;
    damage = hitDamage;
    box = addBox(&shape, group, 0x008);
}
