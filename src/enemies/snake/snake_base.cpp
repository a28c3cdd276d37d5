/*
 * Holds what snake-like enemies share: when to appear, how many parts to build, and how the head
 * weaves. moveHead alternates straight runs with slower swings that turn the tilt to its mirror
 * image, and advance applies that tilt before stepping forward. motionPhase, phaseTimer and tilt
 * carry the weave between frames.
 */
#include "enemies/snake/snake_base.h"

#include <algorithm>
#include <iostream>

// Does nothing unless a derived chain overrides it.
void SnakeBase::setPartsCollidable(bool) {}

bool SnakeBase::weavesWhereItStands(int type)
{
    return type >= 10 && type <= 12;
}

bool SnakeBase::shouldAppear()
{
    if (state == kEnemyExploded || state == kEnemyPassed)
        return true;
    const float time = timeToArrivalPoint();
    if (weavesWhereItStands(coming))
        return !(time > 0.0f);
    // A snake that flies in starts ahead by its travel time: distance 100 at speed 50 gives 2
    // seconds.
    return !(time - static_cast<float>(distance) / getSpeed() > 0.0f);
}

int SnakeBase::checkedPartCount()
{
    // A damaged record must neither build thousands of segments nor a chain without any.
    const int count = std::clamp(parts, 1, kMaxParts);
    if (count != parts) {
        std::cerr << getType() << "::createParts : " << parts << " segments asked for, " << count << " built"
                  << std::endl;
        // Later readers, such as a clone, then see the count really built.
        parts = count;
    }
    return count;
}

void SnakeBase::resetHead(int startHitPoints)
{
    pitchBase = osg::Quat();
    tilt = osg::Quat();
    tiltTween.active = false;
    motionPhase = kStraight;
    phaseTimer = 0.0f;
    resetFlight(startHitPoints);
}

void SnakeBase::startRun(float elapsed)
{
    motionPhase = kStraight;
    // Time already elapsed shortens the first straight run by that much.
    phaseTimer = elapsed;
}

void SnakeBase::advance(float distance)
{
    // Must precede the next line, which reads this attitude to find the direction.
    pitchNode->setAttitude(pitchBase * tilt);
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
            // Same axis, opposite angle: a tilt of 30 degrees swings to -30, and the next swing
            // brings it back. An identity tilt stays as it is.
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
