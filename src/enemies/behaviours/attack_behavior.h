#pragma once

namespace osg {
class Node;
}
class Enemy;

// What an enemy does once it has arrived. One object serves one enemy and runs anew after
// every start.
class AttackBehavior {
public:
    virtual ~AttackBehavior() = default;
    virtual void start(Enemy* enemy, osg::Node* target) = 0;
    virtual void update(Enemy* enemy, float dt) = 0;
    virtual bool isDone() = 0;
};
