#pragma once

#include "enemies/enemy.h"

// A link of a segmented enemy. It keeps its spacing to the link ahead of it (its leader),
// faces it and takes its roll. Hits wear it down without taking it out of play: the chain
// bursts as a whole once every link is destroyed.
class SnakeSmallBase : public Enemy {
public:
    // Every link's own values.
    static constexpr float kLinkSpeed = 60.0f;
    static constexpr int kLinkDamage = 20;
    static constexpr int kLinkScore = 5;

    SnakeSmallBase(Enemy* leader, float spacing);

    osg::Node* getBodyNode() override;
    // Shown again; the head resets its links itself.
    void restore() override;
    // Follows its leader; the missiles of its launcher fly on once it has burst.
    void update(float dt) override;
    // The same, its boxes' matrix taken from a look at a node above it that the chain took
    // once for all its links (see WorldLook): a link only moves below its own node.
    void update(float dt, const WorldLook& look);
    void setVisible(bool on) override;
    // Counts and flashes; below zero hit points the link is destroyed, yet keeps its box.
    void hit(int kind, int damage) override;

    virtual void follow();
    virtual bool isDestroyed();
    // With the effect an ordinary explosion; without it the kill is scored and the link
    // simply vanishes.
    virtual void explode(bool withEffect);
    using Enemy::explode;

    // A destroyed link stays red.
    void fadeHitFlash(float dt);

    // Not owned: the head, or the link ahead.
    Enemy* leader;
    bool destroyed = false;
    float spacing;

protected:
    // positionNode and, under it, bankNode that carries the model; the values every link shares.
    void buildLink();
    // Fresh, hanging its spacing below its leader.
    void resetLink(int startHitPoints);
};
