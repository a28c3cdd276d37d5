#pragma once

#include "enemies/snake/snake_small_base.h"

// A link of the snake: one model and one box under its bank node.
class SnakeSmall : public SnakeSmallBase {
public:
    static constexpr int kHitPoints = 10;

    SnakeSmall(Enemy* leader, float spacing);

    // Fresh, hanging its spacing below its leader.
    void reset() override;
    std::string getType() override;
    void createParts() override;
};
