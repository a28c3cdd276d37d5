/*
 * Checks how steering input becomes movement, tilt and camera motion. Most tests hold commands
 * over a series of frame() calls and compare the ship's position, angles and node attitudes; a few
 * call move() or updateVelocity() directly to isolate one step. Tuning values are overwritten in
 * ship.properties so that limits fall on exact frame counts, or so that a slow turn completes
 * within one frame.
 */
#include <cmath>

#include "ship_fixture.h"
#include "world/collision/world_matrix.h"

namespace {

using Flight = ShipTest;

// The threshold 25/2048 is about 0.012207. From 0.5, a value of 0.4878 is 0.0122 away and is
// dropped as jitter, while 0.5123 is 0.0123 away and passes. A dropped value also leaves previousX
// alone, so slow drift adds up until it crosses the threshold.
TEST_F(Flight, SmallSteeringChangesAreJitterAndTheDeadZoneCutsInsideIt)
{
    // The bank reaches its target at once, so bankAngle shows the steering value used.
    ship.properties.bankRate = 1000.0f;
    // With a limit of 1 the bank target equals the steering value itself.
    ship.properties.maxBank = 1.0f;
    const struct {
        float previous, value;
        int deadZone;
        float used, previousAfter;
    } cases[] = {
        {0.0f, 1.0f, 0, 1.0f, 1.0f},        // a full key press always passes
        {0.5f, 0.51f, 0, 0.5f, 0.5f},       // under 25/2048 away: the last value
        {0.5f, 0.4878f, 0, 0.5f, 0.5f},
        {0.5f, 0.5123f, 0, 0.5123f, 0.5123f},
        {0.0f, 0.02f, 0, 0.02f, 0.02f},     // dead zone 0 cuts nothing
        {0.0f, 0.5f, 1, 0.0f, 0.5f},        // dead zone 1: only full deflection steers,
        {0.0f, 1.0f, 1, 1.0f, 1.0f},        // and the filter keeps the value before the cut
        {0.0f, -1.0f, 1, -1.0f, -1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.previous << " -> " << c.value << " dead zone " << c.deadZone);
        ship.reset();
        ship.properties.deadZone = c.deadZone;
        ship.previousX = c.previous;
        fixture.input.commands.fill(0.0f);
        // Commands hold strengths without a sign, so a negative value becomes a positive press of
        // the left key.
        fixture.input.commands[c.value < 0 ? CMD_LEFT : CMD_RIGHT] = std::fabs(c.value);
        ship.move(0.01f);
        EXPECT_FLOAT_EQ(ship.bankAngle, c.used);
        EXPECT_FLOAT_EQ(ship.previousX, c.previousAfter);
    }
}

TEST_F(Flight, TheShipMovesAtWholeUnitsPerSecond)
{
    ship.returning = true;  // no acceleration: the speed stays as set
    ship.velocity.set(0.9f, -0.9f);
    ship.updateVelocity(1.0f, 0.0f, 0.0f);
    EXPECT_EQ(ship.getPosition(), osg::Vec3f(0, 0, 0));
    ship.velocity.set(1.9f, -2.5f);
    ship.updateVelocity(0.5f, 0.0f, 0.0f);
    EXPECT_EQ(ship.getPosition(), osg::Vec3f(0.5f, -1.0f, 0));
}

// 50 / 80 = 0.625 s is ten frames of 0.0625 s. After nine, 80 x 0.5625 = 45; the tenth reaches 50,
// and the eleventh must not go beyond it. The speed limit climbs in step with the speed.
TEST_F(Flight, FullSteeringReachesFullSpeedAfterMaxSpeedOverAccelSeconds)
{
    ship.properties.accelX = 80.0f;
    ship.properties.maxSpeedX = 50;  // 0.625 s
    for (int step = 1; step <= 9; ++step)
        frame(0.0625f, {CMD_RIGHT});
    EXPECT_FLOAT_EQ(ship.speedLimitX, 45.0f);
    EXPECT_FLOAT_EQ(ship.velocity.x(), 45.0f);
    frame(0.0625f, {CMD_RIGHT});
    EXPECT_FLOAT_EQ(ship.speedLimitX, 50.0f);
    EXPECT_FLOAT_EQ(ship.velocity.x(), 50.0f);
    frame(0.0625f, {CMD_RIGHT});
    EXPECT_FLOAT_EQ(ship.velocity.x(), 50.0f);
    EXPECT_GT(ship.getPosition().x(), 0.0f);
    EXPECT_EQ(ship.getPosition().y(), 0.0f);

    // Let go: the ship brakes to a stop and stays where it got to.
    for (int step = 0; step < 20; ++step)
        frame(0.0625f);
    EXPECT_EQ(ship.velocity.x(), 0.0f);
    // Braking must end at exactly zero speed, since a small remainder would make the ship creep on
    // or swing back in the next frame.
    const float stopped = ship.getPosition().x();
    frame(0.0625f);
    EXPECT_EQ(ship.getPosition().x(), stopped);
}

// The fast pitchRate brings pitchAngle to its full 0.8 in one frame, yet the node turns by only
// 0.3: maxBank limits the rotation applied, not the stored angle. A positive x in the quaternion
// lifts a nose that points toward minus z.
TEST_F(Flight, DownRaisesTheShipAndTheBankLimitHoldsThePitch)
{
    ship.properties.maxBank = 0.3f;
    ship.properties.maxPitch = 0.8f;
    ship.properties.pitchRate = 1000.0f;
    frame(0.1f, {CMD_DOWN});
    EXPECT_FLOAT_EQ(ship.pitchAngle, 0.8f);
    EXPECT_NEAR(hero::rotationAngle(ship.pitchNode->getAttitude()), 0.3f, 1e-6);
    EXPECT_GT(ship.pitchNode->getAttitude().x(), 0.0) << "the nose goes up";
    for (int step = 0; step < 5; ++step)
        frame(0.1f, {CMD_DOWN});
    EXPECT_GT(ship.getPosition().y(), 0.0f);
}

// Ten seconds of steering are enough to reach both bounds. The camera's offset is the ship's share
// of its bound times the camera's range, so at -boundX it is exactly -cameraRangeX. Its z never
// follows the ship.
TEST_F(Flight, AtItsBoundsTheShipStopsAndTheCameraIsDisplacedByItsWholeRange)
{
    const HeroProperties& p = ship.properties;
    for (int step = 0; step < 200; ++step)
        frame(0.05f, {CMD_LEFT, CMD_UP});
    EXPECT_EQ(ship.getPosition().x(), static_cast<float>(-p.boundX));
    EXPECT_EQ(ship.getPosition().y(), static_cast<float>(-p.boundY));
    EXPECT_FLOAT_EQ(static_cast<float>(ship.cameraRoot->getPosition().x()), -p.cameraRangeX);
    EXPECT_FLOAT_EQ(static_cast<float>(ship.cameraRoot->getPosition().y()), -p.cameraRangeY);
    EXPECT_EQ(static_cast<float>(ship.cameraRoot->getPosition().z()), p.cameraStart.z());

    // A reset puts the camera back behind the ship at once.
    ship.reset();
    // The same share applied to the start position. It is compared without running a frame, so the
    // camera may not glide there.
    EXPECT_EQ(osg::Vec3f(ship.cameraRoot->getPosition()),
              osg::Vec3f(p.startPosition.x() / p.boundX * p.cameraRangeX,
                         p.startPosition.y() / p.boundY * p.cameraRangeY, p.cameraStart.z()));
}

// The frame that starts the dash adds no time to it. Two more frames bring it to exactly 0.25 s,
// which still counts as dashing, and the fourth ends it at 0.375 s. Three frames of travel at 80
// units a second make 30 units.
TEST_F(Flight, BothDashKeysInOneFrameDashRightAndAHeldKeyRepeatsAfterTheCooldown)
{
    ship.properties.dashDuration = 0.25f;
    ship.properties.dashCooldown = 0.5f;
    ship.properties.dashSpeed = 80.0f;
    frame(0.125f, {CMD_DASH_LEFT, CMD_DASH_RIGHT});
    EXPECT_EQ(ship.getState(), hero::Hero::kDash);
    EXPECT_EQ(ship.dashSide, 1);
    frame(0.125f, {CMD_DASH_RIGHT});
    frame(0.125f, {CMD_DASH_RIGHT});
    EXPECT_EQ(ship.getState(), hero::Hero::kDash);
    frame(0.125f, {CMD_DASH_RIGHT});  // 0.375 s in the dash: over
    EXPECT_EQ(ship.getState(), hero::Hero::kNormal);
    EXPECT_EQ(ship.dashClock, 0.0f);
    EXPECT_FLOAT_EQ(ship.getPosition().x(), 3 * 80.0f * 0.125f);

    int frames = 0;
    // The cooldown of 0.5 s is four frames of 0.125 s. The cap of ten makes a dash that never
    // comes fail the check below instead of looping forever.
    while (ship.getState() != hero::Hero::kDash && frames < 10) {
        frame(0.125f, {CMD_DASH_RIGHT});
        ++frames;
    }
    EXPECT_EQ(frames, 4) << "the next dash waits for the cooldown";
}

// An inverse cosine is defined only from -1 to 1, so a quaternion whose w lies just outside would
// yield NaN. Once in the camera's attitude, a NaN would spread through every later product and
// into the view matrix, which is why all 16 elements are checked after a few frames.
TEST_F(Flight, AProductRotationJustBeyondUnitLengthLeavesTheCameraFinite)
{
    // What many small turns of the camera multiplied together come to.
    ship.cameraRoot->setAttitude(osg::Quat(0.0, 1.0e-9, 0.0, 1.0000001));
    ship.cameraRollNode->setAttitude(osg::Quat(0.05, osg::Vec3d(0, 0, 1)));
    EXPECT_EQ(hero::rotationAngle(ship.cameraRoot->getAttitude()), 0.0f);
    EXPECT_FALSE(std::isnan(hero::rotationAngle(osg::Quat(0, 0, 0, -1.0000001))));

    for (int step = 0; step < 3; ++step)
        frame(0.02f);
    osg::Matrix camera;
    ASSERT_TRUE(visibleWorldMatrix(ship.cameraNode.get(), camera));
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(std::isfinite(camera.ptr()[i])) << i;
    EXPECT_FALSE(ship.cameraRollNode->getAttitude().asVec4().isNaN());
}

// The checks after half a second of steering prove that there is something to undo, as otherwise a
// ship that never tilted would pass. Five seconds without input must then bring the bank, pitch,
// lean and both camera turns back to zero.
TEST_F(Flight, LettingGoReturnsTheShipToRest)
{
    for (int step = 0; step < 10; ++step)
        frame(0.05f, {CMD_RIGHT, CMD_UP});
    EXPECT_GT(hero::rotationAngle(ship.bankNode->getAttitude()), 0.1f);
    EXPECT_GT(hero::rotationAngle(ship.leanNode->getAttitude()), 0.1f);
    EXPECT_GT(hero::rotationAngle(ship.cameraRoot->getAttitude()), 0.0f);
    for (int step = 0; step < 100; ++step)
        frame(0.05f);
    EXPECT_NEAR(hero::rotationAngle(ship.bankNode->getAttitude()), 0.0f, 1e-3);
    EXPECT_NEAR(hero::rotationAngle(ship.pitchNode->getAttitude()), 0.0f, 1e-3);
    EXPECT_NEAR(hero::rotationAngle(ship.leanNode->getAttitude()), 0.0f, 1e-3);
    EXPECT_NEAR(hero::rotationAngle(ship.cameraRoot->getAttitude()), 0.0f, 1e-3);
    EXPECT_NEAR(hero::rotationAngle(ship.cameraRollNode->getAttitude()), 0.0f, 1e-3);
}

// One second of the lean key reaches leanKeyAngle exactly and stays there. The position must not
// change at all, since this key is not a steering command.
TEST_F(Flight, TheLeanKeysRollTheShipEdgeOnWithoutSteering)
{
    for (int step = 0; step < 20; ++step)
        frame(0.05f, {CMD_LEAN_RIGHT});
    EXPECT_FLOAT_EQ(ship.leanAngle, ship.properties.leanKeyAngle);
    EXPECT_TRUE(ship.leanKeyActive);
    EXPECT_EQ(ship.getPosition(), osg::Vec3f(0, 0, 0));
}

}  // namespace

