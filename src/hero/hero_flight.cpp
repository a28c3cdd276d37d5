// The ship's flight: steering, the turning of its node chain, the camera, the dash.
#include <algorithm>
#include <cmath>

#include "app/input.h"
#include "hero/hero.h"
#include "world/effects/trail_model.h"

namespace hero {
namespace {

// Steering changes smaller than this are taken for the device's jitter (25/2048).
constexpr float kSteeringJitter = 0.01220703125f;
// Steering is slowed this much while the ship recovers from a hit.
constexpr float kSlowedSteering = 0.6f;

// These signs must agree with the negativeAxis flags that updateTweens passes to signedAngle: bank
// and lean turn about negative axes, pitch about a positive one. If only one side is flipped, an
// angle read back from a tween changes sign.
const osg::Vec3 kBankAxis(0.0f, -1.0f, 0.0f);
const osg::Vec3 kPitchAxis(1.0f, 0.0f, 0.0f);
const osg::Vec3 kLeanAxis(0.0f, 0.0f, -1.0f);
const osg::Vec3 kWobbleAxis(0.0f, 0.0f, 1.0f);
const osg::Vec3 kCameraRollAxis(0.0f, 0.0f, 1.0f);
const osg::Vec3 kCameraYawAxis(0.0f, -1.0f, 0.0f);

// Commands are stored as floats; any value but 0, however small, counts as pressed.
bool pressed(Command command)
{
    return Input::instance()->commands[command] != 0.0f;
}

float command(Command which)
{
    return Input::instance()->commands[which];
}

// Moves angle toward target by at most rate * dt without passing it, and turns the node by
// the new angle about its axis.
void turnToward(osg::PositionAttitudeTransform* node, const osg::Vec3& axis, float& angle,
                float target, float rate, float dt)
{
    // An angle already on target takes the downward branch, passes below it and is set back to it.
    // From 0.28 toward 0.3 at rate 2 with dt 0.02 the step gives 0.32, held to 0.3.
    const bool up = target - angle > 0.0f;
    float next = angle + (up ? rate * dt : -rate * dt);
    if (up && next > target)
        next = target;
    if (!up && next < target)
        next = target;
    angle = next;
    node->setAttitude(osg::Quat(angle, axis));
}

// The rotation's angle, signed by its component on the axis it turns about.
float signedAngle(float axisComponent, bool negativeAxis, const osg::Quat& rotation)
{
    const float angle = rotationAngle(rotation);
    // About a negative axis a positive turn has a negative component, so the sign is flipped back:
    // a bank whose y is below 0 comes out positive.
    return (axisComponent > 0.0f) == negativeAxis ? -angle : angle;
}

// Beyond limit the rotation is replaced by exactly the limit about the axis it leans to.
void limitRotation(osg::PositionAttitudeTransform* node, float limit, int axis)
{
    const osg::Quat& rotation = node->getAttitude();
    if (rotationAngle(rotation) <= limit)
        return;
    osg::Vec3 direction;
    // The other components are dropped, so the result turns purely about this axis; a component of
    // exactly 0 counts as negative.
    direction[axis] = rotation.asVec4()[axis] > 0.0 ? 1.0f : -1.0f;
    node->setAttitude(osg::Quat(limit, direction));
}

void startReturn(Interpolator<osg::Quat>& tween, const osg::Quat& from, float seconds)
{
    tween.start(from, osg::Quat(), seconds, Interpolator<osg::Quat>::kSmooth);
}

}  // namespace

void Hero::filterSteering(float& value, float& previous) const
{
    // The comparison is with the last accepted value, not the last reading, so a slow drift still
    // gets through: with 0.5 accepted, 0.51 is held at 0.5 and 0.52 is taken.
    if (previous - kSteeringJitter < value && value < previous + kSteeringJitter)
        value = previous;
    else
        previous = value;
}

// One step of flight. Steering or the return sets the attitudes first, then tweens and brakes run,
// the limits hold the result, the ship moves, and the camera is placed from the final position.
void Hero::move(float dt)
{
    // Opposite commands cancel out. CMD_DOWN counts as positive and moves the ship toward +y.
    float x = command(CMD_RIGHT) - command(CMD_LEFT);
    float y = command(CMD_DOWN) - command(CMD_UP);
    filterSteering(x, previousX);
    filterSteering(y, previousY);
    // A whole number: at the default 0 neither test can hold and no steering is dropped.
    const float deadZone = static_cast<float>(properties.deadZone);
    if (-deadZone < x && x < deadZone)
        x = 0.0f;
    if (-deadZone < y && y < deadZone)
        y = 0.0f;
    // Scaled after the dead zone, so slowed steering is not swallowed by it. Full steering becomes
    // 0.6, which also lowers the top speed in moveAxis, from 60 to 36 on x.
    if (slowTimer > 0.0f) {
        x *= kSlowedSteering;
        y *= kSlowedSteering;
    }

    const bool steering = x != 0.0f || y != 0.0f;
    if (!steering) {
        // Must come before returnToNeutral, which reads the leanKeyActive set here.
        lean(dt);
    } else {
        bank(dt, x);
        pitch(dt, y);
    }
    if (!steering && !returning)
        returnToNeutral();
    turnCamera(dt, x, y);
    updateTweens(dt);

    // moveAxis leaves the speed alone while returning, so these brakes slow the ship instead. A
    // speed of 60 at 260 per second is gone in about 0.23 s; crossing 0 ends the brake rather than
    // reversing the ship.
    if (brakeXPositive) {
        velocity.x() -= properties.accelX * dt;
        if (velocity.x() <= 0.0f) {
            velocity.x() = 0.0f;
            brakeXPositive = false;
        }
    }
    if (brakeXNegative) {
        velocity.x() += properties.accelX * dt;
        if (velocity.x() >= 0.0f) {
            velocity.x() = 0.0f;
            brakeXNegative = false;
        }
    }
    if (brakeYPositive) {
        velocity.y() -= properties.accelY * dt;
        if (velocity.y() < 0.0f) {
            velocity.y() = 0.0f;
            brakeYPositive = false;
        }
    }
    if (brakeYNegative) {
        velocity.y() += properties.accelY * dt;
        if (velocity.y() > 0.0f) {
            velocity.y() = 0.0f;
            brakeYNegative = false;
        }
    }

    // Comes after everything that turns a node, as turnCamera and the tweens apply no limit of
    // their own.
    limitAngles();
    updateVelocity(dt, x, y);
    clampPosition();
    updateCamera();
}

// Called for steering on either axis; with x at 0 it turns the bank and lean back toward level at
// their own rates. Clearing the return flags hands the nodes back to steering, otherwise
// updateTweens would overwrite these attitudes in the same step.
void Hero::bank(float dt, float x)
{
    turnToward(bankNode.get(), kBankAxis, bankAngle, properties.maxBank * x, properties.bankRate, dt);
    returning = false;
    leanReturning = false;
    cameraReturning = false;
    brakeXPositive = false;
    brakeXNegative = false;

    float target = properties.maxLean * x;
    float rate = properties.leanRate;
    // A lean key replaces the lean that comes with steering, in both angle and rate; with both
    // keys held, left wins.
    if (pressed(CMD_LEAN_LEFT) || pressed(CMD_LEAN_RIGHT)) {
        target = pressed(CMD_LEAN_LEFT) ? -properties.leanKeyAngle : properties.leanKeyAngle;
        rate = properties.leanKeyRate;
    }
    turnToward(leanNode.get(), kLeanAxis, leanAngle, target, rate, dt);
}

void Hero::pitch(float dt, float y)
{
    turnToward(pitchNode.get(), kPitchAxis, pitchAngle, properties.maxPitch * y,
               properties.pitchRate, dt);
    returning = false;
    brakeYPositive = false;
    brakeYNegative = false;
}

// Handles the lean keys while there is no steering. Without a key it leaves the node alone, so
// that returnToNeutral can level it.
void Hero::lean(float dt)
{
    float target;
    if (pressed(CMD_LEAN_LEFT)) {
        target = -properties.leanKeyAngle;
    } else if (pressed(CMD_LEAN_RIGHT)) {
        target = properties.leanKeyAngle;
    } else {
        leanKeyActive = false;
        return;
    }
    leanKeyActive = true;
    // Stops a running return, which would otherwise write over the key's lean.
    leanReturning = false;
    leanTween.active = false;
    turnToward(leanNode.get(), kLeanAxis, leanAngle, target, properties.leanKeyRate, dt);
}

void Hero::returnToNeutral()
{
    // The slower of the two sets the time for both, so bank and pitch level out together: a bank
    // of 0.3 and a pitch of 0.12 at rate 1.2 need 0.25 s and 0.1 s, and both take 0.25 s.
    const float seconds =
        std::max(rotationAngle(bankNode->getAttitude()) / properties.bankReturnRate,
                 rotationAngle(pitchNode->getAttitude()) / properties.pitchReturnRate);
    startReturn(bankTween, bankNode->getAttitude(), seconds);
    startReturn(pitchTween, pitchNode->getAttitude(), seconds);

    // A lean held by its key is left alone, and one already on its way back is not started afresh.
    if (!leanKeyActive && rotationAngle(leanNode->getAttitude()) != 0.0f && !leanReturning) {
        startReturn(leanTween, leanNode->getAttitude(), properties.leanReturnTime);
        leanReturning = true;
    }
    returning = true;

    if (velocity.x() > 0.0f)
        brakeXPositive = true;
    else if (velocity.x() < 0.0f)
        brakeXNegative = true;
    // A y speed of 0 takes the negative brake too; the next braking step lifts it above 0, sets it
    // back to 0 and clears the flag.
    if (velocity.y() > 0.0f)
        brakeYPositive = true;
    else
        brakeYNegative = true;

    const float yaw = rotationAngle(cameraRoot->getAttitude());
    // The time grows with the yaw: 2 s from the full cameraYaw, 1 s from half of it.
    const float cameraSeconds = 2.0f * yaw / properties.cameraYaw;
    if ((yaw != 0.0f || rotationAngle(cameraRollNode->getAttitude()) != 0.0f) && !cameraReturning) {
        cameraReturning = true;
        startReturn(cameraYawTween, cameraRoot->getAttitude(), cameraSeconds);
        startReturn(cameraRollTween, cameraRollNode->getAttitude(), cameraSeconds);
    }
}

// Plays the returns that are under way. The angles are read back from the tweens so that
// turnToward, when steering resumes, starts from the attitude shown and does not jump.
void Hero::updateTweens(float dt)
{
    if (returning) {
        bankTween.update(dt);
        bankNode->setAttitude(bankTween.current);
        bankAngle = signedAngle(static_cast<float>(bankTween.current.y()), true, bankTween.current);
        pitchTween.update(dt);
        pitchNode->setAttitude(pitchTween.current);
        pitchAngle = signedAngle(static_cast<float>(pitchTween.current.x()), false, pitchTween.current);
    }
    if (leanReturning) {
        leanTween.update(dt);
        leanNode->setAttitude(leanTween.current);
        leanAngle = signedAngle(static_cast<float>(leanTween.current.z()), true, leanTween.current);
    }
    if (cameraReturning) {
        cameraYawTween.update(dt);
        cameraRoot->setAttitude(cameraYawTween.current);
        cameraRollTween.update(dt);
        cameraRollNode->setAttitude(cameraRollTween.current);
    }
    // Once returning drops, the next move without steering calls returnToNeutral again, so a lean
    // key released during the return gets its tween then.
    if (bankTween.finished && pitchTween.finished) {
        returning = false;
        bankTween.active = false;
        pitchTween.active = false;
    }
    if (leanTween.finished) {
        leanReturning = false;
        leanTween.active = false;
    }
    if (cameraYawTween.finished && cameraRollTween.finished)
        cameraReturning = false;
}

// Corrects the nodes only; the stored bank, pitch and lean angles keep their values.
void Hero::limitAngles()
{
    limitRotation(bankNode.get(), properties.maxBank, 1);
    if (pressed(CMD_LEAN_LEFT) || pressed(CMD_LEAN_RIGHT))
        limitRotation(leanNode.get(), properties.leanKeyAngle, 2);
    // The bank limit holds the pitch too.
    limitRotation(pitchNode.get(), properties.maxBank, 0);
    limitRotation(cameraRollNode.get(), properties.cameraRoll, 2);
    limitRotation(cameraRoot.get(), properties.cameraYaw, 1);
}

// Adds a small turn to the present attitude at each step, so it builds up while x is held: at full
// x the yaw reaches its limit after one second. limitAngles stops it there.
void Hero::turnCamera(float dt, float x, float)
{
    cameraRollNode->setAttitude(cameraRollNode->getAttitude() *
                                osg::Quat(properties.cameraRoll * x * dt, kCameraRollAxis));
    cameraRoot->setAttitude(cameraRoot->getAttitude() *
                            osg::Quat(properties.cameraYaw * x * dt, kCameraYawAxis));
}

void Hero::moveAxis(float dt, float value, float accel, int maxSpeed, float& speedLimit,
                    float& speed, float push, float& coordinate) const
{
    if (!returning) {
        speed += accel * value * dt;
        const float fullSpeed = static_cast<float>(maxSpeed);
        // The limit moves by at most accel * dt toward the speed the steering asks for. With dt
        // 0.016 and accel 260, halving full steering takes it from 60 to 55.84, not straight to
        // 30, so the ship eases down.
        float limit = std::min(fullSpeed * std::fabs(value), speedLimit + accel * dt);
        limit = std::min(limit, fullSpeed);
        limit = std::max(limit, speedLimit - accel * dt);
        limit = std::max(limit, 0.0f);
        speedLimit = limit;
        speed = std::clamp(speed, -limit, limit);
    }
    // The ship moves at whole units per second; while knocked back only the push counts.
    float step = std::trunc(speed + push * dt);
    // Takes the ship's own speed out again: 60 with a push of 40 gives 100, then 40.
    if (hitTimer > 0.0f)
        step = std::trunc(step - speed);
    coordinate += step * dt;
}

// velocity and the speed limits are passed by reference and updated in moveAxis; z stays as it
// was.
void Hero::updateVelocity(float dt, float x, float y)
{
    osg::Vec3d position = root->getPosition();
    float px = static_cast<float>(position.x());
    float py = static_cast<float>(position.y());
    moveAxis(dt, x, properties.accelX, properties.maxSpeedX, speedLimitX, velocity.x(),
             knockBack.x(), px);
    moveAxis(dt, y, properties.accelY, properties.maxSpeedY, speedLimitY, velocity.y(),
             knockBack.y(), py);
    root->setPosition(osg::Vec3d(px, py, position.z()));
}

// Only the position is held at the bounds; velocity is not touched.
void Hero::clampPosition()
{
    osg::Vec3d position = root->getPosition();
    const double bx = static_cast<float>(properties.boundX);
    const double by = static_cast<float>(properties.boundY);
    if (position.x() > bx)
        position.x() = bx;
    else if (position.x() < -bx)
        position.x() = -bx;
    if (position.y() > by)
        position.y() = by;
    else if (position.y() < -by)
        position.y() = -by;
    root->setPosition(position);
}

void Hero::updateCamera()
{
    const osg::Vec3d& ship = root->getPosition();
    const float x = static_cast<float>(ship.x());
    const float y = static_cast<float>(ship.y());
    const osg::Vec3d& camera = cameraRoot->getPosition();
    // Maps the ship's place within its bounds onto the camera's range: x 15 of 30 with a range of
    // 22 puts the camera at 11. Running after clampPosition keeps it within that range; a bound of
    // 0 would divide by zero.
    cameraRoot->setPosition(osg::Vec3d(
        x / static_cast<float>(properties.boundX) * static_cast<float>(properties.cameraRangeX),
        y / static_cast<float>(properties.boundY) * static_cast<float>(properties.cameraRangeY),
        camera.z()));
}

void Hero::updateWobble(float dt)
{
    // Flipping the phase also flips the sign of swing. One pass ends at +wobbleAngle and the next
    // begins there, so the node does not jump.
    if (wobbleTimer < 0.0f) {
        wobbleTimer = properties.wobbleTime;
        wobblePhase = !wobblePhase;
    }
    const float swing =
        2.0f * smoothStep(properties.wobbleTime - wobbleTimer, properties.wobbleTime) - 1.0f;
    const float angle = wobblePhase ? swing * properties.wobbleAngle : -swing * properties.wobbleAngle;
    wobbleNode->setAttitude(osg::Quat(angle, kWobbleAxis));
    wobbleTimer -= dt;
}

void Hero::checkDash(float)
{
    // The trail stays visible after a dash until the cooldown has passed, and is hidden below.
    if (properties.dashCooldown > dashClock)
        return;
    trail->setNodeMask(0);
    if (pressed(CMD_DASH_LEFT))
        startDash(0);
    // With both commands pressed this second call decides the side.
    if (pressed(CMD_DASH_RIGHT))
        startDash(1);
}

void Hero::startDash(int side)
{
    dashSound.play();
    setState(kDash);
    // Must come before the lines below: it sets brakes from the velocity, and even a speed of 0
    // would set brakeYNegative. The dash needs speed and brakes cleared.
    returnToNeutral();
    velocity.set(0.0f, 0.0f);
    brakeXPositive = false;
    brakeXNegative = false;
    brakeYPositive = false;
    brakeYNegative = false;
    dashSide = side;
    trail->setNodeMask(1);
    trail->snapToHero();
}

// Replaces move during a dash: steering is not read, while the return begun by startDash plays on.
// With the defaults the ship covers about 25 units, 100 per second for 0.25 s, unless a bound
// stops it.
void Hero::updateDash(float dt)
{
    const float step = properties.dashSpeed * dt;
    root->setPosition(root->getPosition() + osg::Vec3d(dashSide == 1 ? step : -step, 0.0, 0.0));
    updateTweens(dt);
    limitAngles();
    clampPosition();
    updateCamera();
    if (stateTime > properties.dashDuration) {
        if (model)
            model->setNodeMask(1);
        setState(kNormal);
        // The cooldown counts from the end of the dash, not its start.
        dashClock = 0.0f;
    }
}

}  // namespace hero
