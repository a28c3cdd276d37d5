/*
 * Moves a weaving head along its own forward axis, with moveHead switching between straight runs
 * and swings by the phase and timer that startRun sets.
 */
#include "enemies/snake_base.h"

void SnakeBase::setPartsCollidable(bool) {}

void SnakeBase::startRun(float elapsed)
{
    motionPhase = kStraight;
    phaseTimer = elapsed;
}

void SnakeBase::advance(float distance)
{
    pitchNode->setAttitude(pitchBase * tilt);
    // Pitch turns the axis first and heading second, so the climb stays the same whatever the
    // heading.
    osg::Vec3d forward = headingNode->getAttitude() * (pitchNode->getAttitude() * osg::Vec3d(0.0, 0.0, -1.0));
    forward.normalize();
    positionNode->setPosition(positionNode->getPosition() + forward * distance);
}

void SnakeBase::moveHead(float dt)
{
    phaseTimer += dt;
    if (motionPhase == kStraight) {
        advance(getSpeed() * dt);
        if (phaseTimer > kStraightRunSeconds) {
            phaseTimer = 0.0f;
            motionPhase = kTurning;
            double angle = 0.0;
            osg::Vec3d axis;
            tilt.getRotate(angle, axis);
            // The same axis with the angle negated mirrors the tilt: 15 degrees up swings to 15
            // down, and the next swing goes back.
            tiltTween.start(tilt, osg::Quat(-angle, axis), kSwingSeconds, Interpolator<osg::Quat>::kSmooth);
        }
        return;
    }
    tiltTween.update(dt);
    tilt = tiltTween.current;
    advance(getSpeed() * dt / kSwingSlowdown);
    if (tiltTween.finished) {
        motionPhase = kStraight;
        phaseTimer = 0.0f;
    }
}
