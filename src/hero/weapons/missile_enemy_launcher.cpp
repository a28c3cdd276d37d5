/*
 * Sets up a launcher that waits for emit calls and sends homing missiles from the followed node
 * into the scene group.
 */
#include "hero/weapons/missile_enemy_launcher.h"

#include <iostream>

#include "hero/weapons/missile_enemy.h"

namespace {

constexpr int kPoolSize = 10;

} // namespace

MissileEnemyLauncher::MissileEnemyLauncher(World* world, osg::Node* follow) : ProjectileSystem(world)
{
    power_ = 35;
    sceneGroup()->addChild(this);

    // The counter keeps its default rate of 1, so emit calls made before a full second has added
    // up release nothing.
    emitter_->manual_ = true;
    behavior_ = std::make_unique<BehaviorTarget>(shipMainNode(), playerHolder());
    emitter_->setPlacer(std::make_unique<PlacerTransform>(follow));
    emitter_->setShooter(std::make_unique<Shooter>(osg::Vec3f(0.0f, 0.0f, -1.0f), 50.0f));
    // The plane stands at the camera's own z, with no margin.
    killer_ = Killer::plane(shipCameraNode(), osg::Vec3f());
    fillPool<MissileEnemy>(kPoolSize);
}

MissileEnemyLauncher::~MissileEnemyLauncher()
{
    std::cout << "delete MissileEnemyLauncher" << std::endl;
}
