#pragma once

#include "enemies/bosses/hebi_missile_attack.h"

// The dragon's close weave down the middle with its laser switched on once the head is
// nearer than 250 units.
class HebiLaserAttack : public HebiMissileAttack {
public:
    static constexpr float kLaserRange = -250.0f;

    HebiLaserAttack();

    void update(Enemy* enemy, float dt) override;
    void buildWaypoints() override;
    virtual void checkLaser(Enemy* enemy, float dt);
};
