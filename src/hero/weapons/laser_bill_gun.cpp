/*
 * Sets up the ship's manually fired laser, whose shots live in the scene group and so do not
 * follow the ship once released.
 */
#include "hero/weapons/laser_bill_gun.h"

#include <algorithm>
#include <iostream>

#include "hero/weapons/laser_bill.h"
#include "hero/weapons/laser_state.h"

namespace {

constexpr int kPoolSize = 20;
constexpr int kStartPower = 10;

} // namespace

LaserBillGun::LaserBillGun(World* world, osg::Node* follow) : ProjectileSystem(world)
{
    sceneGroup()->addChild(this);
    applyLaserState(this);
    setCullingActive(false);

    emitter_->manual_ = true;
    emitter_->counter_.rate_ = 10.0f;
    // This placer adds the offset along the world axes, without turning it by the node's rotation.
    emitter_->setPlacer(std::make_unique<PlacerTransform>(follow))->offset_.set(0.0f, 0.0f, -6.0f);
    emitter_->setShooter(std::make_unique<Shooter>(osg::Vec3f(0.0f, 0.0f, -1.0f), -1000.0f));
    // In z the box runs from -600 to 0 relative to the ship, since -300 is its centre and 300 its
    // half depth.
    killer_ = Killer::box(shipMainNode(), osg::Vec3f(0.0f, 0.0f, -300.0f), osg::Vec3f(1000.0f, 1000.0f, 300.0f));
    fillPool<LaserBill>(kPoolSize);
}

LaserBillGun::~LaserBillGun()
{
    std::cout << "delete LaserBillGun" << std::endl;
}

void LaserBillGun::setLevel(int level)
{
    ProjectileSystem::setLevel(std::clamp(level, 0, levelMax));
}

void LaserBillGun::reset()
{
    // The base reset runs first, so the power and level set below hold whatever it does to them.
    ProjectileSystem::reset();
    power_ = kStartPower;
    level_ = 0;
}
