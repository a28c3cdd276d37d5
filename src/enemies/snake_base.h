#pragma once

#include <osg/Quat>

#include "app/interpolator.h"
#include "enemies/enemy.h"

// A head that weaves: straight runs at full speed, then a swing of its tilt to the mirror side
// at reduced speed. Shared by the segmented enemies.
class SnakeBase : public Enemy {
public:
    enum MotionPhase : int { kStraight = 0, kTurning = 1 };
    static constexpr float kStraightRunSeconds = 0.75f;
    static constexpr float kSwingSeconds = 0.5f;
    static constexpr float kSwingSlowdown = 1.3f;

    using Enemy::Enemy;

    // Switches the segments' boxes; the base has none.
    virtual void setPartsCollidable(bool on);

    void moveHead(float dt);
    // Begins a straight run that has already lasted this long.
    void startRun(float elapsed);

    osg::Quat pitchBase;
    osg::Quat tilt;
    int motionPhase = kStraight;
    float phaseTimer = 0.0f;
    Interpolator<osg::Quat> tiltTween;

private:
    void advance(float distance);
};
