/*
 * Sets up a launcher that fires without emit calls: the emitter's update releases missiles at the
 * counter's default rate of one a second, and the behavior then steers them.
 */
#include "hero/weapons/mini_missile_launcher.h"

#include <iostream>

#include "hero/weapons/mini_missile.h"

namespace {

constexpr int kPoolSize = 40;

} // namespace

MiniMissileLauncher::MiniMissileLauncher(World* world, osg::Node* follow) : ProjectileSystem(world)
{
    power_ = 35;
    sceneGroup()->addChild(this);
    setCullingActive(false);

    emitter_->manual_ = false;
    behavior_ = std::make_unique<BehaviorTarget>(shipMainNode(), playerHolder());
    emitter_->setPlacer(std::make_unique<PlacerTransform>(follow));
    // Only the start is upward; the target behavior takes over the steering, with the player
    // holder standing in for a hidden ship.
    emitter_->setShooter(std::make_unique<Shooter>(osg::Vec3f(0.0f, 1.0f, 0.0f), 50.0f));
    killer_ = Killer::plane(shipCameraNode(), osg::Vec3f());
    fillPool<MiniMissile>(kPoolSize);
}

MiniMissileLauncher::~MiniMissileLauncher()
{
    std::cout << "delete MiniMissileLauncher" << std::endl;
}
