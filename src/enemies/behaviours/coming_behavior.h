#pragma once

class Enemy;

// How an enemy arrives. One object serves one enemy and runs anew after every start.
class ComingBehavior {
public:
    virtual ~ComingBehavior() = default;
    // Leaves the enemy visible with its boxes on.
    virtual void start(Enemy* enemy) = 0;
    virtual void update(Enemy* enemy, float dt) = 0;
    virtual bool isDone() = 0;
};
