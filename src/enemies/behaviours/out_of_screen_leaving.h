#pragma once

#include <osg/Quat>
#include <osg/Vec3f>

#include "app/interpolator.h"
#include "enemies/behaviours/leaving_behavior.h"

// Pitches and banks away by the leaving type and flies off along the turned forward axes.
class OutOfScreenLeaving : public LeavingBehavior {
public:
    void start(Enemy* enemy) override;
    void update(Enemy* enemy, float dt) override;
    // Never asked; answers true.
    bool isDone() override;

    // Never started.
    Interpolator<osg::Vec3f> moveTween;
    Interpolator<osg::Quat> pitchTween;
    Interpolator<osg::Quat> headingTween;
    Interpolator<osg::Quat> bankTween;
};