// Brings the ship into the middle of its returns and of a hit shake before resetting, which the
// ASSERT lines confirm.
TEST_F(Flight, AResetPutsEveryReturnAndTheHitShakeAtRest)
{
    for (int step = 0; step < 10; ++step)
        frame(0.05f, {CMD_LEFT, CMD_UP});
    frame(0.05f);  // released: the ship, its lean and the camera start back
    ASSERT_TRUE(ship.leanReturning);
    ASSERT_TRUE(ship.cameraReturning);
    ship.hit(osg::Vec3f(10, 0, 0), "thing", 5);
    frame(0.05f);
    ASSERT_NE(ship.cameraNode->getPosition(), osg::Vec3d()) << "the shake bobs the camera";

    ship.reset();
    EXPECT_FALSE(ship.returning);
    EXPECT_FALSE(ship.leanReturning);
    EXPECT_FALSE(ship.cameraReturning);
    EXPECT_EQ(ship.cameraNode->getPosition(), osg::Vec3d());
    // The flags alone would not reveal a leftover return or shake that moves a node later, so a
    // few more frames must keep each node exactly at rest.
    for (int step = 0; step < 4; ++step) {
        frame(0.05f);
        EXPECT_EQ(ship.leanNode->getAttitude(), osg::Quat());
        EXPECT_EQ(ship.cameraRoot->getAttitude(), osg::Quat());
        EXPECT_EQ(ship.cameraRollNode->getAttitude(), osg::Quat());
        EXPECT_EQ(ship.cameraNode->getPosition(), osg::Vec3d());
    }
}
