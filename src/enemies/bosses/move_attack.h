#pragma once

#include <osg/Vec3f>

#include "app/interpolator.h"
#include "enemies/behaviours/attack_behavior.h"

// The twin-core boss's pattern of twelve slides across the screen while it fires; the slides
// add up to nothing, so a pass ends where it began.
class MoveAttack : public AttackBehavior {
public:
    static constexpr int kMoves = 12;

    void start(Enemy* enemy, osg::Node* target) override;
    void update(Enemy* enemy, float dt) override;
    bool isDone() override;

    int moveIndex = 0;
    Interpolator<osg::Vec3f> moveTween;

private:
    // The slide of that index from where the boss stands.
    void startMove(Enemy* enemy, const osg::Vec3f& from);
};
