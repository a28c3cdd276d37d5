/*
 * Configures a pool of ten missiles that leave only on emit calls, at most ten a second, with
 * places relative to the player holder.
 */
#include "hero/weapons/hebi_missile_launcher.h"

#include <iostream>

#include "hero/weapons/hebi_missile.h"

namespace {

constexpr int kPoolSize = 10;

} // namespace

HebiMissileLauncher::HebiMissileLauncher(World* world, osg::Node* follow) : ProjectileSystem(world)
{
    power_ = 35;
    playerHolder()->addChild(this);

    emitter_->manual_ = true;
    emitter_->counter_.rate_ = 10.0f;
    emitter_->setPlacer(std::make_unique<PlacerTransformPosition>(playerHolder(), follow));
    emitter_->setShooter(std::make_unique<ShooterTargetPath>())->speed_ = 60.0f;
    // With a zero centre the plane lies at the camera itself: a missile dies once its world z is
    // greater than the camera's.
    killer_ = Killer::plane(shipCameraNode(), osg::Vec3f());
    fillPool<HebiMissile>(kPoolSize);
}

HebiMissileLauncher::~HebiMissileLauncher()
{
    std::cout << "delete HebiMissileLauncher" << std::endl;
}
