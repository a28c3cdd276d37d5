#pragma once

#include "enemies/behaviours/coming_behavior.h"

// A head that starts weaving where it stands, sideways or upward by its coming type; it never
// reports done (the snake's own update takes over).
class SnakeComingNoAttach : public ComingBehavior {
public:
    void start(Enemy* enemy) override;
    void update(Enemy* enemy, float dt) override;
    bool isDone() override;

    int phase = 0;
};
