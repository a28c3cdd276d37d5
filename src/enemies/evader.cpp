/*
 * Configures one laser-firing kind in its constructor, model and box first, then the three
 * behaviours and the gun. Resetting and per-frame work are passed on to shared routines.
 */
#include "enemies/evader.h"

#include <osg/Math>

#include "enemies/evade_and_laser_attack.h"
#include "enemies/out_of_screen_coming.h"
#include "enemies/out_of_screen_leaving.h"
#include "hero/emitter.h"
#include "hero/projectile_system.h"

Evader::Evader(Level* level, osg::Matrixd matrix) : Enemy(level, matrix)
{
    buildKind("data/a.osga/arf5.ive", osg::Vec3f(3.0f, 2.0f, 3.0f),
              osg::Vec3f(0.0f, 0.0f, 0.0f), "evader_main", false);
    setComingBehavior(new OutOfScreenComing);
    setAttackBehavior(new EvadeAndLaserAttack);
    setLeavingBehavior(new OutOfScreenLeaving);
    // About 0.393 radians, half the 0.7853982 that Enemy starts with.
    turnSpeed = osg::PIf / 8.0f;
    damage = 20;
    addLaserGun(pitchNode.get(), 20, Emitter::circle, 7);
    // laserGun is null until addLaserGun has run, so the power is set after it.
    laserGun->power_ = 5;
    scoreValue = 100;
}

Obj* Evader::clone()
{
    return new Evader(level, getMatrix());
}

void Evader::reset()
{
    resetFlight(kHitPoints);
    resetGuns();
}

void Evader::update(float dt)
{
    runLifeCycle(dt);
}

std::string Evader::getType()
{
    return "Evader";
}
