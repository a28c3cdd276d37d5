/*
 * Assembles a laser enemy from Enemy's building blocks; its constructor does the one-time setup,
 * reset restores flight and guns, and update hands each frame to the shared life cycle.
 */
#include "enemies/resla.h"

#include <osg/Math>

#include "enemies/laser_attack.h"
#include "enemies/out_of_screen_coming.h"
#include "enemies/out_of_screen_leaving.h"
#include "hero/emitter.h"
#include "hero/projectile_system.h"

Resla::Resla(Level* level, osg::Matrixd matrix) : Enemy(level, matrix)
{
    buildKind("data/a.osga/kentacolor2.ive", osg::Vec3f(2.5f, 2.7f, 2.0f),
              osg::Vec3f(0.0f, 1.5f, 0.0f), "resla_main", false);
    setComingBehavior(new OutOfScreenComing);
    setAttackBehavior(new LaserAttack);
    setLeavingBehavior(new OutOfScreenLeaving);
    turnSpeed = osg::PIf / 8.0f;
    damage = 20;
    addLaserGun(pitchNode.get(), 10, Emitter::horizontalLine, 3);
    // Needs the gun that addLaserGun has just made.
    laserGun->power_ = 5;
    scoreValue = 10;
}

Obj* Resla::clone()
{
    return new Resla(level, getMatrix());
}

void Resla::reset()
{
    // Refills the hit points, which the constructor leaves unset, so a reset belongs before play.
    resetFlight(kHitPoints);
    resetGuns();
}

void Resla::update(float dt)
{
    runLifeCycle(dt);
}

std::string Resla::getType()
{
    return "Resla";
}
