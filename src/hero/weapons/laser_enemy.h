#pragma once

#include "hero/weapons/proj.h"

// An enemy laser shot: a red sprite facing the eye, flying straight through whatever it
// touches.
class LaserEnemy : public Proj {
public:
    explicit LaserEnemy(Collision* collision);

    const char* className() const override { return "LaserEnemy"; }
    std::string getType() const override;
};
