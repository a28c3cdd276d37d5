#pragma once

#include <osg/Node>

#include "hero/weapons/projectile_system.h"

// An enemy's laser: shots aimed 50 units ahead of the ship at 40 units per second, at most 10
// a second, flying through the ship; killed once 650 units ahead of it, 50 behind it or 1000
// aside.
class LaserEnemyGun : public ProjectileSystem {
public:
    LaserEnemyGun(World* world, osg::Node* follow, int poolSize);
    ~LaserEnemyGun() override;

    const char* className() const override { return "LaserEnemyGun"; }

    // The enemy lasers' killing box around the ship, or around the stand-in while the ship
    // is hidden.
    static Killer shotKiller(osg::Node* ship, osg::Node* standIn);
};
