#pragma once

#include <osg/Quat>
#include <osg/Vec3f>

class Enemy;
class SnakeBase;

// Turns of the enemies' attitude nodes toward a direction, each by at most the enemy's turn
// rate per second. A direction without a usable part keeps the attitude as it is.

// The yaw about +y, in [0, 2pi), that turns the forward axis (0, 0, -1) toward the
// direction's horizontal part; false when it has none.
bool yawToward(const osg::Vec3f& direction, float& yaw);
// The yaw of a rotation about y, in [0, 2pi).
float yawOf(const osg::Quat& rotation);
// The rotation turning (0, 0, -1) toward the direction's horizontal part; false, and rotation
// untouched, when it has none.
bool facing(const osg::Vec3f& direction, osg::Quat& rotation);
// The rotation turning (0, 0, -1) onto the direction; false, and rotation untouched, for a
// zero direction.
bool turningOnto(const osg::Vec3f& direction, osg::Quat& rotation);

// Heading by factor times the turn rate, then the bank that goes with the turn. Angles are
// compared as plain numbers: a turn across 0 takes the long way.
void steerTowards(Enemy* enemy, const osg::Vec3f& direction, float dt, float factor);
// Rolls into the remaining heading difference, at most 45 degrees, and back to level at half
// the turn rate once the heading is reached.
void bankIntoTurn(Enemy* enemy, float dt, float delta);
// Heading at the turn rate, rolled by twice its deviation from straight ahead or behind.
void steerHeading(Enemy* enemy, float dt, const osg::Vec3f& direction);
// The pitch node toward the elevation of the (unit) direction.
void steerPitch(Enemy* enemy, float dt, const osg::Vec3f& direction);
// The snake head's pitch base toward the elevation of the (unit) direction.
void steerSnakePitch(SnakeBase* snake, const osg::Vec3f& direction, float dt);
