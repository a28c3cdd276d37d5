/*
 * Advances tweens by hand-picked time steps and compares them with values worked out from the
 * curves. A tween is set up by start, moved on by update with the time passed, and read through
 * its public fields. Many steps and durations are exact in binary, so those checks can ask for
 * plain equality. The free functions smoothStep and bounce are checked on their own at the end,
 * and their values agree with the curve numbers used for whole tweens.
 */
#include <gtest/gtest.h>
#include <osg/Quat>
#include <osg/Vec3f>
#include <osg/Vec4f>

#include <cmath>

#include "app/interpolator.h"

namespace {

// The modes are read from the float tween but also passed to vector and quaternion tweens, so
// their numbers must agree across instantiations.
constexpr int kLinear = Interpolator<float>::kLinear;
constexpr int kSmooth = Interpolator<float>::kSmooth;
constexpr int kBounceIn = Interpolator<float>::kBounceIn;

TEST(Interpolator, LinearStepsThenHoldsTheTarget)
{
    Interpolator<float> tween;
    tween.start(0.0f, 10.0f, 2.0f, kLinear);
    const float expected[] = {2.5f, 5.0f, 7.5f, 10.0f, 10.0f};
    for (int step = 0; step < 5; ++step) {
        tween.update(0.5f);
        EXPECT_EQ(tween.current, expected[step]) << step;
        // Reaching the duration exactly counts as finished: step 3 brings elapsed to 4 * 0.5 =
        // 2.0.
        EXPECT_EQ(tween.finished, step >= 3) << step;
        EXPECT_TRUE(tween.active) << "only the owner clears active";
    }
    // The clock is not clamped to the duration: five updates of 0.5 give 2.5 although the tween
    // lasts 2.
    EXPECT_FLOAT_EQ(tween.elapsed, 2.5f);
}

struct CurvePoint {
    float s;
    float expected;
};

// One update of s * duration seconds from a fresh start.
float valueAt(int mode, float from, float to, float s)
{
    constexpr float kDuration = 4.0f;
    Interpolator<float> tween;
    tween.start(from, to, kDuration, mode);
    tween.update(s * kDuration);
    // Callers must pass s below 1, since at 1 the tween would already be finished.
    EXPECT_FALSE(tween.finished);
    return tween.current;
}

TEST(Interpolator, SmoothCurve)
{
    const float from = 2.0f;
    const float to = 10.0f;
    // The factors are 3s² - 2s³. For s = 0.25 that is 0.1875 - 0.03125 = 0.15625, so the value is
    // 2 + 0.15625 * 8 = 3.25.
    const CurvePoint points[] = {
        {0.25f, from + 0.15625f * (to - from)},
        {0.5f, 6.0f},
        {0.75f, from + 0.84375f * (to - from)},
    };
    for (const CurvePoint& point : points)
        EXPECT_FLOAT_EQ(valueAt(kSmooth, from, to, point.s), point.expected) << point.s;
}

TEST(Interpolator, BounceInCurve)
{
    // Bounce-in is the bounce curve run backwards, 1 - bounce(1 - s). For s = 0.25, bounce(0.75)
    // is 0.97265625, which leaves 0.02734375 of the way covered, here downwards from 1.
    const CurvePoint points[] = {
        {0.25f, 1.0f - 0.02734375f},
        {0.5f, 1.0f - 0.234375f},
        {0.75f, 1.0f - 0.52734375f},
    };
    for (const CurvePoint& point : points)
        EXPECT_FLOAT_EQ(valueAt(kBounceIn, 1.0f, 0.0f, point.s), point.expected) << point.s;
}

TEST(Interpolator, EndsExactlyOnTheTarget)
{
    struct Case {
        int mode;
        float dt;
    };
    // Past the end the curves would leave the target; a zero duration ends even with dt 0.
    const Case cases[] = {{kLinear, 3.0f}, {kSmooth, 3.0f}, {kBounceIn, 3.0f}, {kSmooth, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " dt " << c.dt);
        Interpolator<float> tween;
        // A step of 3.0 over a duration of 0.3 gives s = 10, where the smooth formula would yield
        // 300 - 2000 = -1700. With a duration of zero, s would be 0 / 0.
        tween.start(0.1f, 0.7f, c.dt == 0.0f ? 0.0f : 0.3f, c.mode);
        tween.update(c.dt);
        EXPECT_EQ(tween.current, 0.7f);
        EXPECT_TRUE(tween.finished);
    }

    Interpolator<osg::Quat> turn;
    const osg::Quat target(0.3, osg::Vec3d(0.0, 1.0, 0.0));
    turn.start(osg::Quat(), target, 0.0f, kSmooth);
    turn.update(0.0f);
    EXPECT_EQ(turn.current, target);
    EXPECT_TRUE(turn.finished);
}

TEST(Interpolator, NeverStartedReadsAsFinishedAndStaysPut)
{
    Interpolator<float> fade;
    Interpolator<osg::Quat> turn;
    fade.update(1.0f);
    turn.update(1.0f);
    EXPECT_TRUE(fade.finished);
    EXPECT_FALSE(fade.active);
    EXPECT_EQ(fade.current, 0.0f);
    EXPECT_EQ(fade.elapsed, 0.0f);
    EXPECT_TRUE(turn.finished);
    EXPECT_EQ(turn.current, osg::Quat());
}

TEST(Interpolator, InactiveTweenChangesNothing)
{
    Interpolator<osg::Vec3f> slide;
    slide.start(osg::Vec3f(0, 0, 0), osg::Vec3f(4, 8, -12), 2.0f, kSmooth);
    slide.update(0.5f);
    const osg::Vec3f held = slide.current;
    slide.active = false;
    // This step would carry the tween past its end if it were still active.
    slide.update(5.0f);
    EXPECT_EQ(slide.current, held);
    EXPECT_EQ(slide.elapsed, 0.5f);
    EXPECT_FALSE(slide.finished);
}

TEST(Interpolator, VectorsMoveComponentByComponent)
{
    Interpolator<osg::Vec3f> slide;
    slide.start(osg::Vec3f(0, 0, 0), osg::Vec3f(4, 8, -12), 2.0f, kSmooth);
    slide.update(0.5f);
    EXPECT_EQ(slide.current, osg::Vec3f(4, 8, -12) * 0.15625f);

    Interpolator<osg::Vec4f> colour;
    colour.start(osg::Vec4f(0, 1, 0.5f, 1), osg::Vec4f(1, 0, 0.5f, 1), 1.0f, kLinear);
    colour.update(0.25f);
    EXPECT_EQ(colour.current, osg::Vec4f(0.25f, 0.75f, 0.5f, 1));
}

double angleBetween(const osg::Quat& a, const osg::Quat& b)
{
    // A quaternion and its negative describe the same rotation, so the sign of the dot product is
    // dropped.
    const double dot = std::abs(a.asVec4() * b.asVec4());
    // Rounding can lift the dot product of equal rotations slightly above 1, where acos gives NaN.
    return 2.0 * std::acos(std::min(1.0, dot));
}

TEST(Interpolator, RotationsTurnAlongTheShortArc)
{
    const osg::Vec3d up(0.0, 0.0, 1.0);
    struct Case {
        int mode;
        float dt;
        double angle;
    };
    // A quarter of the 90 degree turn is 22.5 degrees; smooth at half time is also half way, 45
    // degrees.
    const Case cases[] = {{kLinear, 0.25f, osg::PI_4 / 2}, {kSmooth, 0.5f, osg::PI_4}};
    for (const Case& c : cases) {
        Interpolator<osg::Quat> turn;
        turn.start(osg::Quat(), osg::Quat(osg::PI_2, up), 1.0f, c.mode);
        turn.update(c.dt);
        EXPECT_LT(angleBetween(turn.current, osg::Quat(c.angle, up)), 1e-6) << c.mode;
    }
}

TEST(Interpolator, EqualRotationsStayPut)
{
    const osg::Quat rotation(1.2, osg::Vec3d(1.0, 2.0, -0.5) / osg::Vec3d(1.0, 2.0, -0.5).length());
    // Scaling by -1 negates all four components, which leaves the rotation the same but makes the
    // dot product -1.
    for (const osg::Quat& to : {rotation, rotation * -1.0}) {
        Interpolator<osg::Quat> turn;
        turn.start(rotation, to, 1.0f, kSmooth);
        for (int step = 0; step < 4; ++step) {
            turn.update(0.3f);
            EXPECT_LT(angleBetween(turn.current, rotation), 1e-6) << step;
            // Needed besides the angle check: std::min(1.0, NaN) returns 1.0, so angleBetween
            // would report a NaN rotation as an angle of 0.
            EXPECT_FALSE(std::isnan(turn.current.w()));
        }
    }
}

TEST(SmoothStep, ClampsOutsideTheSpan)
{
    EXPECT_EQ(smoothStep(-0.1f, 2.0f), 0.0f);
    EXPECT_EQ(smoothStep(0.0f, 2.0f), 0.0f);
    EXPECT_EQ(smoothStep(1.0f, 2.0f), 0.5f);
    EXPECT_EQ(smoothStep(2.0f, 2.0f), 1.0f);
    EXPECT_EQ(smoothStep(2.5f, 2.0f), 1.0f);
    EXPECT_EQ(smoothStep(0.0f, 0.0f), 1.0f) << "an empty span is over at once";
}

TEST(Bounce, FourArcs)
{
    const CurvePoint points[] = {
        {0.0f, 0.0f},         {0.25f, 0.47265625f}, {0.5f, 0.765625f},
        {0.75f, 0.97265625f}, {0.95f, 0.98453125f}, {1.0f, 1.0f},
    };
    for (const CurvePoint& point : points) {
        // Starts outside the curve's range, so a call that wrote nothing would show.
        float result = -1.0f;
        bounce(point.s, result);
        EXPECT_FLOAT_EQ(result, point.expected) << point.s;
    }
    float atHalf;
    bounce(0.5f, atHalf);
    // Exact equality here, where the loop above tolerates a few units of rounding.
    EXPECT_EQ(atHalf, 0.765625f);
    float atEnd;
    bounce(1.0f, atEnd);
    EXPECT_EQ(atEnd, 1.0f);
}

}  // namespace
