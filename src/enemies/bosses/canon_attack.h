#pragma once

#include <osg/Quat>

#include "app/interpolator.h"
#include "enemies/behaviours/attack_behavior.h"

// The twin-core boss tilting forward and firing its cannon until the player has shot the beam
// down and the ray has shrunk; then it tilts back. Not done by time: a beam never shot down
// keeps sweeping.
class CanonAttack : public AttackBehavior {
public:
    enum Phase : int { kAiming = 0, kGrowing = 1, kSweeping = 2, kTurningBack = 3 };
    static constexpr float kTiltSeconds = 1.5f;

    void start(Enemy* enemy, osg::Node* target) override;
    void update(Enemy* enemy, float dt) override;
    bool isDone() override;

    int phase = kAiming;
    Interpolator<osg::Quat> pitchTween;
    bool finished = false;
};
