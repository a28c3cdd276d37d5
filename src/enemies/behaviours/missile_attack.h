#pragma once

#include "enemies/behaviours/volley_attack.h"

// Opens the missile launcher fireDelay after arriving, at one missile a second times the
// speed factor, and closes it fireDuration later.
class MissileAttack : public VolleyAttack {
public:
    void update(Enemy* enemy, float dt) override;

    float fireDuration = 2.0f;
};
