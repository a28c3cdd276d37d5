/*
 * Exercises the path from gathered time to a flying projectile: update hands the emitter time, and
 * an emit call asks the counter, takes a free projectile from the gun's pool and launches it.
 * Results are read from the pool's active flags as well as from the return value, since a volley
 * answers false even when it fired. Several tests set the rate to zero so that each emit call
 * releases without waiting.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "hero/weapons/laser_enemy_gun.h"
#include "hero/weapons/proj.h"
#include "weapon_fixture.h"
#include "world/standing_target.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// An enemy laser at a muzzle 200 units ahead of the ship: manual, 10 shots a second.
class EmitterTest : public ::testing::Test {
protected:
    // The gun is held alive by its parent in the scene graph, hence the raw pointer. The small
    // pool lets a test run it dry with a few shots.
    explicit EmitterTest(int poolSize = 4) : gun(new LaserEnemyGun(scene.world, muzzle, poolSize)) {}

    // Keeps pool order. After a reset that is also the order of release, which lets the formation
    // test match shot i with offset i.
    std::vector<Proj*> active() const
    {
        std::vector<Proj*> flying;
        for (Proj* p : gun->getPool()) {
            if (p->isActive())
                flying.push_back(p);
        }
        return flying;
    }

    // Members are built from top to bottom, so this order must stay: the muzzle needs the scene,
    // the gun needs the muzzle, and the emitter is fetched from the finished gun.
    WeaponWorld scene;
    const osg::Vec3f muzzlePosition{10.0f, 0.0f, -200.0f};
    osg::MatrixTransform* muzzle = scene.muzzle(muzzlePosition);
    LaserEnemyGun* gun;
    Emitter& emitter = *gun->getEmitter();
};

TEST_F(EmitterTest, HeldAtSixtyFramesASecondItFiresTenShotsASecond)
{
    std::vector<int> fired;
    for (int frame = 1; frame <= 12; ++frame) {
        // Time has to be handed over before emit asks for it. Six frames of 1/60 s make the 0.1 s
        // one shot needs, hence frames 6 and 12.
        emitter.update(kFrame);
        if (emitter.emit(nullptr))
            fired.push_back(frame);
    }
    EXPECT_EQ(fired, (std::vector<int>{6, 12}));
}

TEST_F(EmitterTest, AnEmitCallThatReleasesNothingStillClearsTheTime)
{
    // 0.03 s between calls: without clearing, the time handed to the counter would grow
    // 0.03, 0.06, 0.09 and fire on the third call; cleared, 0.12 s gathers by the fourth.
    std::vector<bool> fired;
    for (int call = 0; call < 4; ++call) {
        emitter.update(0.03f);
        fired.push_back(emitter.emit(nullptr));
    }
    EXPECT_EQ(fired, (std::vector<bool>{false, false, false, true}));
}

TEST_F(EmitterTest, ACounterAllowingSeveralReleasesOneShotPerCall)
{
    // 0.35 s holds three intervals of 0.1 s, yet a single projectile leaves the pool.
    emitter.update(0.35f);
    EXPECT_TRUE(emitter.emit(nullptr));
    EXPECT_EQ(active().size(), 1u);
}

TEST_F(EmitterTest, AutomaticModeReleasesInUpdateOnlyWhileEnabled)
{
    emitter.manual_ = false;
    emitter.counter_.rate_ = 0.0f;
    emitter.update(kFrame);
    emitter.update(kFrame);
    EXPECT_EQ(active().size(), 2u);
    // Disabled, update releases nothing, and the two shots already out keep flying.
    emitter.enabled_ = false;
    emitter.update(kFrame);
    EXPECT_EQ(active().size(), 2u);
    // A manual emitter never releases by itself.
    emitter.enabled_ = true;
    emitter.manual_ = true;
    emitter.update(kFrame);
    EXPECT_EQ(active().size(), 2u);
}

TEST_F(EmitterTest, AFullPoolRefusesAndTheFirstFreeProjectileIsReused)
{
    emitter.counter_.rate_ = 0.0f;
    for (int shot = 0; shot < 4; ++shot)
        EXPECT_TRUE(emitter.emit(nullptr));
    EXPECT_FALSE(emitter.emit(nullptr));
    // With nothing free the gun answers null, the same state that emit reports as false.
    EXPECT_EQ(gun->createProjectile(), nullptr);

    const std::vector<Proj*>& pool = gun->getPool();
    // Slot 2 is freed before slot 1, so the reuse of slot 1 shows that the search goes by index
    // and not by which was freed first.
    pool[2]->setActive(false);
    pool[1]->setActive(false);
    EXPECT_TRUE(emitter.emit(nullptr));
    EXPECT_TRUE(pool[1]->isActive());
    EXPECT_FALSE(pool[2]->isActive());
}

TEST_F(EmitterTest, EveryShotCarriesTheGunsPowerAndKeepsItsTargetNodeUnlessGivenAnother)
{
    emitter.counter_.rate_ = 0.0f;
    osg::ref_ptr<osg::Node> first = new osg::Node;
    // Set after the pool was filled and still found on the shot, so the damage is taken from the
    // gun at launch.
    gun->power_ = 23;
    ASSERT_TRUE(emitter.emit(first.get()));
    Proj* shot = gun->getPool()[0];
    EXPECT_EQ(shot->damage, 23);
    EXPECT_EQ(shot->targetNode_, first.get());

    // Frees the projectile, so the next emit takes slot 0 again and the old target node can be
    // seen to survive a null one.
    gun->reset();
    ASSERT_TRUE(emitter.emit(nullptr));
    EXPECT_EQ(shot->targetNode_, first.get());
}

TEST_F(EmitterTest, LockedShotsRememberTheirLockTargetAlsoWhenItIsNull)
{
    emitter.counter_.rate_ = 0.0f;
    osg::ref_ptr<StandingTarget> target = new StandingTarget;
    ASSERT_TRUE(emitter.emitLocked(target.get(), target.get()));
    Proj* missile = gun->getPool()[0];
    EXPECT_EQ(missile->lockTarget_, target.get());
    EXPECT_EQ(missile->targetNode_, target.get());

    // Unlike the target node, the lock is overwritten by null, so a reused missile does not keep
    // the lock of its former flight.
    gun->reset();
    ASSERT_TRUE(emitter.emitLocked(nullptr, nullptr));
    EXPECT_EQ(missile->lockTarget_, nullptr);
}

TEST_F(EmitterTest, ALockedShotFromAFullPoolIsNotFired)
{
    emitter.counter_.rate_ = 0.0f;
    for (int shot = 0; shot < 4; ++shot)
        ASSERT_TRUE(emitter.emitLocked(nullptr, nullptr));
    EXPECT_FALSE(emitter.emitLocked(nullptr, nullptr));
}

TEST_F(EmitterTest, LockedShotsRefuseFormations)
{
    emitter.formation_ = Emitter::horizontalLine;
    emitter.formationCount_ = 3;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(emitter.emitLocked(nullptr, nullptr));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "emitter.cpp don't do this\n");
    EXPECT_TRUE(active().empty());
}

class FormationTest : public EmitterTest {
protected:
    // Ten projectiles hold two volleys of four and leave two for a third.
    FormationTest() : EmitterTest(10) {}
};

TEST_F(FormationTest, VolleysAreCentredOnTheMuzzleAndFlyParallel)
{
    const float r = 5.0f;
    const struct {
        const char* name;
        int formation;
        // Expected distances from the muzzle in order of release. Four shots 3 units apart span 9,
        // so a line runs from 4.5 on one side to 4.5 on the other; four on a circle of radius 5
        // stand a quarter turn apart.
        std::vector<osg::Vec3f> offsets;
    } cases[] = {
        {"horizontal line", Emitter::horizontalLine, {{-4.5f, 0, 0}, {-1.5f, 0, 0}, {1.5f, 0, 0}, {4.5f, 0, 0}}},
        {"vertical line", Emitter::verticalLine, {{0, 4.5f, 0}, {0, 1.5f, 0}, {0, -1.5f, 0}, {0, -4.5f, 0}}},
        {"circle", Emitter::circle, {{r, 0, 0}, {0, r, 0}, {-r, 0, 0}, {0, -r, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gun->reset();
        emitter.formation_ = c.formation;
        emitter.formationCount_ = static_cast<int>(c.offsets.size());
        // A volley answers false although it released the whole formation.
        EXPECT_FALSE(emitter.emit(nullptr));
        const std::vector<Proj*> shots = active();
        ASSERT_EQ(shots.size(), c.offsets.size());
        for (std::size_t i = 0; i < shots.size(); ++i) {
            const osg::Vec3f offset = osg::Vec3f(shots[i]->getPosition()) - muzzlePosition;
            EXPECT_NEAR((offset - c.offsets[i]).length(), 0.0f, 1e-4f) << "shot " << i;
            // Shots aimed one by one at the same point would converge from their different places,
            // so equal directions show that the volley shares one aim.
            EXPECT_NEAR((shots[i]->direction_ - shots[0]->direction_).length(), 0.0f, 1e-5f) << "shot " << i;
        }
    }
}

TEST_F(FormationTest, VolleysDoNotWaitForTheCounter)
{
    // The rate is still ten a second and no update has run, so the counter alone would hold these
    // volleys back.
    emitter.formation_ = Emitter::horizontalLine;
    emitter.formationCount_ = 4;
    emitter.emit(nullptr);
    emitter.emit(nullptr);
    EXPECT_EQ(active().size(), 8u);
    // The pool runs dry in the middle of the third volley.
    emitter.emit(nullptr);
    // Three volleys would need 12 projectiles; the last one gets the remaining two.
    EXPECT_EQ(active().size(), 10u);
}

} // namespace
