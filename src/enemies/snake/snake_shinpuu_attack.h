#pragma once

#include "enemies/behaviours/attack_behavior.h"

// The snake's weaving kamikaze flight at a point 20 units behind the ship. Never done.
class SnakeShinpuuAttack : public AttackBehavior {
public:
    static constexpr float kAimBehind = 20.0f;

    void start(Enemy* enemy, osg::Node* target) override;
    void update(Enemy* enemy, float dt) override;
    bool isDone() override;

    osg::Node* target = nullptr;
};
