#pragma once

#include "enemies/behaviours/attack_behavior.h"

// A standing enemy's timed volley: the clock, the phase and the target its kinds share.
class VolleyAttack : public AttackBehavior {
public:
    enum Phase : int { kWaiting = 0, kFired = 1, kDone = 2 };

    void start(Enemy* enemy, osg::Node* target) override;
    bool isDone() override;

    float time = 0.0f;
    int phase = kWaiting;
    // Kept, not used: the guns aim by themselves.
    osg::Node* target = nullptr;
    float fireDelay = 0.8f;
};
