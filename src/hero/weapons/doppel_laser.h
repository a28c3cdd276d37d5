#pragma once

#include <osg/Node>

#include "hero/weapons/projectile_system.h"

// The twin-core boss's laser: hangs under the player holder and fires along +z at 60 units
// per second from the muzzle's place relative to the holder; killed as the enemy lasers.
class DoppelLaser : public ProjectileSystem {
public:
    DoppelLaser(World* world, osg::Node* follow, int poolSize);
    ~DoppelLaser() override;

    const char* className() const override { return "DoppelLaser"; }
};
