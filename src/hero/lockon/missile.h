#pragma once

#include "hero/weapons/proj.h"

// The ship's homing missile. It has no response of its own: the enemy it was locked on takes
// the hit and switches it off, and any other contact leaves it flying.
class Missile : public Proj {
public:
    static constexpr unsigned short kGroup = 0x004;
    static constexpr unsigned short kMask = 0x008;

    explicit Missile(Collision* collision);

    const char* className() const override { return "Missile"; }
    std::string getType() const override;

    // Switched off, hit or not, the missile takes back the damage it promised its target,
    // so that a target it never reached can be locked again.
    void setActive(bool active) override;
    // Straight flight; its box keeps its offset ahead of the nose.
    void update(float dt) override;
};
