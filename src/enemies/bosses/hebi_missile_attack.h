#pragma once

#include <vector>

#include <osg/Vec3f>

#include "enemies/behaviours/attack_behavior.h"

class SnakeBase;

// The dragon's run through side-to-side waypoints, with at most one missile volley per
// waypoint once the head swings more than 30 units out toward it.
class HebiMissileAttack : public AttackBehavior {
public:
    static constexpr float kVolleySwing = 30.0f;
    static constexpr float kNoVolleyZ = -100.0f;

    HebiMissileAttack();

    void start(Enemy* enemy, osg::Node* target) override;
    void update(Enemy* enemy, float dt) override;
    bool isDone() override;
    virtual void nextWaypoint(Enemy* enemy, float dt);
    virtual void checkFire(Enemy* enemy, float dt);
    virtual void buildWaypoints();

    osg::Node* target = nullptr;
    int waypointIndex = 0;
    std::vector<osg::Vec3f> waypoints;
    osg::Vec3f waypoint;
    bool fired = false;
    bool finished = false;

protected:
    // Steers the level-flying head toward the current waypoint and moves it.
    void fly(SnakeBase* snake, float dt, float factor);
};
