/*
 * Turns the bank node a little each frame and counts full turns by watching the angle wrap from
 * near 2pi to near 0. The guns go on at the start and are left on at the end, for whichever attack
 * comes next.
 */
#include "enemies/bosses/doppel_roll_attack.h"

#include <osg/Math>

#include "enemies/bosses/doppel.h"

namespace {

const osg::Vec3d kZAxis(0.0, 0.0, 1.0);

// The angle of a rotation about +z, in [0, 2pi).
float rollOf(const osg::Quat& rotation)
{
    double angle = 0.0;
    osg::Vec3d axis;
    rotation.getRotate(angle, axis);
    // A quaternion past a full turn reads as a rotation about -z: after 370 degrees it gives 350
    // about -z, and 360 - 350 = 10 is the roll.
    return static_cast<float>(axis.z() < 0.0 ? 2.0 * osg::PI - angle : angle);
}

}  // namespace

void DoppelRollAttack::start(Enemy* enemy, osg::Node*)
{
    turns = 0;
    lastAngle = 0.0f;
    Doppel::of(enemy)->switchEmitters(true);
}

void DoppelRollAttack::update(Enemy* enemy, float dt)
{
    if (turns == kTurns)
        return;
    osg::PositionAttitudeTransform* bank = enemy->bankNode.get();
    bank->setAttitude(bank->getAttitude() * osg::Quat(enemy->getSpeedFactor() * osg::PIf / 4.0f * dt, kZAxis));
    const float angle = rollOf(bank->getAttitude());
    // Past a full turn the angle starts again from 0.
    if (lastAngle > osg::PIf && angle < osg::PIf)
        ++turns;
    lastAngle = angle;
    // Drops the small overshoot of the last step; later updates return early and leave the boss
    // level.
    if (turns == kTurns)
        bank->setAttitude(osg::Quat());
}

bool DoppelRollAttack::isDone()
{
    return turns >= kTurns;
}
