/*
 * Drives one concrete kind, Delaster, through an enemy's life: it appears, arrives, is aimed at,
 * takes hits, scores, explodes or is passed. A test places the enemy through the fixture, moves
 * the player along negative z, calls a method directly or lets update() choose the state, then
 * reads back state, score, flashes and collision boxes. Much of the checking concerns agreement
 * between three things that can drift apart: the enemy's state, its place in the scene graph and
 * its boxes in the collision world. The last test replaces direct calls with real shots and
 * collision passes.
 */
#include <gtest/gtest.h>

#include <limits>
#include <sstream>

#include "../world/box_probe.h"
#include "../world/level_fixture.h"
#include "enemies/behaviours/teleport_arrival.h"
#include "enemies/enemy_response.h"
#include "enemies/kinds/delaster.h"
#include "enemy_fixture.h"
#include "hero/hero.h"
#include "hero/weapons/emitter.h"
#include "hero/weapons/laser_bill_gun.h"
#include "hero/weapons/laser_enemy_gun.h"
#include "hero/weapons/proj.h"
#include "world/collision/collision.h"
#include "world/collision/world_matrix.h"
#include "world/effects/flash_pool.h"
#include "world/score.h"
#include "world/world.h"

namespace {

// Stops at the first box found in the world, so a false answer means that none is left there. An
// enemy without boxes answers false too, which is why some tests ask for a true before the event
// they check.
bool anyBoxInWorld(const Enemy* enemy)
{
    for (const CollisionBox* box : enemy->getBoxes())
        if (box->isInWorld())
            return true;
    return false;
}

// The pool keeps its idle flashes in the same list, so its size would not tell how many are
// showing; the phase does.
int activeFlashes(World* world)
{
    int active = 0;
    for (const auto& flash : world->flashes->getFlashes())
        active += flash->getPhase() != Flash::kIdle ? 1 : 0;
    return active;
}

class EnemyTest : public testing::Test {
protected:
    // A Delaster in play: arrived, boxes on.
    Delaster* enemyInPlay(const osg::Vec3f& position = {0, 0, -300})
    {
        // The state is set by hand after the boxes go on, so no arrival runs and no update moves
        // the enemy: it stays where it was placed, under its level, until a test does something to
        // it.
        Delaster* enemy = fixture.place<Delaster>(position);
        enemy->setVisible(true);
        enemy->enableBoxes();
        enemy->setState(kEnemyAttacking);
        return enemy;
    }

    Score& score() const { return *fixture.world.world->score; }

