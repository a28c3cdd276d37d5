/*
 * Turns enemy attitude nodes step by step toward a direction and keeps nothing between calls. Each
 * step reads the present angle out of a quaternion with signedAngleAbout, moves it with approach
 * and writes a new rotation about that one axis, so whatever the node held about other axes is
 * lost. Yaw is wrapped to a positive angle before it is compared, while pitch and bank keep their
 * sign.
 */
#include "enemies/steering.h"

#include <algorithm>
#include <cmath>

#include <osg/Math>

#include "enemies/enemy.h"
#include "enemies/snake/snake_base.h"

namespace {

const float kTwoPi = 2.0f * osg::PIf;
constexpr float kMaxBank = 0.7853981852531433f;
const osg::Vec3d kForward(0.0, 0.0, -1.0);
const osg::Vec3d kYAxis(0.0, 1.0, 0.0);
const osg::Vec3d kXAxis(1.0, 0.0, 0.0);
const osg::Vec3d kZAxis(0.0, 0.0, 1.0);

float wrapAngle(float angle)
{
    // fmod keeps the sign of its input, so -1.57 stays as it is and the added full turn makes it
    // 4.71.
    angle = std::fmod(angle, kTwoPi);
    return angle < 0.0f ? angle + kTwoPi : angle;
}

float approach(float current, float target, float step)
{
    // Stops exactly on the target, which bankIntoTurn needs: it levels the bank only when the
    // difference is exactly 0.
    if (current < target)
        return std::min(current + step, target);
    return std::max(current - step, target);
}

// The angle of a rotation about the axis, negative when its own axis points the other way.
float signedAngleAbout(const osg::Quat& rotation, const osg::Vec3d& axis)
{
    double angle = 0.0;
    osg::Vec3d own;
    // getRotate gives no negative angle: a pitch of -0.3 comes back as 0.3 about -x, so the sign
    // has to come from the axis.
    rotation.getRotate(angle, own);
    return static_cast<float>(own * axis < 0.0 ? -angle : angle);
}

// The elevation of a unit direction; rounding may put its y just past 1.
float elevation(const osg::Vec3f& direction)
{
    // A y of 0.5 gives 1.571 - 1.047 = 0.524, which is 30 degrees up.
    return osg::PI_2f - std::acos(std::clamp(direction.y(), -1.0f, 1.0f));
}

osg::Quat pitchedToward(const osg::Quat& current, const osg::Vec3f& direction, float step)
{
    if (direction.length2() == 0.0f)
        return current;
    const float pitch = approach(signedAngleAbout(current, kXAxis), elevation(direction), step);
    return osg::Quat(pitch, kXAxis);
}

}  // namespace

bool yawToward(const osg::Vec3f& direction, float& yaw)
{
    if (direction.x() == 0.0f && direction.z() == 0.0f)
        return false;
    if (!std::isfinite(direction.x()) || !std::isfinite(direction.z()))
        return false;
    // Turning (0, 0, -1) by a about +y gives (-sin a, 0, -cos a).
    yaw = wrapAngle(std::atan2(-direction.x(), -direction.z()));
    return true;
}

float yawOf(const osg::Quat& rotation)
{
    return wrapAngle(signedAngleAbout(rotation, kYAxis));
}

bool facing(const osg::Vec3f& direction, osg::Quat& rotation)
{
    float yaw = 0.0f;
    if (!yawToward(direction, yaw))
        return false;
    rotation = osg::Quat(yaw, kYAxis);
    return true;
}

bool turningOnto(const osg::Vec3f& direction, osg::Quat& rotation)
{
    if (direction.length2() == 0.0f || !direction.valid())
        return false;
    rotation.makeRotate(kForward, osg::Vec3d(direction));
    return true;
}

void steerTowards(Enemy* enemy, const osg::Vec3f& direction, float dt, float factor)
{
    float target = 0.0f;
    if (!yawToward(direction, target))
        return;
    float yaw = yawOf(enemy->headingNode->getAttitude());
    yaw = approach(yaw, target, enemy->getTurnSpeed() * factor * dt);
    enemy->headingNode->setAttitude(osg::Quat(yaw, kYAxis));
    // Passes what is left after this step, so the bank starts to level in the same frame that
    // reaches the target.
    bankIntoTurn(enemy, dt, target - yaw);
}

void bankIntoTurn(Enemy* enemy, float dt, float delta)
{
    float bank = signedAngleAbout(enemy->bankNode->getAttitude(), kZAxis);
    const float step = enemy->getTurnSpeed() * 0.5f * dt;
    // A positive difference is a left turn and rolls the enemy left.
    if (delta == 0.0f)
        bank = approach(bank, 0.0f, step);
    else
        bank += delta < 0.0f ? -step : step;
    bank = std::clamp(bank, -kMaxBank, kMaxBank);
    enemy->bankNode->setAttitude(osg::Quat(bank, kZAxis));
}

void steerHeading(Enemy* enemy, float dt, const osg::Vec3f& direction)
{
    float target = 0.0f;
    if (!yawToward(direction, target))
        return;
    float yaw = yawOf(enemy->headingNode->getAttitude());
    yaw = approach(yaw, target, enemy->getTurnSpeed() * dt);
    enemy->headingNode->setAttitude(osg::Quat(yaw, kYAxis));
    // Ahead, yaw 6.0 gives 12.0, which is two full turns less 0.57: twice the deviation of -0.28.
    // Behind, yaw 3.0 gives 0.28.
    const float bank = direction.z() <= 0.0f ? 2.0f * yaw : 2.0f * (osg::PIf - yaw);
    enemy->bankNode->setAttitude(osg::Quat(bank, -kZAxis));
}

void steerPitch(Enemy* enemy, float dt, const osg::Vec3f& direction)
{
    enemy->pitchNode->setAttitude(
        pitchedToward(enemy->pitchNode->getAttitude(), direction, enemy->getTurnSpeed() * dt));
}

void steerSnakePitch(SnakeBase* snake, const osg::Vec3f& direction, float dt)
{
    // Changes the base and not the pitch node, because moveHead rebuilds that node from base and
    // tilt; called before moveHead, it counts in the same frame.
    snake->pitchBase = pitchedToward(snake->pitchBase, direction, snake->getTurnSpeed() * dt);
}
