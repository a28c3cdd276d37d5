/*
 * Checks the two steps of a launch separately on loose projectiles: a placer sets position and
 * attitude from a node, a shooter sets direction and speed. Placing has to come first, since the
 * aiming shooters start from the projectile's current position. The fixture gives the placers a
 * turned muzzle in a moved parent, so that world, parent and muzzle coordinates all differ.
 */
#include <gtest/gtest.h>

#include <osg/Math>
#include <osg/MatrixTransform>

#include "hero/weapons/placer.h"
#include "hero/weapons/proj.h"
#include "hero/weapons/shooter.h"

namespace {

void expectNear(const osg::Vec3f& actual, const osg::Vec3f& expected)
{
    EXPECT_NEAR((actual - expected).length(), 0.0f, 1e-4f)
        << "(" << actual.x() << ", " << actual.y() << ", " << actual.z() << ")";
}

// The dot product of two unit quaternions is 1 or -1 when they stand for the same rotation, so its
// absolute value is compared with 1.
void expectSameRotation(const osg::Quat& actual, const osg::Quat& expected)
{
    // q and -q are the same rotation.
    EXPECT_NEAR(std::abs(actual.asVec4() * expected.asVec4()), 1.0, 1e-5);
}

// A muzzle turned a quarter turn about y (its -z points along -x), inside a moved parent.
class PlacerTest : public ::testing::Test {
protected:
    PlacerTest()
    {
        reference->addChild(muzzle);
        reference->setMatrix(osg::Matrix::translate(0, 0, -500));
        // OSG applies the left factor first: the muzzle turns in place and is then moved, so the
        // translation itself is not turned.
        muzzle->setMatrix(osg::Matrix::rotate(turn) * osg::Matrix::translate(10, 0, -100));
    }

    const osg::Quat turn{osg::PI_2, osg::Vec3d(0, 1, 0)};
    osg::ref_ptr<osg::MatrixTransform> reference = new osg::MatrixTransform;
    osg::ref_ptr<osg::MatrixTransform> muzzle = new osg::MatrixTransform;
    osg::ref_ptr<Proj> shot = new Proj(nullptr);
    // The muzzle's own z of -100 plus the parent's -500.
    const osg::Vec3f muzzleWorld{10, 0, -600};
};

TEST_F(PlacerTest, PlacerTransformStartsAtTheNodeWithUnturnedOffsets)
{
    PlacerTransform placer(muzzle.get());
    placer.offset_.set(0, 0, -6);
    placer.place(shot.get(), osg::Vec3f(1, 0, 0));
    // Both offsets, (0, 0, -6) and (1, 0, 0), are added along the world axes, although the shot
    // takes over the muzzle's turn.
    expectNear(shot->getPosition(), muzzleWorld + osg::Vec3f(1, 0, -6));
    expectSameRotation(shot->getAttitude(), turn);
}

TEST_F(PlacerTest, PlacerTransformHeroTurnsTheOffsetsWithTheNode)
{
    PlacerTransformHero placer(muzzle.get());
    placer.offset_.set(0, 0, -15);
    placer.place(shot.get(), osg::Vec3f());
    // Fifteen units ahead of the turned muzzle: along -x.
    expectNear(shot->getPosition(), muzzleWorld + osg::Vec3f(-15, 0, 0));
    expectSameRotation(shot->getAttitude(), turn);
}

TEST_F(PlacerTest, PlacerTransformPositionPlacesRelativeToTheReferenceTurnedHalfAboutY)
{
    PlacerTransformPosition placer(reference.get(), muzzle.get());
    placer.place(shot.get(), osg::Vec3f(0, 0, -2));
    // The position is seen from the reference, so the parent's -500 does not appear. The offset
    // (0, 0, -2) is turned with the muzzle to (-2, 0, 0), while the attitude is a half turn and
    // not the muzzle's quarter.
    expectNear(shot->getPosition(), osg::Vec3f(10, 0, -100) + osg::Vec3f(-2, 0, 0));
    expectSameRotation(shot->getAttitude(), osg::Quat(osg::PI, osg::Vec3d(0, 1, 0)));
}

TEST_F(PlacerTest, ANodeWithoutVisibleWorldMatrixPlacesNothing)
{
    // A recognisable place that both placers must leave untouched.
    shot->setPosition(osg::Vec3d(1, 2, 3));
    // Hiding the parent is enough, as the muzzle is reached through it.
    reference->setNodeMask(0);
    PlacerTransform hidden(muzzle.get());
    hidden.place(shot.get(), osg::Vec3f());
    PlacerTransformHero none(nullptr);
    none.place(shot.get(), osg::Vec3f());
    expectNear(shot->getPosition(), osg::Vec3f(1, 2, 3));
}

TEST(Shooter, ThePlainShooterIgnoresTheAim)
{
    osg::ref_ptr<Proj> shot = new Proj(nullptr);
    Shooter shooter(osg::Vec3f(0, 0, -1), 50);
    shooter.shoot(shot.get(), osg::Vec3f(100, 0, 0));
    expectNear(shot->direction_, osg::Vec3f(0, 0, -1));
    EXPECT_EQ(shot->speed_, 50.0f);
}

TEST(Shooter, ShooterTargetAimsAtTheTargetPlusItsOffsetPlusTheAim)
{
    osg::ref_ptr<osg::MatrixTransform> ship = new osg::MatrixTransform(osg::Matrix::translate(0, 0, 50));
    osg::ref_ptr<Proj> shot = new Proj(nullptr);
    shot->setPosition(osg::Vec3d(0, 30, -100));
    ShooterTarget shooter(ship.get());
    shooter.offset_.set(0, 0, -50);
    shooter.speed_ = 40;
    // Along z the target's 50, the offset's -50 and the aim's -100 add up to -100, the shot's own
    // z, so only the height of 30 is left.
    shooter.shoot(shot.get(), osg::Vec3f(0, 0, -100));
    // Toward (0, 0, -100) from (0, 30, -100).
    expectNear(shot->direction_, osg::Vec3f(0, -1, 0));
    EXPECT_EQ(shot->speed_, 40.0f);
}

TEST(Shooter, ShooterTargetWithoutTargetSaysSoAndShootsStraight)
{
    osg::ref_ptr<Proj> shot = new Proj(nullptr);
    ShooterTarget shooter(nullptr);
    testing::internal::CaptureStdout();
    shooter.shoot(shot.get(), osg::Vec3f(5, 5, 5));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ShooterTarget : no transform, shooting with Shooter\n");
    // The fallback flies along +z at 100 units a second; the aim (5, 5, 5) has no part in it.
    expectNear(shot->direction_, osg::Vec3f(0, 0, 1));
    EXPECT_EQ(shot->speed_, 100.0f);
}

TEST(Shooter, ShooterTargetPathAimsAtTheAimPoint)
{
    osg::ref_ptr<Proj> shot = new Proj(nullptr);
    shot->setPosition(osg::Vec3d(0, 0, -100));
    ShooterTargetPath shooter;
    shooter.speed_ = 60;
    shooter.shoot(shot.get(), osg::Vec3f(30, 0, -60));
    // The way from (0, 0, -100) is (30, 0, 40), of length 50, which gives (0.6, 0, 0.8).
    expectNear(shot->direction_, osg::Vec3f(0.6f, 0, 0.8f));
    EXPECT_EQ(shot->speed_, 60.0f);
    // Aiming at the shot's own place leaves no direction rather than a NaN one.
    shooter.shoot(shot.get(), osg::Vec3f(0, 0, -100));
    expectNear(shot->direction_, osg::Vec3f());
}

} // namespace