    // GoogleTest builds a new EnemyTest for each test, so world, score and flashes start afresh
    // and the counts below can be absolute.
    EnemyFixture fixture;
};

// Locks are the hit points not yet spoken for, divided by the damage per lock and rounded up. With
// 45 hit points, 20 pending and 20 per lock, 25 remain and need 2 locks. With 40 and 55 pending
// the answer is 0, not a negative count, and the enemy is no longer lockable.
TEST_F(EnemyTest, LocksNeededCoverWhatPendingMissilesLeave)
{
    struct Case {
        int hitPoints, pending, perLock, locks;
        bool lockable;
    };
    const Case cases[] = {
        {40, 0, 20, 2, true},  {45, 0, 20, 3, true},  {20, 0, 20, 1, true}, {40, 40, 20, 0, false},
        {40, 55, 20, 0, false}, {45, 20, 20, 2, true}, {1, 0, 35, 1, true},
    };
    Delaster* enemy = enemyInPlay();
    for (const Case& c : cases) {
        enemy->hitPoints = c.hitPoints;
        // One enemy serves all the rows, so the pending damage of the row before has to be cleared
        // before this row's is added.
        enemy->pendingDamage = 0;
        enemy->addPendingDamage(c.pending);
        EXPECT_EQ(enemy->locksNeeded(c.perLock), c.locks) << c.hitPoints << " hp, " << c.pending << " pending";
        EXPECT_EQ(enemy->isLockable(), c.lockable) << c.hitPoints << " hp, " << c.pending << " pending";
    }
}

TEST_F(EnemyTest, HitsAfterTheEndChangeNothing)
{
    // Both final states are tried. The hit of 100 is far above the 20 hit points, so one that got
    // through would show in the hit points, the state and the score alike.
    for (const short end : {kEnemyExploded, kEnemyPassed}) {
        Delaster* enemy = enemyInPlay();
        enemy->setState(end);
        enemy->hit(0, 100);
        EXPECT_EQ(enemy->hitPoints, 20);
        EXPECT_EQ(enemy->getState(), end);
    }
    EXPECT_EQ(score().hits, 0);
    EXPECT_EQ(score().points, 0);
    EXPECT_EQ(score().kills, 0);
}

TEST_F(EnemyTest, AnExactKillScoresOnceAndFreesTheBoxes)
{
    Delaster* enemy = enemyInPlay();
    ASSERT_TRUE(anyBoxInWorld(enemy));
    enemy->hit(0, 5);
    EXPECT_EQ(enemy->getState(), kEnemyAttacking);
    // 5 and then 15 use up exactly 20, which pins the kill at zero hit points rather than below
    // zero.
    enemy->hit(0, 20 - 5);
    EXPECT_EQ(enemy->getState(), kEnemyExploded);
    EXPECT_EQ(score().points, 50);
    EXPECT_EQ(score().kills, 1);
    // The killing blow counts as a hit as well, so two hits go with one kill.
    EXPECT_EQ(score().hits, 2);
    EXPECT_FALSE(anyBoxInWorld(enemy));
    // A node mask of zero keeps scene traversals out of the exploded enemy, so it is no longer
    // drawn.
    EXPECT_EQ(enemy->getNodeMask(), 0u);
    EXPECT_EQ(activeFlashes(fixture.world.world), 1);
    EXPECT_FLOAT_EQ(enemy->deathPosition.z(), -300.0f);
    // A further hit, as from a second shot in the same volley, must not pay the 50 points again.
    enemy->hit(0, 20);
    EXPECT_EQ(score().points, 50);
    EXPECT_EQ(score().kills, 1);
}

TEST_F(EnemyTest, AKillOutOfTheSceneStillScoresAndFreesTheBoxes)
{
    Delaster* enemy = enemyInPlay();
    // Hiding the level takes the enemy out of the visible scene though its own state still says it
    // is attacking. Score and boxes must not depend on that; the flash does.
    fixture.level->setNodeMask(0);
    enemy->hit(0, 100);
    EXPECT_EQ(enemy->getState(), kEnemyExploded);
    EXPECT_EQ(score().points, 50);
    EXPECT_FALSE(anyBoxInWorld(enemy));
    // Nowhere to show it.
    EXPECT_EQ(activeFlashes(fixture.world.world), 0);
}

TEST_F(EnemyTest, LasersHitAndTheLockOnBoxOnlyAims)
{
    Delaster* enemy = enemyInPlay();
    Collision* collision = fixture.world.world->collision;
    // The last argument is the damage, 15 for the laser and 0 for the lock-on box. Two laser hits
    // are therefore needed against 20 hit points.
    ShipSideBox laser(collision, "laser", 0x004, 15);
    ShipSideBox lockOn(collision, "lock", Enemy::kLockOnGroup, 0);
    CollisionBox* own = enemy->getBoxes().front();
    EnemyResponse response;

    // The response is called directly with the enemy's box first and the ship's second, so neither
    // positions nor a collision pass play a part in this test.
    response.onCollide(own, lockOn.box);
    EXPECT_TRUE(enemy->aimedAt);
    EXPECT_EQ(enemy->hitPoints, 20);
    response.onCollide(own, laser.box);
    // A laser hit ends the aim that the lock-on box had set, besides taking its 15 points.
    EXPECT_FALSE(enemy->aimedAt);
    EXPECT_EQ(enemy->hitPoints, 20 - 15);
    // 5 hit points are left, so these 15 overshoot; the enemy explodes all the same, and the kill
    // is not put down to a missile.
    response.onCollide(own, laser.box);
    EXPECT_EQ(enemy->getState(), kEnemyExploded);
    EXPECT_FALSE(enemy->killedByMissile);

    // A box whose owner is null has nobody to ask for damage. The response reports that on
    // standard output, and the capture pins the exact text. The box borrows the laser's shape, so
    // it is declared after it and destroyed before it.
    CollisionBox ownerless(nullptr, &laser.shape, 0x004, 0x008);
    testing::internal::CaptureStdout();
    response.onCollide(own, &ownerless);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "enemy.h : no collidable for hit2 collision box\n");
}

