#pragma once

#include <osg/ref_ptr>

#include "enemies/snake/snake_small_base.h"

class CollisionBox;
class HebiMissileLauncher;

// A segment of the dragon: a body segment carrying a missile launcher, a leg (the one kind
// the ship's shots and locks can reach) or the tail.
class HebiSmall : public SnakeSmallBase {
public:
    enum PartType : int { kBody = 1, kLeg = 2, kTail = 3 };
    static constexpr int kHitPoints = 250;
    static constexpr int kMissilePower = 25;
    static constexpr float kMissileSpeed = 200.0f;

    HebiSmall(Enemy* leader, int partType, float spacing);
    // Its launcher leaves the player holder with it.
    ~HebiSmall() override;

    // Fresh, hanging its spacing below its leader, its box off.
    void reset() override;
    std::string getType() override;
    void createParts() override;

    CollisionBox* box = nullptr;
    int partType;

private:
    // Held here as well: the player holder may be gone before the segment.
    osg::ref_ptr<HebiMissileLauncher> launcher;
};
