#pragma once

#include <osg/Node>

#include "hero/weapons/projectile_system.h"

// Fires by itself, one mini missile a second while enabled; each leaves upward and turns at
// the ship until it is within 30 units of it in depth, and dies once behind the ship's camera.
class MiniMissileLauncher : public ProjectileSystem {
public:
    MiniMissileLauncher(World* world, osg::Node* follow);
    ~MiniMissileLauncher() override;

    const char* className() const override { return "MiniMissileLauncher"; }
};