TEST_F(EnemyTest, AppearsSoThatItsArrivalEndsAsThePlayerReachesItsPoint)
{
    // 100 units nearer than the enemy lies the point it arrives at; flying 100 units at 60
    // per second takes 1.67 s, which the player covers in 166.7 units at 100 per second.
    Delaster* enemy = fixture.place<Delaster>({0, 0, -1000});
    enemy->distance = 100;
    // The arrival point is z -900, and 166.7 units before it is about -733.3. At -733 the player
    // is still short of that line, at -734 just past it.
    fixture.movePlayerTo(-733.0f);
    EXPECT_FALSE(enemy->shouldAppear());
    fixture.movePlayerTo(-734.0f);
    EXPECT_TRUE(enemy->shouldAppear());

    // With this way of coming the lead disappears: the enemy appears as the player reaches the
    // arrival point itself, -900, and at -899 it still waits.
    enemy->setComing(8);
    fixture.movePlayerTo(-899.0f);
    EXPECT_FALSE(enemy->shouldAppear());
    fixture.movePlayerTo(-900.0f);
    EXPECT_TRUE(enemy->shouldAppear());

    // Nothing runs before it appears.
    fixture.movePlayerTo(-100.0f);
    enemy->update(0.01f);
    EXPECT_EQ(enemy->getState(), kEnemyWaiting);
    EXPECT_EQ(enemy->getNodeMask(), 0u);
}

// The distance is the size of the first key's z with its fraction dropped, so -250.75 gives 250.
// Converting a float to an int is undefined in C++ when the value does not fit, and 3e9 is beyond
// the largest 32-bit int, 2147483647. -2.1e9 still fits, and a float holds it exactly, so the
// result can be compared exactly.
TEST_F(EnemyTest, AKeyframedEnemyTakesItsDistanceFromItsFirstKeyOnlyWhereAnIntReachesIt)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float z;
        int distance;
    } cases[] = {
        {-250.75f, 250}, {4000.0f, 4000}, {-2.1e9f, 2100000000},
        // Damaged keys leave the record's distance.
        {1e30f, 77}, {-1e30f, 77}, {3e9f, 77}, {nan, 77}, {inf, 77}, {-inf, 77},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.z);
        // Coming 0, leaving 0, distance 77, one part; two keys, the first at time 0.
        LevelBytes bytes;
        bytes.int32(0).int32(0).int32(77).int32(1).byte(1).int32(2);
        // Each key is a time, a rotation, a position and a scale. The second key's z of -10
        // differs from all the expected distances, so taking the wrong key would show.
        bytes.f64(0).quat(0, 0, 0, 1).vec3({0, 0, c.z}).vec3({1, 1, 1});
        bytes.f64(5).quat(0, 0, 0, 1).vec3({0, 0, -10}).vec3({1, 1, 1});
        Delaster* enemy = fixture.place<Delaster>({0, 0, 0});
        std::istringstream in(bytes.str());
        enemy->readRecord(in);
        // The stream still being good shows that the record did not end before the reader had its
        // fields.
        ASSERT_TRUE(in);
        ASSERT_NE(enemy->getAnimationPath(), nullptr);

        testing::internal::CaptureStdout();
        EXPECT_TRUE(enemy->shouldAppear());
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(enemy->distance, c.distance);
    }
}

TEST_F(EnemyTest, PassedOnlyOnceMoreThanFiftyUnitsBehind)
{
    Delaster* enemy = enemyInPlay({0, 0, -1000});
    // Exactly 50 units behind does not count as passed. The step to -1050.001 is small but
    // survives as a float, whose spacing at this size is about 0.0001.
    fixture.movePlayerTo(-1050.0f);
    enemy->checkPassed();
    EXPECT_EQ(enemy->getState(), kEnemyAttacking);
    fixture.movePlayerTo(-1050.001f);
    enemy->checkPassed();
    EXPECT_EQ(enemy->getState(), kEnemyPassed);
    EXPECT_FALSE(anyBoxInWorld(enemy));
}

