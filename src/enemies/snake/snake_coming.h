#pragma once

#include <osg/Vec3f>

#include "enemies/behaviours/coming_behavior.h"

// A snake head flies in from an edge (or from ahead) until it is `distance` ahead of the
// player.
class SnakeComing : public ComingBehavior {
public:
    enum Phase : int { kArriving = 0, kDone = 2 };

    void start(Enemy* enemy) override;
    void update(Enemy* enemy, float dt) override;
    bool isDone() override;

    // Where a coming type starts, before the formation offset is added.
    static osg::Vec3f startOffset(int type, const osg::Vec3f& own, int distance);

    int phase = kArriving;
};
