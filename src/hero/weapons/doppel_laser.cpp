/*
 * Sets up a laser gun that fires only on emit calls. Its shots hang under the player holder, so
 * they are placed relative to it and carried along when it moves.
 */
#include "hero/weapons/doppel_laser.h"

#include <iostream>

#include "hero/weapons/laser_enemy.h"
#include "hero/weapons/laser_enemy_gun.h"
#include "hero/weapons/laser_state.h"

DoppelLaser::DoppelLaser(World* world, osg::Node* follow, int poolSize) : ProjectileSystem(world)
{
    power_ = 5;
    playerHolder()->addChild(this);
    applyLaserState(this);
    setCullingActive(false);

    emitter_->manual_ = true;
    emitter_->counter_.rate_ = 10.0f;
    emitter_->setPlacer(std::make_unique<PlacerTransformPosition>(playerHolder(), follow));
    emitter_->setShooter(std::make_unique<Shooter>(osg::Vec3f(0.0f, 0.0f, 1.0f), 60.0f));
    // Shares the enemy gun's killing box, which is judged in world coordinates although the shots
    // are placed in the holder's frame.
    killer_ = LaserEnemyGun::shotKiller(shipMainNode(), playerHolder());
    fillPool<LaserEnemy>(poolSize);
}

DoppelLaser::~DoppelLaser()
{
    std::cout << "delete DoppelLaser" << std::endl;
}