TEST_F(EnemyTest, AttachAndDetachKeepTheWorldPosition)
{
    // The level's own offset makes local and world coordinates differ: -500 and -300 give -800. A
    // change of parent that merely carried the local matrix over would therefore move the enemy.
    fixture.level->setPosition(osg::Vec3d(0, 0, -500));
    Delaster* enemy = fixture.place<Delaster>({10, 5, -300});
    enemy->setVisible(true);
    fixture.movePlayerTo(-200.0f);
    const osg::Vec3f before = worldPosition(enemy->getBodyNode());
    EXPECT_FLOAT_EQ(before.z(), -800.0f);

    enemy->attach();
    World* world = fixture.world.world;
    EXPECT_EQ(enemy->getParent(0), world->holder.get());
    // A scene graph node may have several parents; one left behind would have the enemy drawn
    // twice.
    EXPECT_EQ(enemy->getNumParents(), 1u);
    // The position passes through matrix products on its way between parents, so it is compared
    // within a small tolerance and not exactly.
    EXPECT_LT((worldPosition(enemy->getBodyNode()) - before).length(), 1e-4f);

    enemy->detach();
    EXPECT_EQ(enemy->getParent(0), fixture.level.get());
    EXPECT_EQ(enemy->getNumParents(), 1u);
    EXPECT_LT((worldPosition(enemy->getBodyNode()) - before).length(), 1e-4f);

    // Not in the holder: nothing to do.
    enemy->detach();
    EXPECT_EQ(enemy->getParent(0), fixture.level.get());
}

TEST_F(EnemyTest, RemovedFromTheSceneItGoesBackUnderItsLevelWithItsBoxesOff)
{
    // Coming 4, leaving 3, distance 100, one part, at z -300.
    LevelBytes bytes;
    bytes.int32(4).int32(3).int32(100).int32(1).fixedPose({0, 0, -300}, {1, 1, 1});
    std::istringstream in(bytes.str());
    // Read through the level rather than placed by hand, so that the enemy is in the level's
    // object list and the reset and deactivation below reach it.
    fixture.level->readObject("Delaster", in);
    ASSERT_EQ(fixture.level->getObjects().size(), 1u);
    auto* enemy = dynamic_cast<Delaster*>(fixture.level->getObjects().front());
    ASSERT_TRUE(enemy);
    EXPECT_EQ(enemy->coming, 4);
    EXPECT_EQ(enemy->leaving, 3);
    fixture.level->reset();
    // The arrival point is at -200, so at -250 a single update is enough to bring the enemy in and
    // move it under the holder.
    fixture.movePlayerTo(-250.0f);
    enemy->update(0.01f);
    ASSERT_EQ(enemy->getState(), kEnemyComing);
    ASSERT_EQ(enemy->getParent(0), fixture.world.world->holder.get());
    ASSERT_TRUE(anyBoxInWorld(enemy));
    // The enemy now hangs under the holder, not the level, so taking the level away has to bring
    // the enemy back and switch its boxes off as a step of its own.
    fixture.level->deactivate();
    EXPECT_EQ(enemy->getParent(0), fixture.level.get());
    EXPECT_FALSE(anyBoxInWorld(enemy));
}

