#pragma once

#include <osg/Vec3f>

#include "enemies/behaviours/attack_behavior.h"

// A kamikaze flight at a point behind the ship; once within 30 units of it in z the enemy
// dives straight on. Never done.
class ShinpuuAttack : public AttackBehavior {
public:
    static constexpr float kAimBehind = 50.0f;
    static constexpr float kSteerUntil = 30.0f;

    void start(Enemy* enemy, osg::Node* target) override;
    void update(Enemy* enemy, float dt) override;
    bool isDone() override;

    osg::Node* target = nullptr;
};

// The unit direction from the enemy's position node to the point `behind` units behind the
// target (plus the enemy's formation offset); false when either has no world matrix. steer
// tells whether the point still lies far enough nearer the camera to steer toward.
bool homingDirection(Enemy* enemy, osg::Node* target, float behind, osg::Vec3f& direction, bool& steer);
