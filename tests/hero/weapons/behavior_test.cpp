/*
 * Applies steering behaviours to one shot by hand and checks the course and attitude they leave.
 * The fixture's shot starts on a +z course, and its target stands at the origin until a test moves
 * it. The last test uses a pooled missile in a full world instead, and goes on through its update
 * and a collision pass.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <osg/MatrixTransform>

#include "hero/weapons/behavior.h"
#include "hero/weapons/missile_enemy_launcher.h"
#include "hero/weapons/proj.h"
#include "weapon_fixture.h"
#include "world/collision/collision.h"
#include "world/standing_target.h"

namespace {

void expectNear(const osg::Vec3f& actual, const osg::Vec3f& expected)
{
    // One bound on the distance covers all three axes.
    EXPECT_NEAR((actual - expected).length(), 0.0f, 1e-4f)
        << "(" << actual.x() << ", " << actual.y() << ", " << actual.z() << ")";
}

class BehaviorTest : public ::testing::Test {
protected:
    BehaviorTest()
    {
        shot->setActive(true);
        shot->direction_.set(0, 0, 1);
    }

    // The attitude's nose, (0, 0, -1) turned.
    osg::Vec3f nose() const { return shot->getAttitude() * osg::Vec3f(0, 0, -1); }

    osg::ref_ptr<osg::MatrixTransform> target = new osg::MatrixTransform;
    osg::ref_ptr<Proj> shot = new Proj(nullptr);
};

TEST_F(BehaviorTest, BehaviorTargetTurnsStraightAtATargetAtLeastThirtyUnitsFartherAlongZ)
{
    BehaviorTarget behavior(target.get());
    // The way to the origin is (-30, 0, 40), 50 long, which gives (-0.6, 0, 0.8).
    shot->setPosition(osg::Vec3d(30, 0, -40));
    behavior.apply(shot.get(), 0.016f);
    expectNear(shot->direction_, osg::Vec3f(-0.6f, 0, 0.8f));
    expectNear(nose(), osg::Vec3f(-0.6f, 0, 0.8f));

    // The gap in z is exactly 30 here, so the limit itself still steers.
    shot->setPosition(osg::Vec3d(0, 30, -30));
    behavior.apply(shot.get(), 0.016f);
    expectNear(shot->direction_, osg::Vec3f(0, -std::sqrt(0.5f), std::sqrt(0.5f)));
}

TEST_F(BehaviorTest, BehaviorTargetStopsSteeringWithinThirtyUnitsAndDoesNotResumeThere)
{
    BehaviorTarget behavior(target.get());
    // A gap of 100 lets it steer once; the same behavior object is then reused inside the limit.
    shot->setPosition(osg::Vec3d(0, 0, -100));
    behavior.apply(shot.get(), 0.016f);
    const osg::Vec3f course = shot->direction_;
    const osg::Quat attitude = shot->getAttitude();

    // Within 30 units in z, wherever the target goes sideways, and past it.
    for (const double z : {-29.9, -10.0, 0.0, 20.0}) {
        // Moves the target in x only, to -1495 for z = -29.9, so any steering would visibly bend
        // the course. At z = 0 shot and target coincide.
        target->setMatrix(osg::Matrix::translate(50 * z, 0, 0));
        shot->setPosition(osg::Vec3d(0, 0, z));
        behavior.apply(shot.get(), 0.016f);
        expectNear(shot->direction_, course);
        EXPECT_EQ(shot->getAttitude(), attitude);
    }
}

TEST_F(BehaviorTest, BehaviorTargetLockHomesOnTheShotsOwnTargetWhileItIsTargetable)
{
    BehaviorTargetLock behavior;
    osg::ref_ptr<StandingTarget> locked = new StandingTarget;
    locked->setMatrix(osg::Matrix::translate(0, 0, -200));
    shot->setPosition(osg::Vec3d(0, 0, -100));

    // No target node: straight on.
    behavior.apply(shot.get(), 0.016f);
    expectNear(shot->direction_, osg::Vec3f(0, 0, 1));

    // No distance limit: it turns back at a target behind it.
    shot->targetNode_ = locked.get();
    shot->lockTarget_ = locked.get();
    behavior.apply(shot.get(), 0.016f);
    expectNear(shot->direction_, osg::Vec3f(0, 0, -1));

    // A lock target no longer targetable leaves the missile on its last course.
    shot->direction_.set(1, 0, 0);
    // The target node stays set, and steering at it would give (0, 0, -1), so an unchanged (1, 0,
    // 0) shows that steering stopped.
    locked->setNodeMask(0);
    behavior.apply(shot.get(), 0.016f);
    expectNear(shot->direction_, osg::Vec3f(1, 0, 0));
}

TEST(Steering, TowardAZeroDirectionKeepsTheAttitudeAndTheBoxKeepsWorking)
{
    WeaponWorld scene;
    auto* launcher = new MissileEnemyLauncher(scene.world, scene.muzzle(osg::Vec3f()));
    Proj* missile = launcher->getPool()[0];
    const osg::Vec3f place(0, 0, -100);
    WeaponWorld::launch(missile, place);
    const osg::Quat attitude(0.3, osg::Vec3d(0, 1, 0));
    // Deliberately differs from the course, so recomputing the attitude from direction_ would
    // show.
    missile->setAttitude(attitude);
    missile->direction_.set(0, 0, -1);
    missile->speed_ = 0;
    // Its target node sits exactly where the missile is.
    missile->targetNode_ = scene.muzzle(place);

    BehaviorTargetLock().apply(missile, 0.016f);
    // Compared exactly: the attitude must be left alone, since a NaN from normalising a zero
    // vector would also spoil the box's transform.
    EXPECT_EQ(missile->getAttitude(), attitude);
    expectNear(missile->direction_, osg::Vec3f(0, 0, -1));

    // The box still follows the missile and meets the ship.
    missile->update(0.016f);
    // Placed at the missile's own point, so the boxes overlap and one contact is due.
    std::unique_ptr<Body> ship = scene.ship(place);
    scene.world->collision->update(0.016f);
    EXPECT_EQ(ship->response.contacts, 1);
}

} // namespace
