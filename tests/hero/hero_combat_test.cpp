/*
 * Checks what hits, shots, pickups and passages do to the ship, its score and its HUD. Tests set
 * up the ship's public state directly, then drive it either by calling one method or by letting
 * frame() advance the time, and read the result from the ship, world.score and world.hud. The
 * ship's state decides whether a contact costs shield, and timers carry it from a hit or a death
 * to the next state. Tests with tables reset the ship for each row unless the rows build on one
 * another.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "hero/hud/hud.h"
#include "hero/lockon/missile_launcher.h"
#include "hero/weapons/laser_bill_gun.h"
#include "hero/weapons/proj.h"
#include "ship_fixture.h"
#include "world/collision/collision.h"
#include "world/score.h"
#include "world/stars/collectible.h"
#include "world/stars/collectible_pool.h"

namespace {

using Combat = ShipTest;
using hero::Hero;

// The HUD's bonus line written last, and the number of lines written since its reset.
std::string lastBonusLine(const Hud& hud)
{
    // Relies on the lines being filled from the first slot without gaps, so that the count less
    // one is the index of the newest. With none written, that index would wrap around, hence the
    // early return.
    const int written = static_cast<int>(std::count(hud.bonusUsed.begin(), hud.bonusUsed.end(), true));
    if (written == 0)
        return "";
    return hud.bonusLines[static_cast<std::size_t>(written - 1)]->getText().createUTF8EncodedString();
}

// Expected values follow from whole milliseconds. With d = 1 and n = 4 a lobe lasts 250 ms and
// peaks at 125 ms, and the height is scaled by 1 - t/d. At t = 0.0625 that gives 62 of 125 ms,
// times 0.9375. At 0.375 the second lobe peaks, giving -(1 - 0.375) = -0.625.
TEST(ShakeCurve, AlternatingLobesShrinkToNothingAndAZeroLobeAnswersZero)
{
    const struct {
        float t, d;
        int n;
        float expected;
    } cases[] = {
        {0.0f, 1.0f, 4, 0.0f},
        {0.0625f, 1.0f, 4, 62.0f / 125.0f * 0.9375f},
        {0.125f, 1.0f, 4, 0.875f},      // the top of the first lobe
        {0.25f, 1.0f, 4, 0.0f},
        {0.375f, 1.0f, 4, -0.625f},     // the second lobe swings the other way
        {0.625f, 1.0f, 4, 0.375f},
        {0.0555f, 1.0f, 9, 0.9445f},    // 111 ms lobes, halved to 55
        {0.5f, 0.0f, 4, 0.0f},          // no span at all
        {0.0005f, 0.001f, 1, 0.0f},     // a 1 ms lobe halves to 0
        {0.001f, 0.0019f, 9, 0.0f},     // the camera bob of a too short hit state
        // A damaged tuning record's slow time: too long to count in milliseconds, or no number.
        {0.5f, 2.2e14f, 4, 0.0f},
        {0.5f, -2.2e14f, 4, 0.0f},
        {0.5f, std::numeric_limits<float>::infinity(), 9, 0.0f},
        {0.5f, std::numeric_limits<float>::quiet_NaN(), 4, 0.0f},
        {3e6f, 1e7f, 4, 0.0f},
        // Lobes of 2e9 ms still count, though twice that no longer fits an int.
        {1.0e6f, 8.0e6f, 4, 0.875f},
    };
    for (const auto& c : cases) {
        const float value = hero::shakeCurve(c.t, c.d, c.n);
        EXPECT_NEAR(value, c.expected, 1e-5) << c.t << " " << c.d << " " << c.n;
        EXPECT_TRUE(std::isfinite(value));
    }
}

// The direction is judged from the ship's position, not from the origin: with the ship at (2, -1),
// a hit from x = 8 pushes toward minus x and one from x = -8 toward plus. Equal coordinates count
// as plus, so a hit from the ship's own place still moves it.
TEST_F(Combat, KnockBackPushesAwayFromWhatHitAndLevelPushesTowardPlus)
{
    const HeroProperties& p = ship.properties;
    ship.properties.knockBackX = 3000.0f;
    ship.properties.knockBackY = 2000.0f;
    const struct {
        osg::Vec3f from;
        float x, y;
    } cases[] = {
        {{8, 3, -20}, -3000.0f, -2000.0f},
        {{-8, -3, -20}, 3000.0f, 2000.0f},
        {{2, -1, 0}, 3000.0f, 2000.0f},  // level with the ship
    };
    for (const auto& c : cases) {
        ship.reset();
        // Must follow the reset, which would otherwise put the ship back at its start position.
        ship.root->setPosition(osg::Vec3d(2, -1, 0));
        ship.hit(c.from, "thing", 5);
        EXPECT_EQ(ship.knockBack.x(), c.x) << c.from.x();
        EXPECT_EQ(ship.knockBack.y(), c.y) << c.from.y();
        EXPECT_EQ(ship.getState(), Hero::kHit);
        EXPECT_EQ(ship.shield, 95);
        EXPECT_EQ(ship.hitTimer, p.hitTime);
        EXPECT_EQ(ship.slowTimer, p.slowTime);

        // The push moves the ship trunc(k dt) units per second, whatever its own speed.
        ship.velocity.set(7.0f, 7.0f);
        // For k = 3000 and dt = 0.01 the speed is trunc(30) = 30 units a second, so this frame
        // moves the ship 0.3 units in x and, with k = 2000, 0.2 in y. The velocity of 7 set above
        // must not show up in either.
        frame(0.01f);
        EXPECT_FLOAT_EQ(ship.getPosition().x(), 2.0f + std::copysign(30.0f, c.x) * 0.01f);
        EXPECT_FLOAT_EQ(ship.getPosition().y(), -1.0f + std::copysign(20.0f, c.y) * 0.01f);
    }
}

// Two timers run from the same hit. After 0.2 s the shorter hitTime of 0.15 s has ended the push
// while the shaking goes on; at 0.5 s the slow time is used up, and the state and the attitude
// return to normal together.
TEST_F(Combat, TheHitStateEndsWhenTheSlowTimeRunsOut)
{
    ship.properties.slowTime = 0.5f;
    ship.properties.hitTime = 0.15f;
    ship.hit(osg::Vec3f(10, 0, 0), "thing", 5);
    frame(0.2f);
    EXPECT_EQ(ship.getState(), Hero::kHit);
    EXPECT_EQ(ship.knockBack, osg::Vec2f(0, 0)) << "the knock-back is over after hitTime";
    EXPECT_NE(ship.mainNode->getAttitude(), osg::Quat()) << "shaking";
    EXPECT_NE(ship.cameraNode->getPosition().y(), 0.0) << "the camera bobs";
    frame(0.3f);
    EXPECT_EQ(ship.getState(), Hero::kNormal);
    EXPECT_EQ(ship.mainNode->getAttitude(), osg::Quat());
}

// Damage of 25 against a shield of 10 stops at 0 instead of going to -15. The model and the
// wireframe are hidden by their own node masks.
TEST_F(Combat, AFatalHitLeavesNoShieldAndTheShipDyingOutOfSight)
{
    ship.shield = 10;
    ship.hit(osg::Vec3f(0, 0, -10), "thing", 25);
    EXPECT_EQ(ship.shield, 0);
    EXPECT_EQ(ship.getState(), Hero::kDying);
    ASSERT_NE(ship.model, nullptr);
    EXPECT_EQ(ship.model->getNodeMask(), 0u);
    EXPECT_EQ(ship.wireframe->getNodeMask(), 0u);
}

// Steps of 0.25 s add up exactly in floating point, so the limits themselves can be tested. At
// exactly 0.5 s the ship is still dying, and the next step starts the fade.
TEST_F(Combat, DyingFadesAfterHalfASecondAndIsOverTwoSecondsLater)
{
    ship.hit(osg::Vec3f(), "thing", 100);
    ASSERT_EQ(ship.getState(), Hero::kDying);
    frame(0.25f);
    frame(0.25f);
    EXPECT_EQ(ship.getState(), Hero::kDying);
    frame(0.25f);
    EXPECT_EQ(ship.getState(), Hero::kFading);
    // Eight steps make exactly two seconds of fading, which is not yet over; the ninth step ends
    // it.
    for (int step = 0; step < 8; ++step)
        frame(0.25f);
    EXPECT_EQ(ship.getState(), Hero::kFading);
    frame(0.25f);
    EXPECT_EQ(ship.getState(), Hero::kOver);
}

// The enemy takes 10 from a shield of 100 where the contact counts. Each row resets first, so that
// neither the damage nor the state of the row before carries over.
TEST_F(Combat, ContactsCountInFlightAndDashButNotWhileHitDyingFadingOrOver)
{
    Thing enemy(world.collision, 0x008, 0x002, 10);
    enemy.placeAt(ship.getPosition());
    const struct {
        short state;
        bool taken;
    } cases[] = {{Hero::kNormal, true}, {Hero::kDash, true},    {Hero::kHit, false},
                 {Hero::kOver, false},  {Hero::kDying, false},  {Hero::kFading, false}};
    for (const auto& c : cases) {
        ship.reset();
        ship.setState(c.state);
        touch();
        EXPECT_EQ(ship.shield, c.taken ? 90 : 100) << "state " << c.state;
    }
}

TEST_F(Combat, AContactWithoutOwnerIsReportedAndIgnored)
{
    // The box and its shape live on the stack, so the box has to leave the collision world before
    // the test returns, or the world would keep a pointer to a destroyed object.
    btBoxShape shape(btVector3(1, 1, 1));
    CollisionBox orphan(nullptr, &shape, 0x100, 0x002);
    world.collision->add(&orphan);
    testing::internal::CaptureStdout();
    touch();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "hero.h : no collidable for hit2 collision box\n");
    EXPECT_EQ(ship.shield, 100);
    world.collision->remove(&orphan);
}

// Ten frames of 0.05 s are half a second, which at ten shots a second allows at most five. Each
// counted shot must also be found active in the gun's pool, so none may have expired or been
// recycled by then.
TEST_F(Combat, HoldingFireShootsAtMostTenTimesASecondFromAheadOfTheShip)
{
    LaserBillGun& gun = *ship.laserGun;
    for (int step = 0; step < 10; ++step)
        frame(0.05f, {CMD_LASER});
    EXPECT_GE(world.score->shots, 4);
    EXPECT_LE(world.score->shots, 5);
    int flying = 0;
    for (Proj* shot : gun.getPool())
        if (shot->isActive()) {
            ++flying;
            EXPECT_LT(shot->getPosition().z(), -15.0) << "the shots leave ahead of the ship";
        }
    EXPECT_EQ(flying, world.score->shots);
    ship.reset();
    EXPECT_EQ(gun.power_, 10);
    EXPECT_EQ(gun.getLevel(), 0);
}

// The rows build on one another. Going up, 24 + 7 is cut to 30; going down therefore passes
// through 23 and 16, not 24 and 17, and 16 - 7 is raised to 10. The HUD says 7 even for a step cut
// short, and stays empty only when the power did not change.
TEST_F(Combat, LaserPowerStepsBySevenWithinTenToThirtyOneLevelEach)
{
    LaserBillGun& gun = *ship.laserGun;
    const struct {
        bool up;
        int power, level;
        const char* line;  // the HUD's latest bonus line; a step that changes nothing adds none
    } steps[] = {{true, 17, 1, "laser +7"},  {true, 24, 2, "laser +7"},  {true, 30, 3, "laser +7"},
                 {true, 30, 3, ""},          {false, 23, 2, "laser -7"}, {false, 16, 1, "laser -7"},
                 {false, 10, 0, "laser -7"}, {false, 10, 0, ""}};
    for (const auto& step : steps) {
        // Clears the previous step's line, so that an empty result means this step wrote nothing.
        world.hud->reset();
        ship.changeLaserPower(step.up);
        EXPECT_EQ(gun.power_, step.power);
        EXPECT_EQ(gun.getLevel(), step.level);
        EXPECT_EQ(lastBonusLine(*world.hud), step.line);
    }
}

// Two stars lift the power from 10 to 24. Two hits leave it there, and the third takes it to 17
// and puts the count back to zero.
TEST_F(Combat, EveryThirdSurvivedHitCostsALaserStepAndALaserStarClearsTheCount)
{
    LaserBillGun& gun = *ship.laserGun;
    ship.pickUp(Collectible::kLaser, 0);
    ship.pickUp(Collectible::kLaser, 0);
    ASSERT_EQ(gun.power_, 24);
    const auto survive = [&] {
        ship.hit(osg::Vec3f(), "thing", 1);
        // Leaves the hit state without running frames, so that the next hit meets a ship in normal
        // flight.
        ship.setState(Hero::kNormal);  // as when the hit state has run out
    };
    survive();
    survive();
    EXPECT_EQ(gun.power_, 24);
    survive();
    EXPECT_EQ(gun.power_, 17);
    EXPECT_EQ(ship.hitsTaken, 0);

    // Puts two hits on the count, then raises 17 to 24 and to 30, so that the star below arrives
    // at full power.
    survive();
    survive();
    ship.changeLaserPower(true);
    ship.changeLaserPower(true);
    ASSERT_EQ(gun.power_, 30);
    ship.pickUp(Collectible::kLaser, 0);  // at full power: no change, but the count starts over
    EXPECT_EQ(gun.power_, 30);
    EXPECT_EQ(gun.getLevel(), 3);
    EXPECT_EQ(ship.hitsTaken, 0);
    // Had the count still stood at two, this hit would be the third and would take the power down
    // to 23.
    survive();
    EXPECT_EQ(gun.power_, 30);
}

// A shield star mends up to 100: 95 + 20 ends at 100 although the HUD still says +20. With a full
// shield it pays 1000 points instead. A laser star takes its step of 7 whatever its value, here 0,
// and an unknown genre such as 9 changes nothing and writes no line.
TEST_F(Combat, PickupsPayByKind)
{
    Score& score = *world.score;
    const struct {
        int shieldBefore, genre, value, shieldAfter, points, lockStock;
        const char* line;
    } cases[] = {
        {100, Collectible::kShield, 20, 100, 1000, 8, "score +1000"},  // nothing to mend: points
        {95, Collectible::kShield, 20, 100, 0, 8, "shield +20"},
        {50, Collectible::kShield, 20, 70, 0, 8, "shield +20"},
        {50, Collectible::kScore, 10000, 50, 10000, 8, "score +10000"},
        {50, Collectible::kMissile, 4, 50, 0, 12, "missile +4"},
        {50, Collectible::kLaser, 0, 50, 0, 8, "laser +7"},
        {50, 9, 500, 50, 0, 8, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ship.reset();
        world.hud->reset();
        score.points = 0;
        ship.shield = c.shieldBefore;
        ship.pickUp(c.genre, c.value);
        EXPECT_EQ(ship.shield, c.shieldAfter);
        EXPECT_EQ(score.points, c.points);
        EXPECT_EQ(ship.launcher->maxCapacity_, c.lockStock);
        EXPECT_EQ(lastBonusLine(*world.hud), c.line);
    }
}

// Supplies four gates worth 100 points each, to be passed by calling passObstacle directly, with
// no collision step needed.
class Passages : public ShipTest {
protected:
    Passages()
    {
        // The gates wait at z = 1100, 1200, 1300 and 1400, behind a ship that flies toward minus
        // z, so that none is touched by accident.
        float away = 1000.0f;
        for (auto& gate : gates) {
            gate = std::make_unique<Thing>(world.collision, 0x080, 0x002);
            gate->placeAt(osg::Vec3f(0, 0, away += 100.0f));
        }
    }
    void pass(int gate) { ship.passObstacle(gates[gate]->box, 100); }
    int floatingStars() const
    {
        int floating = 0;
        for (const auto& star : world.collectibles->collectibles_)
            floating += star->state_ == Collectible::kFloating ? 1 : 0;
        return floating;
    }

    std::unique_ptr<Thing> gates[4];
};

// Real contact counts the gate and takes its box out of the collision world. Passing the same box
// again by hand must add nothing, because the ship remembers the boxes of the running chain in
// passedBoxes.
TEST_F(Passages, FlyingThroughAPassageCountsItOnceAndSwitchesItOff)
{
    gates[0]->placeAt(ship.getPosition());
    touch();
    EXPECT_EQ(ship.pendingPassages, 1);
    EXPECT_FALSE(gates[0]->box->isInWorld());
    pass(0);
    EXPECT_EQ(ship.pendingPassages, 1);
    EXPECT_EQ(ship.passageChain, 1);
}

// The third passage comes 0.05 s after the first two and restarts the wait. Exactly 0.1 s later
// nothing is paid yet; the next 0.01 s pays all three at once, 3 x 100 points and three kills.
TEST_F(Passages, PointsAndKillsReachTheScoreJustAfterTheBurst)
{
    Score& score = *world.score;
    pass(0);
    pass(1);
    frame(0.05f);
    pass(2);
    frame(0.1f);
    EXPECT_EQ(score.points, 0) << "not more than 0.1 s after the last passage";
    frame(0.01f);
    EXPECT_EQ(score.points, 300);
    EXPECT_EQ(score.kills, 3);
    EXPECT_EQ(ship.pendingPassages, 0);

    // A hit before the flush loses the passages' points.
    pass(3);
    ship.hit(osg::Vec3f(), "thing", 5);
    frame(0.2f);
    EXPECT_EQ(score.points, 300);
    EXPECT_EQ(ship.passageChain, 0);
}

// Only a chain of three or more is closed by quiet time: two passages survive 0.9 s of it. After
// the third, 0.3 s is too short and 0.6 s is past the half second. Closing also empties
// passedBoxes, so the same gates can count again.
TEST_F(Passages, AChainOfThreeEndsAfterHalfASecondOfQuietTwoKeepCounting)
{
    pass(0);
    pass(1);
    frame(0.3f);
    frame(0.3f);
    frame(0.3f);
    EXPECT_EQ(ship.passageChain, 2) << "two passages are not reset by the quiet time";
    pass(2);
    frame(0.3f);
    EXPECT_EQ(ship.passageChain, 3);
    EXPECT_EQ(floatingStars(), 0);
    frame(0.3f);
    EXPECT_EQ(ship.passageChain, 0);
    EXPECT_TRUE(ship.passedBoxes.empty());

    // The chain's reward: "great!" and one star 150 units ahead of the player.
    const Hud& hud = *world.hud;
    EXPECT_EQ(hud.messageText->getText().createUTF8EncodedString(), "great!");
    EXPECT_EQ(hud.messageText->getColor().a(), 1.0f);
    ASSERT_EQ(floatingStars(), 1);
    for (const auto& star : world.collectibles->collectibles_) {
        if (star->state_ == Collectible::kFloating) {
            EXPECT_EQ(osg::Vec3f(star->getMatrix().getTrans()), world.getPlayerPosition() - osg::Vec3f(0, 0, 150));
        }
    }
}

// The ship flies without its model when the model files cannot be read.
class ShipWithoutData : public ShipTest {
protected:
    // Builds the whole fixture without data files, which leaves the ship's model and wireframe
    // null.
    ShipWithoutData() : ShipTest(WorldFixture::Data::none) {}
};

TEST_F(ShipWithoutData, FliesDashesAndDiesWithoutItsModel)
{
    EXPECT_EQ(ship.model, nullptr);
    EXPECT_EQ(ship.wireframe, nullptr);
    frame(0.1f, {CMD_DASH_LEFT});
    for (int step = 0; step < 10; ++step)
        frame(0.1f, {CMD_LEFT});
    EXPECT_LT(ship.getPosition().x(), 0.0f);
    ship.hit(osg::Vec3f(), "thing", 100);
    // Three seconds cover the half second of dying and the two seconds of fading, with some to
    // spare.
    for (int step = 0; step < 30; ++step)
        frame(0.1f);
    EXPECT_EQ(ship.getState(), Hero::kOver);
}

}  // namespace
