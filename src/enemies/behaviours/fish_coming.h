#pragma once

#include "enemies/behaviours/action_coming.h"

// The fish's dive, timed by the fish's own speed factor; it fires once on the way.
class FishComing : public ActionComing {
public:
    static constexpr const char* kActionFile = "property/fish.action";
    static constexpr const char* kDive = "diveupdownbig";
    static constexpr float kFireTime = 1.6666667461395264f;

    FishComing();

    void update(Enemy* enemy, float dt) override;
};
