#pragma once

class Enemy;

// How an enemy goes away. Nobody asks whether it is done: a leaving enemy flies on until it
// is passed or shot.
class LeavingBehavior {
public:
    virtual ~LeavingBehavior() = default;
    virtual void start(Enemy* enemy) = 0;
    virtual void update(Enemy* enemy, float dt) = 0;
    virtual bool isDone() = 0;
};
