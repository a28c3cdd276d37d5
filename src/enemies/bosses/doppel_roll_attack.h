#pragma once

#include "enemies/behaviours/attack_behavior.h"

// The twin-core boss rolling two full turns about its facing axis while it fires, an eighth of
// a turn a second at speed factor 1, then level again.
class DoppelRollAttack : public AttackBehavior {
public:
    static constexpr int kTurns = 2;

    void start(Enemy* enemy, osg::Node* target) override;
    void update(Enemy* enemy, float dt) override;
    bool isDone() override;

    int turns = 0;
    // The roll of the frame before, in [0, 2pi).
    float lastAngle = 0.0f;
};
