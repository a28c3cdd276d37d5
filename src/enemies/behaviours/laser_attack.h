#pragma once

#include "enemies/behaviours/volley_attack.h"

// One laser shot (or one formation volley) fireDelay after arriving; done endDelay later.
class LaserAttack : public VolleyAttack {
public:
    void update(Enemy* enemy, float dt) override;

    float endDelay = 0.8f;
};
