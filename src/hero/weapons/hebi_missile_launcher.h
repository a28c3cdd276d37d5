#pragma once

#include <osg/Node>

#include "hero/weapons/projectile_system.h"

// The dragon's launcher: hangs under the player holder and fires at an aim point given in the
// holder's frame, at 60 units per second; missiles die once behind the ship's camera.
class HebiMissileLauncher : public ProjectileSystem {
public:
    HebiMissileLauncher(World* world, osg::Node* follow);
    ~HebiMissileLauncher() override;

    const char* className() const override { return "HebiMissileLauncher"; }
};
