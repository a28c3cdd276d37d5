/*
 * Sets up an enemy's manually fired laser that aims at the ship, or at the player holder while the
 * ship is hidden. The same fallback is used for aiming and for killing, so both work around one
 * place.
 */
#include "hero/weapons/laser_enemy_gun.h"

#include <iostream>

#include "hero/weapons/laser_enemy.h"
#include "hero/weapons/laser_state.h"

LaserEnemyGun::LaserEnemyGun(World* world, osg::Node* follow, int poolSize) : ProjectileSystem(world)
{
    power_ = 5;
    sceneGroup()->addChild(this);
    applyLaserState(this);
    setCullingActive(false);

    emitter_->manual_ = true;
    emitter_->counter_.rate_ = 10.0f;
    emitter_->setPlacer(std::make_unique<PlacerTransform>(follow));
    // On the title the ship is hidden: its shots go where it would be, the player holder.
    auto* shooter = emitter_->setShooter(std::make_unique<ShooterTarget>(shipMainNode(), playerHolder()));
    shooter->offset_.set(0.0f, 0.0f, -50.0f);
    shooter->speed_ = 40.0f;
    killer_ = shotKiller(shipMainNode(), playerHolder());
    fillPool<LaserEnemy>(poolSize);
}

LaserEnemyGun::~LaserEnemyGun()
{
    std::cout << "delete LaserEnemyGun" << std::endl;
}

Killer LaserEnemyGun::shotKiller(osg::Node* ship, osg::Node* standIn)
{
    // In z the box runs from -650 to 50 relative to the ship: centre -300, half depth 350.
    Killer killer = Killer::box(ship, osg::Vec3f(0.0f, 0.0f, -300.0f), osg::Vec3f(1000.0f, 1000.0f, 350.0f));
    killer.standIn_ = standIn;
    return killer;
}
