#pragma once

#include <osg/Vec3f>

#include "app/interpolator.h"
#include "enemies/behaviours/attack_behavior.h"

// Four laser shots; a lock-on makes the enemy dodge 20 units sideways at once and fire at
// the end of the dodge.
class EvadeAndLaserAttack : public AttackBehavior {
public:
    enum Phase : int { kFirstWait = 0, kDodging = 1, kLastWait = 2, kDone = 3, kBetweenShots = 4 };
    static constexpr int kShots = 4;
    static constexpr float kDodgeLength = 20.0f;

    void start(Enemy* enemy, osg::Node* target) override;
    void update(Enemy* enemy, float dt) override;
    bool isDone() override;

    float time = 0.0f;
    int phase = kFirstWait;
    int shots = 0;
    Interpolator<osg::Vec3f> dodgeTween;
    float shotDelay = 1.8f;
    float endDelay = 1.8f;

private:
    void dodge(Enemy* enemy);
    // After a shot: wait for the next one, or for the end.
    void afterShot();
};