TEST_F(EnemyTest, FrameByFrameItsBoxAndItsShotsAreMetWhereTheyFlyNotWhereTheyWere)
{
    // Arriving from the side, firing, leaving, in the holder as the track scrolls by.
    LevelBytes bytes;
    bytes.int32(4).int32(3).int32(100).int32(1).fixedPose({0, 0, -300}, {1, 1, 1});
    std::istringstream in(bytes.str());
    fixture.level->readObject("Delaster", in);
    auto* enemy = dynamic_cast<Delaster*>(fixture.level->getObjects().front());
    ASSERT_TRUE(enemy);
    fixture.level->reset();
    World* world = fixture.world.world;
    BoxProbe probe(world->collision);
    const CollisionBox* box = enemy->getBoxes().front();
    const float dt = 1.0f / 60.0f;
    std::vector<osg::Vec3f> centres;
    int leftBehind = 0;
    int shotsFollowed = 0;
    bool leaving = false;
    // Ten seconds at 60 frames a second carry the player 1000 units, from -250 to about -1250,
    // long enough for the enemy to arrive, fire and leave.
    for (int frame = 0; frame < 600; ++frame) {
        SCOPED_TRACE(frame);
        fixture.movePlayerTo(-250.0f - 100.0f * dt * static_cast<float>(frame));
        enemy->update(dt);
        leaving = leaving || enemy->getState() == kEnemyLeaving;
        // Frames with the box switched off have no position to compare. The shots are skipped in
        // those frames too.
        if (!box->isInWorld())
            continue;
        centres.push_back(libraryWorldPoint(enemy->getBodyNode(), box->offset));
        // The point worked out from the scene graph is compared with the box's own transform, and
        // then the probe asks whether a collision is really met there; the transform alone would
        // not show that.
        EXPECT_LT((boxOrigin(box) - centres.back()).length(), 1e-3f);
        EXPECT_TRUE(probe.touches(box, centres.back()));
        // Turned as the wobbling body is turned now.
        const osg::Vec3d along =
            osg::Matrix::transform3x3(osg::Vec3d(1, 0, 0), enemy->getBodyNode()->getWorldMatrices().front());
        // Comparing one rotated axis from each side catches a box that follows the body's position
        // but not its turning.
        const btVector3 x = box->getWorldTransform().getBasis() * btVector3(1, 0, 0);
        EXPECT_LT((osg::Vec3d(x.x(), x.y(), x.z()) - along).length(), 1e-5);
        // Ten frames back, unless it has not gone clear of the place since.
        if (centres.size() > 10 && (centres.back() - centres[centres.size() - 11]).length() > 12.0f) {
            EXPECT_FALSE(probe.touches(box, centres[centres.size() - 11]));
            ++leftBehind;
        }
        for (Proj* shot : enemy->laserGun->getPool()) {
            if (!shot->isActive())
                continue;
            const osg::Vec3f at = libraryWorldPoint(shot);
            EXPECT_LT((boxOrigin(shot->getBoxes().front()) - at).length(), 1e-3f);
            EXPECT_TRUE(probe.touches(shot->getBoxes().front(), at));
            ++shotsFollowed;
        }
    }
    // The checks in the loop depend on conditions and would pass without running if the enemy
    // never came or never fired. These counts make sure that they ran.
    EXPECT_TRUE(leaving);
    EXPECT_GT(centres.size(), 100u);
    EXPECT_GT(leftBehind, 50);
    EXPECT_GT(shotsFollowed, 50);
}

TEST_F(EnemyTest, InAHiddenLevelItsBoxIsOutOfTheWorldAndMetNowhere)
{
    fixture.movePlayerTo(-250.0f);
    for (const short state : {kEnemyComing, kEnemyAttacking}) {
        SCOPED_TRACE(state);
        Delaster* enemy = enemyInPlay({0, 0, -300});
        enemy->setState(state);
        fixture.level->setNodeMask(1);
        enemy->update(0.01f);
        const CollisionBox* box = enemy->getBoxes().front();
        ASSERT_TRUE(box->isInWorld());
        const osg::Vec3f centre = libraryWorldPoint(enemy->getBodyNode());
        BoxProbe probe(fixture.world.world->collision);
        // The probe must find the box first; otherwise its miss at the same point after hiding
        // could come from a wrong point.
        ASSERT_TRUE(probe.touches(box, centre));
        fixture.level->setNodeMask(0);
        // Hiding the level does not by itself promise anything here: the box is checked after an
        // update, which runs with the level hidden and takes it out.
        enemy->update(0.01f);
        EXPECT_FALSE(box->isInWorld());
        EXPECT_FALSE(probe.touches(box, centre));
        fixture.level->setNodeMask(1);
    }
}

