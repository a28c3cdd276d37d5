#pragma once

#include <osg/Node>

#include "hero/weapons/projectile_system.h"

// An enemy's missile launcher: one missile a second on demand, leaving forward and turning at
// the ship until it is within 30 units of it in depth; missiles die once behind the ship's
// camera and fly on through the ship.
class MissileEnemyLauncher : public ProjectileSystem {
public:
    MissileEnemyLauncher(World* world, osg::Node* follow);
    ~MissileEnemyLauncher() override;

    const char* className() const override { return "MissileEnemyLauncher"; }
};
