#pragma once

#include <osg/Node>

#include "hero/weapons/projectile_system.h"

// The ship's laser: 20 shots, at most 10 a second while the trigger is held, each showing the
// gun's level at the moment it left; killed once 600 units ahead of the ship, behind it or
// 1000 units aside. The ship installs its own placer after building it.
class LaserBillGun : public ProjectileSystem {
public:
    static constexpr int levelMax = 3;

    LaserBillGun(World* world, osg::Node* follow);
    ~LaserBillGun() override;

    const char* className() const override { return "LaserBillGun"; }

    // Clamped to 0..levelMax.
    void setLevel(int level) override;
    // Also power 10 and level 0.
    void reset() override;
};
