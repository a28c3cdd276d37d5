#pragma once

#include "app/interpolator.h"
#include "enemies/leaving_behavior.h"

// Fades out on the spot (leaving type 8): invisible and harmless, though still leaving.
class TeleportLeaving : public LeavingBehavior {
public:
    static constexpr float kFadeSeconds = 0.7f;

    void start(Enemy* enemy) override;
    void update(Enemy* enemy, float dt) override;
    bool isDone() override;

    Interpolator<float> fade;
};
