#pragma once

#include <osg/Vec3f>

#include "enemies/snake/snake_coming.h"

// A head already in the scene steers toward a start point until it is `distance` ahead of the
// player; it neither attaches nor shows the enemy.
class SnakeComingNoInit : public SnakeComing {
public:
    void start(Enemy* enemy) override;
    void update(Enemy* enemy, float dt) override;
    virtual void setStart(Enemy* enemy, osg::Vec3f point);

    osg::Vec3f startPoint;
};
