#pragma once

#include "app/interpolator.h"
#include "enemies/coming_behavior.h"

// Fades in on the spot, facing the player (coming type 8).
class TeleportArrival : public ComingBehavior {
public:
    static constexpr float kFadeSeconds = 0.7f;

    void start(Enemy* enemy) override;
    void update(Enemy* enemy, float dt) override;
    bool isDone() override;

    Interpolator<float> fade;
};
