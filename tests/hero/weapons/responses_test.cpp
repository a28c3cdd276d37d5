/*
 * Brings projectiles and bodies together at one place, runs a collision pass and checks who notes
 * the contact and who dies of it. Outcomes are read from the active flags and the bodies' contact
 * counts. Where a loop reuses a place, a further pass follows the clean-up so that one case does
 * not disturb the next.
 */
#include <gtest/gtest.h>

#include <functional>

#include "hero/weapons/hebi_missile_launcher.h"
#include "hero/weapons/laser_bill_gun.h"
#include "hero/weapons/laser_enemy_gun.h"
#include "hero/weapons/mini_missile_launcher.h"
#include "hero/weapons/missile_enemy_launcher.h"
#include "hero/weapons/missile_response.h"
#include "hero/weapons/proj.h"
#include "weapon_fixture.h"
#include "world/collision/collision.h"

namespace {

// Both sides of a contact are put here, so they overlap without having to fly.
const osg::Vec3f kPlace(0, 0, -100);

// Every gun in one world, with each kind of enemy projectile at hand.
class ResponseTest : public ::testing::Test {
protected:
    struct EnemyShot {
        const char* kind;
        ProjectileSystem* gun;
        // When false, the projectile stays active after the ship has noted the contact.
        bool diesOnTheShip;
        // When false, the two pass through each other and both stay active.
        bool meetsTheShipsLaser;
    };

    void pass() { scene.world->collision->update(1.0f / 60.0f); }

    // Declared first because the muzzle and the guns below are built from it.
    WeaponWorld scene;
    osg::Node* muzzle = scene.muzzle(osg::Vec3f(0, 0, -300));
    LaserBillGun* shipLaser = new LaserBillGun(scene.world, scene.hero->mainNode.get());
    const EnemyShot enemyShots[4] = {
        {"enemy laser", new LaserEnemyGun(scene.world, muzzle, 1), false, false},
        {"dragon missile", new HebiMissileLauncher(scene.world, muzzle), false, false},
        {"mini missile", new MiniMissileLauncher(scene.world, muzzle), true, true},
        {"enemy missile", new MissileEnemyLauncher(scene.world, muzzle), false, false},
    };
};

TEST_F(ResponseTest, TheShipsLaserDiesAtItsFirstContactWithAnEnemy)
{
    std::unique_ptr<Body> enemy = scene.enemy(kPlace);
    Proj* shot = shipLaser->getPool()[0];
    WeaponWorld::launch(shot, kPlace);
    pass();
    EXPECT_FALSE(shot->isActive());
    EXPECT_EQ(enemy->response.contacts, 1);
    // The laser can still be asked for its type: a deactivated projectile stays in the pool and is
    // not deleted.
    EXPECT_EQ(enemy->response.lastOther->owner->getType(), "laser");
    // Gone from the world at the end of the pass: the enemy is not hit twice.
    pass();
    EXPECT_EQ(enemy->response.contacts, 1);
}

TEST_F(ResponseTest, OnTheShipOnlyTheMiniMissileDies)
{
    std::unique_ptr<Body> ship = scene.ship(kPlace);
    for (const EnemyShot& enemyShot : enemyShots) {
        SCOPED_TRACE(enemyShot.kind);
        // One ship serves all the cases, so its count starts again from zero.
        ship->response.contacts = 0;
        Proj* shot = enemyShot.gun->getPool()[0];
        WeaponWorld::launch(shot, kPlace);
        pass();
        EXPECT_EQ(ship->response.contacts, 1);
        EXPECT_EQ(shot->isActive(), !enemyShot.diesOnTheShip);
        // A survivor left here would touch the ship again and spoil the next case's count of one.
        shot->setActive(false);
        pass();
    }
}

TEST_F(ResponseTest, TheShipsLaserMeetsOnlyTheMiniMissileAmongEnemyShotsAndBothVanish)
{
    Proj* laser = shipLaser->getPool()[0];
    for (const EnemyShot& enemyShot : enemyShots) {
        SCOPED_TRACE(enemyShot.kind);
        Proj* shot = enemyShot.gun->getPool()[0];
        // Launched anew in each case, since the mini missile takes the laser out of flight.
        WeaponWorld::launch(laser, kPlace);
        WeaponWorld::launch(shot, kPlace);
        pass();
        EXPECT_EQ(laser->isActive(), !enemyShot.meetsTheShipsLaser);
        EXPECT_EQ(shot->isActive(), !enemyShot.meetsTheShipsLaser);
        laser->setActive(false);
        shot->setActive(false);
        pass();
    }
}

TEST_F(ResponseTest, EnemyShotsNeverMeetEachOther)
{
    for (const EnemyShot& enemyShot : enemyShots)
        WeaponWorld::launch(enemyShot.gun->getPool()[0], kPlace);
    pass();
    for (const EnemyShot& enemyShot : enemyShots)
        EXPECT_TRUE(enemyShot.gun->getPool()[0]->isActive()) << enemyShot.kind;
    // Bullet keeps a manifold for a pair it examines for contact. None at all shows that these
    // pairs are filtered out beforehand and not merely ignored by their responses.
    EXPECT_EQ(scene.world->collision->getWorld()->getDispatcher()->getNumManifolds(), 0);
}

TEST(MissileResponse, ABoxWithoutOwnerIsReported)
{
    btBoxShape shape(btVector3(1, 1, 1));
    // The same ownerless box plays both sides, so the response finds no owner to act on and prints
    // its message.
    CollisionBox box(nullptr, &shape, 0x010, 0x002);
    MissileResponse response;
    testing::internal::CaptureStdout();
    response.onCollide(&box, &box);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "minissile response\n");
}

} // namespace
