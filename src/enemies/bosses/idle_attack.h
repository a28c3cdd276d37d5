#pragma once

#include "enemies/behaviours/attack_behavior.h"

// The twin-core boss firing where it hangs for duration seconds at speed factor 1.
class IdleAttack : public AttackBehavior {
public:
    void start(Enemy* enemy, osg::Node* target) override;
    void update(Enemy* enemy, float dt) override;
    bool isDone() override;

    float duration = 2.0f;
    // Scaled by the speed factor.
    float time = 0.0f;
};