TEST_F(EnemyTest, SpeedsFollowTheDifficulty)
{
    Delaster* enemy = fixture.place<Delaster>({0, 0, -300});
    // Difficulty 2.5 gives a factor of 2, not 2.5. The same factor doubles the flying speed from
    // 60 to 120 and the turning speed.
    fixture.setDifficulty(2.5f);
    EXPECT_FLOAT_EQ(enemy->getSpeedFactor(), 2.0f);
    EXPECT_FLOAT_EQ(enemy->getSpeed(), 120.0f);
    EXPECT_FLOAT_EQ(enemy->getTurnSpeed(), 2.0f * 0.39269909f);
}

TEST_F(EnemyTest, WithoutAMaterialFlashAndFadeDoNothing)
{
    // No data: the model does not load and leaves no material.
    Delaster* enemy = enemyInPlay();
    ASSERT_FALSE(enemy->getMaterial());
    enemy->hit(0, 5);
    enemy->fadeHitFlash(0.1f);
    // The arrival has to finish without a material to fade in, or an enemy whose model is missing
    // would never get past arriving.
    TeleportArrival arrival;
    arrival.start(enemy);
    arrival.update(enemy, 1.0f);
    EXPECT_TRUE(arrival.isDone());
}

TEST(EnemyMaterials, AHitFlashesRedAndFadesBackWithinAQuarterSecond)
{
    // The run folder's data lets the model load, which gives the enemy the material this test is
    // about.
    EnemyFixture fixture(WorldFixture::Data::runFolder);
    auto* enemy = fixture.place<Delaster>({0, 0, -300});
    enemy->setVisible(true);
    enemy->setState(kEnemyAttacking);
    ASSERT_TRUE(enemy->getMaterial());
    const osg::Vec4 own = enemy->getMaterial()->getDiffuse(osg::Material::FRONT);
    enemy->hit(0, 1);
    // Both faces of the material are read in the course of the test, the back here and the front
    // below, so colouring one side alone would fail.
    EXPECT_EQ(enemy->getMaterial()->getDiffuse(osg::Material::BACK), osg::Vec4(1, 0, 0, 1));
    enemy->fadeHitFlash(0.01f);
    EXPECT_NE(enemy->getMaterial()->getDiffuse(osg::Material::FRONT), own);
    // Four colour units a second: no component is further than one from its own.
    for (int i = 0; i < 25; ++i)
        enemy->fadeHitFlash(0.01f);
    // With the first step, 26 steps of 0.04 make 1.04, just over the largest possible difference.
    // The comparison is exact: the fade must land on the own colour and not swing past it.
    EXPECT_EQ(enemy->getMaterial()->getDiffuse(osg::Material::FRONT), own);
    // The model the reader's cache shares keeps its own colour.
    enemy->reset();
    EXPECT_EQ(enemy->getMaterial()->getDiffuse(osg::Material::FRONT), own);
}

}  // namespace

namespace {

TEST(EnemyUnderFire, TheShipsLaserShootsAnEnemyDown)
{
    EnemyFixture fixture;
    World* world = fixture.world.world;
    osg::Matrix ship;
    ASSERT_TRUE(visibleWorldMatrix(world->hero->mainNode.get(), ship));
    // The target stands 200 units ahead on the ship's line of fire, wherever the fixture has put
    // the ship.
    const osg::Vec3f ahead = osg::Vec3f(ship.getTrans()) + osg::Vec3f(0, 0, -200);
    Delaster* enemy = fixture.place<Delaster>(ahead);
    enemy->setVisible(true);
    enemy->enableBoxes();
    enemy->setState(kEnemyAttacking);
    // The enemy's update never runs in this test, so its boxes have to be brought to the body once
    // by hand.
    enemy->updateBoxes(enemy->getBodyNode());
    for (int frame = 0; frame < 60 && enemy->getState() != kEnemyExploded; ++frame) {
        // The order matters: a shot is emitted, the gun moves its shots, and then the collision
        // pass tests the places they have reached. 60 rounds of 0.02 give the laser 1.2 seconds to
        // reach the target.
        world->hero->laserGun->getEmitter()->emit(nullptr);
        world->hero->laserGun->update(0.02f);
        world->collision->update(0.02f);
    }
    EXPECT_EQ(enemy->getState(), kEnemyExploded);
    EXPECT_FALSE(enemy->killedByMissile);
    EXPECT_EQ(world->score->points, 50);
    EXPECT_EQ(world->score->kills, 1);
}

}  // namespace
