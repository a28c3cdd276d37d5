/*
 * Drives the enemies' arrivals, departures and attacks, and the steering helpers beneath them,
 * frame by frame and without a running game. A case places an enemy through the fixture, sets its
 * type, heading or difficulty, calls start once and then update with a fixed frame time until the
 * behaviour is done or a number of frames has passed. The behaviours keep their progress in phases
 * and tweens and write the result to the enemy's nodes, so the checks read both. Several cases
 * feed directions of zero length, where a division could put NaN into a node for good.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <osg/Math>

#include "enemies/behaviours/anim_coming.h"
#include "enemies/behaviours/evade_and_laser_attack.h"
#include "enemies/behaviours/laser_attack.h"
#include "enemies/behaviours/out_of_screen_coming.h"
#include "enemies/behaviours/out_of_screen_leaving.h"
#include "enemies/behaviours/shinpuu_attack.h"
#include "enemies/enemy_fixture.h"
#include "enemies/kinds/delaster.h"
#include "enemies/kinds/evader.h"
#include "enemies/kinds/shinpuu.h"
#include "enemies/steering.h"
#include "hero/hero.h"
#include "world/collision/world_matrix.h"
#include "world/world.h"

namespace {

// An unturned node looks along -z, so its attitude applied to this axis gives the direction it
// faces. Facing the player is +z.
const osg::Vec3d kForward(0, 0, -1);

osg::Vec3f forwardOf(const osg::PositionAttitudeTransform* node)
{
    return osg::Vec3f(node->getAttitude() * kForward);
}

bool isFinite(const osg::Quat& q)
{
    return std::isfinite(q.x()) && std::isfinite(q.y()) && std::isfinite(q.z()) && std::isfinite(q.w());
}

void expectNear(const osg::Vec3f& actual, const osg::Vec3f& expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
    EXPECT_NEAR(actual.z(), expected.z(), tolerance);
}

class Behaviours : public testing::Test {
protected:
    // The coming type is set before any arrival starts, because start chooses the starting point
    // by it: type 4 begins at (60, 0, 10).
    Delaster* delaster(const osg::Vec3f& position, int coming)
    {
        Delaster* enemy = fixture.place<Delaster>(position);
        enemy->setComing(coming);
        return enemy;
    }

    EnemyFixture fixture;
};

TEST_F(Behaviours, ComingFromTheRightFliesToItsPlaceAndTurnsToFaceThePlayer)
{
    Delaster* enemy = delaster({5, 2, -1000}, 4);
    OutOfScreenComing arrival;
    arrival.start(enemy);
    const osg::Vec3f begin(60, 0, 10), end(5, 2, -100);
    expectNear(enemy->getPosition(), begin);
    // Relative to the player holder, whatever the enemy's own pose.
    osg::Matrix body;
    ASSERT_TRUE(visibleWorldMatrix(enemy->getBodyNode(), body));
    expectNear(osg::Vec3f(body.getTrans()), begin);
    // The flight is (-55, 2, -110), exactly 123 units long, so at 60 units a second it lasts 2.05
    // s.
    EXPECT_FLOAT_EQ(arrival.moveTween.duration, (end - begin).length() / 60.0f);
    osg::Vec3f flight = end - begin;
    // The heading follows only the level part of the flight; the climb of 2 units must not tilt
    // it.
    flight.y() = 0;
    flight.normalize();
    expectNear(forwardOf(enemy->headingNode), flight);

    const float turnStart = arrival.moveTween.duration - OutOfScreenComing::kTurnSeconds;
    float time = 0;
    // Stops a frame or more short of the turn, so that rounding in the summed time cannot let the
    // turn begin before the heading is checked.
    for (; time + 0.01f < turnStart - 0.01f; time += 0.01f)
        arrival.update(enemy, 0.01f);
    expectNear(forwardOf(enemy->headingNode), flight);
    // The time limit only keeps a behaviour that never finishes from hanging the test; isDone is
    // checked separately below.
    while (!arrival.isDone() && time < 10.0f) {
        arrival.update(enemy, 0.01f);
        time += 0.01f;
    }
    EXPECT_TRUE(arrival.isDone());
    expectNear(enemy->getPosition(), end);
    // Facing the player at the end.
    expectNear(forwardOf(enemy->headingNode), {0, 0, 1});
}

TEST_F(Behaviours, AFlightShorterThanTheTurnSpreadsTheTurnOverIt)
{
    fixture.setDifficulty(2.5f);
    // From (60, 0, 10) to (60, 0, 40) at 120 a second: a quarter second.
    Delaster* enemy = delaster({60, 0, -1000}, 4);
    // The end point lies at z = -distance, so a negative distance puts it behind the player, at z
    // 40.
    enemy->distance = -40;
    OutOfScreenComing arrival;
    arrival.start(enemy);
    // A frame of no length is enough to enter the turn, since the time left is already shorter
    // than kTurnSeconds. The turn then gets the quarter second of the flight and not its full
    // length.
    arrival.update(enemy, 0.0f);
    EXPECT_EQ(arrival.phase, 1);
    EXPECT_FLOAT_EQ(arrival.turnTween.duration, 0.25f);
}

TEST_F(Behaviours, AnArrivalWithNowhereToGoIsDoneAtOnceAndKeepsItsAttitude)
{
    // Coming type 10 starts at the formation offset, which is the enemy's own place here.
    Delaster* enemy = delaster({0, 0, -1000}, 10);
    // With distance 0 the end is the starting point itself. The flight has no direction to face,
    // so the heading must stay exactly as it was, with no NaN from a zero length.
    enemy->distance = 0;
    const osg::Quat heading(0.3, osg::Vec3d(0, 1, 0));
    enemy->headingNode->setAttitude(heading);
    OutOfScreenComing arrival;
    arrival.start(enemy);
    EXPECT_TRUE(isFinite(enemy->headingNode->getAttitude()));
    EXPECT_EQ(enemy->headingNode->getAttitude(), heading);
    arrival.update(enemy, 0.01f);
    EXPECT_TRUE(arrival.isDone());
    EXPECT_TRUE(isFinite(enemy->headingNode->getAttitude()));
}

TEST_F(Behaviours, StraightAheadStartsTwiceAsFarCountingTheFormationOffsetTwice)
{
    Delaster* enemy = delaster({3, 4, -1000}, 9);
    enemy->formationOffset.set(1, 1, 0);
    OutOfScreenComing arrival;
    arrival.start(enemy);
    // x and y are the place plus the offset, 3 + 1 and 4 + 1, and z is twice the usual 100 units
    // ahead.
    expectNear(enemy->getPosition(), {4, 5, -200});
    expectNear(forwardOf(enemy->headingNode), {0, 0, 1});
}

TEST_F(Behaviours, LeavingUpwardFirstStandsStillThenClimbs)
{
    Delaster* enemy = delaster({0, 0, -1000}, 4);
    enemy->setLeaving(1);
    enemy->headingNode->setAttitude(osg::Quat(osg::PI, osg::Vec3d(0, 1, 0)));
    OutOfScreenLeaving leaving;
    leaving.start(enemy);
    leaving.update(enemy, 0.0f);
    leaving.update(enemy, 0.01f);
    // The climb has barely begun: the two forward axes nearly cancel.
    EXPECT_LT(enemy->getPosition().length(), 0.02f);
    // One second lets the turn finish, so that the step measured next is at full speed.
    for (int i = 0; i < 100; ++i)
        leaving.update(enemy, 0.01f);
    const osg::Vec3f before = enemy->getPosition();
    leaving.update(enemy, 0.1f);
    const osg::Vec3f step = enemy->getPosition() - before;
    // The movement adds two forward axes, each worth 60 units a second. Once they stand at right
    // angles, 0.1 s covers 1.414 * 6 = 8.49 units, up and past the player.
    EXPECT_NEAR(step.length(), std::sqrt(2.0f) * 60.0f * 0.1f, 1e-3f);
    EXPECT_GT(step.y(), 0.0f);
    EXPECT_GT(step.z(), 0.0f);
}

TEST_F(Behaviours, LeavingSidewaysKeepsLevelAndFliesAway)
{
    for (const int type : {3, 4}) {
        Delaster* enemy = delaster({0, 0, -1000}, 4);
        enemy->setLeaving(type);
        enemy->headingNode->setAttitude(osg::Quat(osg::PI, osg::Vec3d(0, 1, 0)));
        OutOfScreenLeaving leaving;
        leaving.start(enemy);
        for (int i = 0; i < 300; ++i)
            leaving.update(enemy, 0.01f);
        const osg::Vec3f at = enemy->getPosition();
        EXPECT_FLOAT_EQ(at.y(), 0.0f);
        EXPECT_LT(at.z(), 0.0f) << "type " << type;
        // Type 3 leaves to the left and type 4 to the right; both end up ahead of the player.
        EXPECT_EQ(at.x() < 0.0f, type == 3);
    }
}

TEST_F(Behaviours, ATurnAcrossZeroTakesTheLongWay)
{
    Delaster* enemy = delaster({0, 0, -1000}, 4);
    enemy->headingNode->setAttitude(osg::Quat(0.1, osg::Vec3d(0, 1, 0)));
    // Yaw 6.2 about +y turns (0, 0, -1) to (-sin 6.2, 0, -cos 6.2).
    const osg::Vec3f toward(-std::sin(6.2f), 0.0f, -std::cos(6.2f));
    float target = 0;
    ASSERT_TRUE(yawToward(toward, target));
    EXPECT_NEAR(target, 6.2f, 1e-5f);
    // pi/8 a second: one second turns 0.3927 up from 0.1, not down across 0.
    for (int i = 0; i < 100; ++i)
        steerTowards(enemy, toward, 0.01f, 1.0f);
    EXPECT_NEAR(yawOf(enemy->headingNode->getAttitude()), 0.1f + 0.39269909f, 1e-4f);
    // 6.1 rad lie between 0.1 and 6.2, of which 0.39 are done. Sixteen more seconds at pi/8 would
    // turn 6.28, more than is left, so this also shows that the turn stops on its target and
    // doesn't overshoot.
    for (int i = 0; i < 1600; ++i)
        steerTowards(enemy, toward, 0.01f, 1.0f);
    EXPECT_NEAR(yawOf(enemy->headingNode->getAttitude()), 6.2f, 1e-4f);
}

TEST_F(Behaviours, TheBankNeverPassesFortyFiveDegreesAndLevelsOutAfterTheTurn)
{
    Delaster* enemy = delaster({0, 0, -1000}, 4);
    const auto bank = [enemy] {
        double angle;
        osg::Vec3d axis;
        enemy->bankNode->getAttitude().getRotate(angle, axis);
        // getRotate gives a positive angle and flips the axis for a bank to the other side, so the
        // sign has to come from the axis.
        return static_cast<float>(axis.z() < 0 ? -angle : angle);
    };
    for (int i = 0; i < 1000; ++i)
        bankIntoTurn(enemy, 0.01f, 1.0f);
    EXPECT_FLOAT_EQ(bank(), osg::PIf / 4);
    for (int i = 0; i < 2000; ++i)
        bankIntoTurn(enemy, 0.01f, -1.0f);
    EXPECT_FLOAT_EQ(bank(), -osg::PIf / 4);
    // Back to level at half the turn rate: pi/4 at pi/16 a second takes 4 s.
    for (int i = 0; i < 390; ++i)
        bankIntoTurn(enemy, 0.01f, 0.0f);
    // After 3.9 of the 4 s a little bank is left; the next 0.2 s pass the end and must stop at
    // level, not swing to the other side.
    EXPECT_LT(bank(), 0.0f);
    for (int i = 0; i < 20; ++i)
        bankIntoTurn(enemy, 0.01f, 0.0f);
    EXPECT_FLOAT_EQ(bank(), 0.0f);
}

TEST_F(Behaviours, SteeringTowardNoDirectionKeepsTheAttitude)
{
    Delaster* enemy = delaster({0, 0, -1000}, 4);
    const osg::Quat heading(1.0, osg::Vec3d(0, 1, 0));
    enemy->headingNode->setAttitude(heading);
    // Straight up has no level part, so there is no yaw to turn to.
    steerTowards(enemy, {0, 5, 0}, 0.1f, 1.0f);
    steerHeading(enemy, 0.1f, {0, 0, 0});
    steerPitch(enemy, 0.1f, {0, 0, 0});
    EXPECT_EQ(enemy->headingNode->getAttitude(), heading);
    EXPECT_TRUE(isFinite(enemy->bankNode->getAttitude()));
    EXPECT_TRUE(isFinite(enemy->pitchNode->getAttitude()));
    // A unit direction whose y rounds past 1 still pitches.
    steerPitch(enemy, 0.1f, {0, 1.0000001f, 0});
    EXPECT_TRUE(isFinite(enemy->pitchNode->getAttitude()));
}

TEST_F(Behaviours, LaserAttackTimingFollowsTheSpeedFactor)
{
    struct Case {
        float difficulty, fire, done;
    };
    // Factor 1 at difficulty 1; factor 2 at difficulty 2.5.
    for (const Case c : {Case{1.0f, 0.8f, 1.6f}, Case{2.5f, 0.4f, 0.8f}}) {
        fixture.setDifficulty(c.difficulty);
        Delaster* enemy = delaster({0, 0, -1000}, 4);
        LaserAttack attack;
        attack.start(enemy, nullptr);
        // Stops at most a frame before the given time. Together with the margins at the calls,
        // each check falls clearly before or clearly after the moment it is about, whatever the
        // rounding.
        const auto runTo = [&](float until) {
            while (attack.time + 0.01f < until)
                attack.update(enemy, 0.01f);
        };
        runTo(c.fire - 0.01f);
        EXPECT_EQ(attack.phase, 0) << c.difficulty;
        runTo(c.fire + 0.02f);
        EXPECT_EQ(attack.phase, 1) << c.difficulty;
        runTo(c.done - 0.01f);
        EXPECT_FALSE(attack.isDone()) << c.difficulty;
        runTo(c.done + 0.02f);
        EXPECT_TRUE(attack.isDone()) << c.difficulty;
    }
}

TEST_F(Behaviours, LockedOnBeforeEveryShotTheEvaderDodgesTwentyUnitsFourTimes)
{
    Evader* enemy = fixture.place<Evader>({0, 0, -1000});
    enemy->setPosition(3, 4, -100);
    EvadeAndLaserAttack attack;
    attack.start(enemy, nullptr);
    int dodges = 0;
    for (int frame = 0; frame < 2000 && !attack.isDone(); ++frame) {
        const int phaseBefore = attack.phase;
        const osg::Vec3f before = enemy->getPosition();
        // Set again before every update, so the evader finds itself locked on whenever it looks.
        enemy->aimedAt = true;
        attack.update(enemy, 0.01f);
        // Counts entries into the dodge, not the frames spent in it. The tween must begin where
        // the enemy stood before this update, or it would jump.
        if (phaseBefore != EvadeAndLaserAttack::kDodging && attack.phase == EvadeAndLaserAttack::kDodging) {
            ++dodges;
            const osg::Vec3f dodge = attack.dodgeTween.to - attack.dodgeTween.from;
            EXPECT_FLOAT_EQ(dodge.length(), 20.0f);
            EXPECT_EQ(dodge.z(), 0.0f);
            EXPECT_EQ(attack.dodgeTween.from, before);
        }
    }
    EXPECT_TRUE(attack.isDone());
    EXPECT_EQ(dodges, 4);
    EXPECT_EQ(attack.shots, 4);
}

TEST_F(Behaviours, UnwatchedTheEvaderFiresFourTimesAndLeaves)
{
    Evader* enemy = fixture.place<Evader>({0, 0, -1000});
    EvadeAndLaserAttack attack;
    attack.start(enemy, nullptr);
    float time = 0;
    while (!attack.isDone() && time < 20.0f) {
        attack.update(enemy, 0.01f);
        time += 0.01f;
    }
    EXPECT_EQ(attack.shots, 4);
    // First shot after 1.8 s, three more 1.8 s apart, then 1.8 s to go.
    EXPECT_NEAR(time, 5 * 1.8f, 0.1f);
}

TEST_F(Behaviours, TheKamikazeHomesOnAPointBehindTheShipThenDivesStraightOn)
{
    World* world = fixture.world.world;
    world->hero->mainNode->setPosition(osg::Vec3d(0, 0, 0));
    Shinpuu* enemy = fixture.place<Shinpuu>({0, 0, -1000});
    enemy->setVisible(true);
    enemy->attach();
    // Offsets the place at z -1000, so that the position set next is measured from the hero at the
    // origin.
    enemy->placementNode->setPosition(osg::Vec3d(0, 0, 1000));
    enemy->setPosition(40, 20, -300);
    ShinpuuAttack attack;
    attack.start(enemy, world->hero->mainNode.get());
    for (int i = 0; i < 400; ++i)
        attack.update(enemy, 0.01f);
    const osg::Vec3f late = enemy->getPosition();
    EXPECT_LT(std::fabs(late.x()), 40.0f);
    EXPECT_LT(late.y(), 20.0f);
    // In 4 s it must have come more than 150 units nearer along z while closing in on both other
    // axes.
    EXPECT_GT(late.z(), -300.0f + 150.0f);
    EXPECT_TRUE(isFinite(enemy->steerRotation));
}

TEST_F(Behaviours, AMissingActionEndsTheArrivalAtOnceWithOneLine)
{
    Delaster* enemy = delaster({0, 0, -1000}, 4);
    // The fixture folder holds no action file at all.
    AnimComing arrival("property/none.action", "gotop");
    testing::internal::CaptureStdout();
    arrival.start(enemy);
    arrival.update(enemy, 0.1f);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(arrival.isDone());
    // One line over start and update together: the missing action is reported once and not again
    // in each frame.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1);
}

}  // namespace
