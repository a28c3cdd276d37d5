#pragma once

#include "hero/weapons/proj.h"

// A small homing enemy missile that the ship's laser can shoot down; it dies at its first
// contact.
class MiniMissile : public Proj {
public:
    explicit MiniMissile(Collision* collision);

    const char* className() const override { return "MiniMissile"; }
};
