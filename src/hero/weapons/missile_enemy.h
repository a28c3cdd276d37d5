#pragma once

#include "hero/weapons/proj.h"

// A homing enemy missile on a body chain of its own; it flies on after touching the ship.
class MissileEnemy : public Proj {
public:
    explicit MissileEnemy(Collision* collision);

    const char* className() const override { return "MissileEnemy"; }
};
