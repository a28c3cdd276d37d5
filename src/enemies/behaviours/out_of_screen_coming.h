#pragma once

#include <osg/Quat>
#include <osg/Vec3f>

#include "app/interpolator.h"
#include "enemies/behaviours/coming_behavior.h"

// Flies in from a screen edge (coming types 0-7) or from straight ahead (9) to its place
// `distance` ahead of the player, turning to face the player for the last 1.5 s.
class OutOfScreenComing : public ComingBehavior {
public:
    static constexpr float kTurnSeconds = 1.5f;

    void start(Enemy* enemy) override;
    void update(Enemy* enemy, float dt) override;
    bool isDone() override;

    // Where a coming type starts, before the formation offset is added.
    static osg::Vec3f startOffset(int type, const osg::Vec3f& own, int distance);

    int phase = 0;
    Interpolator<osg::Vec3f> moveTween;
    Interpolator<osg::Quat> turnTween;
};
