#pragma once

#include <osg/Quat>
#include <osg/Vec3f>

#include "app/interpolator.h"
#include "enemies/behaviours/attack_behavior.h"

// The twin-core boss gliding back to the middle of the screen, level, with its guns silent;
// its depth and its pitch stay as they are.
class ResetAttack : public AttackBehavior {
public:
    static constexpr float kSeconds = 2.0f;

    void start(Enemy* enemy, osg::Node* target) override;
    void update(Enemy* enemy, float dt) override;
    bool isDone() override;

    Interpolator<osg::Quat> attitudeTween;
    Interpolator<osg::Quat> bankTween;
    Interpolator<osg::Vec3f> slideTween;
};
