/*
 * Checks the two rotations that a direction is split into: a heading about y and a pitch about x.
 * Forward is -z and up is +y, and results are judged mostly by where they take these vectors. The
 * last test joins both and expects forward to land on the direction itself.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <osg/Math>

#include "app/direction.h"

namespace {

const osg::Vec3f kForward(0.0f, 0.0f, -1.0f);
const osg::Vec3f kUp(0.0f, 1.0f, 0.0f);

void expectNear(const osg::Vec3f& actual, const osg::Vec3f& expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-5f);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-5f);
    EXPECT_NEAR(actual.z(), expected.z(), 1e-5f);
}

void expectIdentity(const osg::Quat& rotation)
{
    // zeroRotation compares exactly, so a result that is only close to identity fails.
    EXPECT_FALSE(std::isnan(rotation.x()) || std::isnan(rotation.w()));
    EXPECT_TRUE(rotation.zeroRotation()) << rotation.x() << " " << rotation.y() << " "
                                         << rotation.z() << " " << rotation.w();
}

} // namespace

TEST(QuatFromDirection, TurnsForwardOntoTheHorizontalPartAboutYOnly)
{
    struct Case {
        osg::Vec3f direction;
        osg::Vec3f forwardBecomes;
    };
    // In the second case y is dropped and (-3, 0, 3) has length 4.243, which gives -0.7071 and
    // 0.7071. The third is a half turn, where forward alone does not settle the axis; the check on
    // up does.
    const Case cases[] = {
        {{1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
        {{-3.0f, 7.0f, 3.0f}, {-0.707107f, 0.0f, 0.707107f}},
        {{0.0f, 0.0f, 2.0f}, {0.0f, 0.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.direction.x() << "," << c.direction.y() << "," << c.direction.z());
        const osg::Quat heading = quatFromDirection(c.direction);
        expectNear(heading * kForward, c.forwardBecomes);
        expectNear(heading * kUp, kUp);
    }

    double angle = 0.0;
    osg::Vec3d axis;
    quatFromDirection(osg::Vec3f(1.0f, 0.0f, 0.0f)).getRotate(angle, axis);
    EXPECT_NEAR(angle, osg::PI_2, 1e-6);
}

TEST(QuatFromDirection, DirectionWithoutHorizontalPartGivesIdentity)
{
    // The first direction has a horizontal part that already lies along forward, so there is
    // nothing to turn; the others have none.
    const osg::Vec3f directions[] = {
        {0.0f, 0.5f, -1.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, -4.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    for (const osg::Vec3f& direction : directions) {
        SCOPED_TRACE(testing::Message() << direction.x() << "," << direction.y() << "," << direction.z());
        expectIdentity(quatFromDirection(direction));
    }
}

TEST(PitchFromDirection, ElevationAboutX)
{
    expectIdentity(pitchFromDirection(osg::Vec3f(0.0f, 0.0f, -1.0f)));
    expectIdentity(pitchFromDirection(osg::Vec3f(0.0f, 0.0f, 0.0f)));

    double angle = 0.0;
    osg::Vec3d axis;
    pitchFromDirection(osg::Vec3f(0.0f, 1.0f, 0.0f)).getRotate(angle, axis);
    EXPECT_NEAR(angle, osg::PI_2, 1e-6);
    EXPECT_NEAR(axis.x(), 1.0, 1e-6);

    // Up is positive.
    // (3, 5, 4) rises at 45 degrees: x and z set only the length.
    expectNear(pitchFromDirection(osg::Vec3f(3.0f, 5.0f, 4.0f)) * kForward,
               osg::Vec3f(0.0f, std::sqrt(0.5f), -std::sqrt(0.5f)));
    expectNear(pitchFromDirection(osg::Vec3f(0.0f, -2.0f, 0.0f)) * kForward, osg::Vec3f(0.0f, -1.0f, 0.0f));
}

TEST(Direction, PitchThenHeadingAimsForwardAlongTheDirection)
{
    const osg::Vec3f directions[] = {{1.0f, 1.0f, 0.0f}, {-2.0f, -1.0f, -2.0f}, {0.3f, 0.0f, 4.0f}};
    for (osg::Vec3f direction : directions) {
        // osg applies the left factor first. The other way round, (1, 1, 0) would first turn
        // forward onto x, and a pitch about x would then leave it there without any rise.
        const osg::Quat aim = pitchFromDirection(direction) * quatFromDirection(direction);
        // Normalised only after the calls, so both functions get directions of other lengths than
        // one.
        direction.normalize();
        expectNear(aim * kForward, direction);
    }
}
