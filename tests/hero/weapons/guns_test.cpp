/*
 * Runs whole guns in a small world and checks where their projectiles start, how they are aimed,
 * what they carry and where they die. The usual path is to hand time to the emitter, emit, take
 * the projectile from pool slot 0 and step the scene until it is deactivated. One fixture covers
 * the ship's laser, the other the guns of its enemies. The guns belong to the scene graph, so a
 * test that wants to see one freed first takes it off its parent.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <osg/Math>

#include "hero/weapons/doppel_laser.h"
#include "hero/weapons/hebi_missile_launcher.h"
#include "hero/weapons/laser_bill.h"
#include "hero/weapons/laser_bill_gun.h"
#include "hero/weapons/laser_enemy_gun.h"
#include "hero/weapons/mini_missile_launcher.h"
#include "hero/weapons/missile_enemy_launcher.h"
#include "weapon_fixture.h"
#include "world/collision/collision.h"

namespace {

// Judges two vectors by the distance between them, so one tolerance covers all three axes.
void expectNear(const osg::Vec3f& actual, const osg::Vec3f& expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR((actual - expected).length(), 0.0f, tolerance)
        << "(" << actual.x() << ", " << actual.y() << ", " << actual.z() << ")";
}

class ShipLaserTest : public ::testing::Test {
protected:
    ShipLaserTest() { gun->reset(); }

    // Lets a tenth of a second pass on the trigger and pulls it.
    bool fire()
    {
        emitter.update(0.1f);
        return emitter.emit(nullptr);
    }

    // Which level's sprite and streak the shot shows; -1 when none or not both.
    static int shownLevel(const LaserBill* shot)
    {
        int shown = -1;
        for (int level = 0; level < LaserBill::levelCount; ++level) {
            const bool sprite = shot->getSprite(level)->getNodeMask() != 0;
            const bool streak = shot->getStreak(level)->getNodeMask() != 0;
            // A sprite without its streak, a streak without its sprite, or a second visible level
            // leaves no single answer.
            if (sprite != streak || (sprite && shown != -1))
                return -1;
            if (sprite)
                shown = level;
        }
        return shown;
    }

    static LaserBill* shot(const LaserBillGun* gun, int index)
    {
        // The cast is unchecked and relies on this gun filling its pool with LaserBill objects.
        return static_cast<LaserBill*>(gun->getPool()[index]);
    }

    WeaponWorld scene;
    LaserBillGun* gun = new LaserBillGun(scene.world, scene.hero->mainNode.get());
    Emitter& emitter = *gun->getEmitter();
};

TEST_F(ShipLaserTest, ResetGivesPowerTenLevelZeroAndTwentyShotsAtRest)
{
    // Power, level and a flying shot are first moved away from their rest state, so the checks
    // below can tell a reset from untouched defaults.
    gun->power_ = 30;
    gun->setLevel(3);
    ASSERT_TRUE(fire());
    gun->reset();
    EXPECT_EQ(gun->power_, 10);
    EXPECT_EQ(gun->getLevel(), 0);
    EXPECT_EQ(gun->getPool().size(), 20u);
    EXPECT_EQ(WeaponWorld::activeCount(*gun), 0);
}

TEST_F(ShipLaserTest, TheLevelIsClampedAndOnlyNewShotsTakeIt)
{
    // Levels run from 0 to 3: -1 is raised to 0 and 7 is lowered to 3.
    const struct {
        int asked, kept;
    } cases[] = {{-1, 0}, {7, 3}, {2, 2}};
    for (const auto& c : cases) {
        gun->setLevel(c.asked);
        EXPECT_EQ(gun->getLevel(), c.kept) << c.asked;
    }

    gun->setLevel(0);
    ASSERT_TRUE(fire());
    // The first shot is still active, so the second takes slot 1 and both looks can be compared
    // side by side.
    gun->setLevel(2);
    ASSERT_TRUE(fire());
    EXPECT_EQ(shownLevel(shot(gun, 0)), 0);
    EXPECT_EQ(shownLevel(shot(gun, 1)), 2);
    // The level changes the look; the damage is still the gun's power of 10.
    EXPECT_EQ(shot(gun, 1)->damage, 10);
    // Any level beyond the four shows the first look.
    shot(gun, 1)->setLevel(5);
    EXPECT_EQ(shownLevel(shot(gun, 1)), 0);
}

TEST_F(ShipLaserTest, HeldDownItFiresTenShotsASecondAndNoMoreThanItsTwenty)
{
    int fired = 0;
    for (int frame = 0; frame < 60; ++frame) {
        scene.frame(*gun, 1.0f / 60.0f);
        fired += emitter.emit(nullptr) ? 1 : 0;
    }
    // Sixty frames of 1/60 s make one second.
    EXPECT_EQ(fired, 10);

    // Shots that do not move never leave the box: the 21st finds none free.
    gun->reset();
    // Here fire updates the emitter alone and not the gun, so the shots stay where they were
    // placed.
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(fire());
    EXPECT_FALSE(fire());
}

TEST_F(ShipLaserTest, AShotFliesAThousandUnitsASecondAndDiesSixHundredAhead)
{
    ASSERT_TRUE(fire());
    Proj* flying = gun->getPool()[0];
    // It starts 6 units ahead of the ship. Five steps of 0.1 s at 1000 units a second then bring
    // it to -6 - 500 = -506.
    expectNear(flying->getPosition(), osg::Vec3f(0, 0, -6));
    for (int step = 1; step <= 5; ++step)
        scene.frame(*gun, 0.1f);
    expectNear(flying->getPosition(), osg::Vec3f(0, 0, -506), 1e-2f);
    EXPECT_TRUE(flying->isActive());
    // The sixth step carries it to -606, past the limit of 600.
    scene.frame(*gun, 0.1f);
    EXPECT_FALSE(flying->isActive());
}

TEST_F(ShipLaserTest, WithTheShipsPlacerShotsLeaveAheadOfTheTurnedShipAndFlyItsWay)
{
    // This placer turns its offset with the ship. The emitter owns it from here on, but hands back
    // access so that the offset can still be set.
    emitter.setPlacer(std::make_unique<PlacerTransformHero>(scene.hero->mainNode.get()))->offset_.set(0, 0, -15);
    // A quarter turn about y carries -z onto -x, so 15 units ahead becomes (-15, 0, 0).
    scene.hero->bankNode->setAttitude(osg::Quat(osg::PI_2, osg::Vec3d(0, 1, 0)));
    ASSERT_TRUE(fire());
    Proj* flying = gun->getPool()[0];
    expectNear(flying->getPosition(), osg::Vec3f(-15, 0, 0));
    scene.frame(*gun, 0.1f);
    expectNear(flying->getPosition(), osg::Vec3f(-115, 0, 0), 1e-2f);
    // Sideways it lives out to 1000 units.
    for (int step = 0; step < 8; ++step)
        scene.frame(*gun, 0.1f);
    // Nine steps in all: -15 - 900 = -915, still within the side limit.
    EXPECT_TRUE(flying->isActive());
    // The tenth step reaches -1015, beyond the limit; the eleventh is a margin.
    scene.frame(*gun, 0.1f);
    scene.frame(*gun, 0.1f);
    EXPECT_FALSE(flying->isActive());
}

// Tells when it is freed.
class WatchedPlacer : public Placer {
public:
    explicit WatchedPlacer(bool& freed) : freed_(freed) {}
    ~WatchedPlacer() override { freed_ = true; }

private:
    // Refers to a flag local to the test, so the placer must be gone before that test returns.
    bool& freed_;
};

TEST_F(ShipLaserTest, APlacerReplacedByAnotherIsFreed)
{
    bool firstFreed = false;
    bool secondFreed = false;
    emitter.setPlacer(std::make_unique<WatchedPlacer>(firstFreed));
    emitter.setPlacer(std::make_unique<WatchedPlacer>(secondFreed));
    EXPECT_TRUE(firstFreed);
    EXPECT_FALSE(secondFreed);

    // Takes a reference before the gun leaves its parent; otherwise the removal could delete it
    // and leave the pointer dangling.
    osg::ref_ptr<LaserBillGun> owned = gun;
    scene.world->sceneGroup->removeChild(gun);
    testing::internal::CaptureStdout();
    // Frees the gun and with it the placer still in place. From here on the fixture's gun and
    // emitter refer to freed memory and must not be used.
    owned = nullptr;
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(secondFreed);
}

class EnemyGunTest : public ::testing::Test {
protected:
    WeaponWorld scene;
};

TEST_F(EnemyGunTest, AnEnemyLaserFliesThroughTheShipAndDiesFiftyUnitsBehindIt)
{
    // The muzzle is at (0, 20, -200) and the aim at (0, 0, -50), so the way to fly is (0, -20,
    // 150).
    auto* gun = new LaserEnemyGun(scene.world, scene.muzzle(osg::Vec3f(0, 20, -200)), 5);
    std::unique_ptr<Body> ship = scene.ship();
    gun->getEmitter()->update(0.1f);
    ASSERT_TRUE(gun->getEmitter()->emit(nullptr));
    Proj* flying = gun->getPool()[0];
    // The damage comes from the gun's power; the 5 given to the constructor is the pool size and
    // equals it by coincidence.
    EXPECT_EQ(flying->damage, 5);
    // Aimed 50 units ahead of the ship.
    expectNear(flying->direction_, osg::Vec3f(0, -20, 150) / osg::Vec3f(0, -20, 150).length());
    EXPECT_EQ(flying->speed_, 40.0f);

    // Straight down the ship's axis, for the contact.
    flying->setPosition(osg::Vec3d(0, 0, -200));
    flying->direction_.set(0, 0, 1);
    float z = -200;
    // The bound on z ends the loop even if the shot is not killed. After the loop z holds the
    // place where it was last seen.
    while (flying->isActive() && z < 100) {
        scene.frame(*gun, 0.1f);
        z = static_cast<float>(flying->getPosition().z());
    }
    // The ship notes the contact although the shot flies on through it.
    EXPECT_GT(ship->response.contacts, 0);
    EXPECT_GT(z, 50.0f);
    // At 40 units a second a step covers 4, so the shot is caught at most 4 units past the 50,
    // with 0.1 for rounding.
    EXPECT_LT(z, 54.1f);
}

TEST_F(EnemyGunTest, TheBossLaserPlacesShotsRelativeToThePlayerHolder)
{
    // Moved away from the origin so that world and holder coordinates differ: -1200 in the world
    // is -200 seen from the holder.
    scene.world->holder->setPosition(osg::Vec3d(0, 0, -1000));
    auto* gun = new DoppelLaser(scene.world, scene.muzzle(osg::Vec3f(10, 0, -1200)), 3);
    EXPECT_EQ(gun->getParent(0), scene.world->holder.get());
    gun->getEmitter()->update(0.1f);
    ASSERT_TRUE(gun->getEmitter()->emit(nullptr));
    Proj* flying = gun->getPool()[0];
    expectNear(flying->getPosition(), osg::Vec3f(10, 0, -200));
    expectNear(WeaponWorld::worldPosition(flying), osg::Vec3f(10, 0, -1200));
    // The shot's front is its -z axis; a half turn points it along +z, the way it flies.
    expectNear(flying->getAttitude() * osg::Vec3f(0, 0, -1), osg::Vec3f(0, 0, 1));
    expectNear(flying->direction_ * flying->speed_, osg::Vec3f(0, 0, 60));
}

TEST_F(EnemyGunTest, TheDragonsMissilesFlyAtTheirAimSpinningAndDieBehindTheCamera)
{
    auto* gun = new HebiMissileLauncher(scene.world, scene.muzzle(osg::Vec3f(0, 0, -300)));
    gun->getEmitter()->update(0.1f);
    // From (0, 0, -300) to the aim (0, 40, 0) the way is (0, 40, 300).
    ASSERT_TRUE(gun->getEmitter()->emit(osg::Vec3f(0, 40, 0), nullptr));
    Proj* missile = gun->getPool()[0];
    EXPECT_EQ(missile->damage, 35);
    expectNear(missile->direction_, osg::Vec3f(0, 40, 300) / osg::Vec3f(0, 40, 300).length());
    EXPECT_EQ(missile->getScale(), osg::Vec3d(2.5, 2.5, 2.5));

    const osg::Quat before = missile->getAttitude();
    // A step of no time still adds one turn, so the spin goes by updates and not by seconds.
    gun->update(0.0f);
    const osg::Quat spin = before.inverse() * missile->getAttitude();
    // The w of a rotation is the cosine of half its angle. The absolute value treats q and -q
    // alike, and the minimum keeps a value rounded above 1 from making acos answer NaN.
    EXPECT_NEAR(2.0 * std::acos(std::min(1.0, std::abs(spin.w()))), osg::PI / 16.0, 1e-6);

    // Placed by hand just before and just behind z = 0. Updates of no time run the check without
    // moving the missile.
    missile->setPosition(osg::Vec3d(0, 0, -0.1));
    gun->update(0.0f);
    EXPECT_TRUE(missile->isActive());
    missile->setPosition(osg::Vec3d(0, 0, 0.1));
    gun->update(0.0f);
    EXPECT_FALSE(missile->isActive());
}

TEST_F(EnemyGunTest, MiniMissilesLeaveByThemselvesAndTurnAtTheShip)
{
    auto* gun = new MiniMissileLauncher(scene.world, scene.muzzle(osg::Vec3f(0, 0, -300)));
    // No emit call is made: the launcher's own update feeds its emitter, with nothing due after
    // 0.5 s and one missile after 1 s.
    gun->update(0.5f);
    EXPECT_EQ(WeaponWorld::activeCount(*gun), 0);
    gun->update(0.5f);
    ASSERT_EQ(WeaponWorld::activeCount(*gun), 1);
    Proj* missile = gun->getPool()[0];
    // It left upward, was turned at the ship in the same update and flew 50 units a second.
    expectNear(missile->direction_, osg::Vec3f(0, 0, 1));
    // Half a second at 50 units a second covers 25: -300 + 25 = -275.
    expectNear(missile->getPosition(), osg::Vec3f(0, 0, -275));

    // Disabled, the launcher lets its missile fly on past the camera and fires no other.
    gun->getEmitter()->enabled_ = false;
    // Ten seconds at that speed cover 500 units, more than the 275 left to z = 0.
    gun->update(10.0f);
    EXPECT_EQ(WeaponWorld::activeCount(*gun), 0);
}

TEST_F(EnemyGunTest, EnemyMissilesDieOnceTheyPassTheShipsCamera)
{
    scene.hero->cameraRoot->setPosition(osg::Vec3d(0, 0, 40));
    auto* gun = new MissileEnemyLauncher(scene.world, scene.muzzle(osg::Vec3f(0, 0, -100)));
    gun->getEmitter()->update(1.0f);
    ASSERT_TRUE(gun->getEmitter()->emit(nullptr));
    Proj* missile = gun->getPool()[0];
    float z = -100;
    while (missile->isActive() && z < 100) {
        scene.frame(*gun, 0.1f);
        z = static_cast<float>(missile->getPosition().z());
    }
    EXPECT_GT(z, 40.0f);
    // The camera stands at 40; the missile may be seen up to 5 units beyond it, plus 0.1 for
    // rounding.
    EXPECT_LT(z, 45.1f);
}

TEST_F(EnemyGunTest, EachGunSaysGoodbyeByName)
{
    World* world = scene.world;
    osg::Node* muzzle = scene.muzzle(osg::Vec3f());
    const struct {
        const char* line;
        // Builders instead of finished guns, so each gun is made and freed within its own turn of
        // the loop. The lambdas refer to locals and must not outlive the test.
        std::function<ProjectileSystem*()> build;
    } guns[] = {
        {"delete LaserBillGun\n", [&] { return new LaserBillGun(world, muzzle); }},
        {"delete LaserEnemyGun\n", [&] { return new LaserEnemyGun(world, muzzle, 2); }},
        {"delete DoppelLaser\n", [&] { return new DoppelLaser(world, muzzle, 2); }},
        {"delete HebiMissileLauncher\n", [&] { return new HebiMissileLauncher(world, muzzle); }},
        {"delete MiniMissileLauncher\n", [&] { return new MiniMissileLauncher(world, muzzle); }},
        {"delete MissileEnemyLauncher\n", [&] { return new MissileEnemyLauncher(world, muzzle); }},
    };
    for (const auto& g : guns) {
        osg::ref_ptr<ProjectileSystem> gun = g.build();
        // The reference above keeps the gun alive through the removal, so its destructor runs
        // later, inside the capture.
        gun->getParent(0)->removeChild(gun.get());
        testing::internal::CaptureStdout();
        gun = nullptr;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), g.line);
    }
}

} // namespace

namespace {

// On the title the ship is hidden: the guns aim, steer and kill by the player holder it rides.
TEST_F(EnemyGunTest, WithTheShipHiddenShotsGoWhereItWouldBeAndStillDie)
{
    scene.hero->setVisible(false);
    scene.world->holder->setPosition(osg::Vec3d(0, 0, -1000));

    // The earlier aim moved back by 1000: the muzzle is again 200 ahead and 20 up, so the
    // direction is the same.
    auto* laser = new LaserEnemyGun(scene.world, scene.muzzle(osg::Vec3f(0, 20, -1200)), 5);
    laser->getEmitter()->update(0.1f);
    ASSERT_TRUE(laser->getEmitter()->emit(nullptr));
    Proj* shot = laser->getPool()[0];
    expectNear(shot->direction_, osg::Vec3f(0, -20, 150) / osg::Vec3f(0, -20, 150).length());
    float z = -1200.0f;
    // The shot gains nearly 4 units a step and needs about 64 steps for the 250 units to its end;
    // the limit of 200 stops the loop if it is not killed.
    for (int step = 0; step < 200 && shot->isActive(); ++step) {
        scene.frame(*laser, 0.1f);
        const float now = static_cast<float>(shot->getPosition().z());
        EXPECT_GT(now, z) << "a shot never stands still";
        z = now;
    }
    EXPECT_FALSE(shot->isActive()) << "killed behind the holder";
    EXPECT_GT(z, -1000.0f + 50.0f);

    auto* missiles = new MiniMissileLauncher(scene.world, scene.muzzle(osg::Vec3f(0, 0, -1300)));
    missiles->update(1.0f);
    ASSERT_EQ(WeaponWorld::activeCount(*missiles), 1);
    expectNear(missiles->getPool()[0]->direction_, osg::Vec3f(0, 0, 1));  // turned at the holder
}

}  // namespace
