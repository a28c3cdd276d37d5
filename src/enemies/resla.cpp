#include "enemies/resla.h"

#include <osg/Math>

#include "enemies/laser_attack.h"
#include "enemies/out_of_screen_coming.h"
#include "enemies/out_of_screen_leaving.h"

Resla::Resla(Level* level, osg::Matrixd matrix) : Enemy(level, matrix)
{
    buildKind("data/a.osga/kentacolor2.ive", osg::Vec3f(2.5f, 2.7f, 2.0f),
              osg::Vec3f(0.0f, 1.5f, 0.0f), "resla_main", false);
    setComingBehavior(new OutOfScreenComing);
    setAttackBehavior(new LaserAttack);
    setLeavingBehavior(new OutOfScreenLeaving);
    turnSpeed = osg::PIf / 8.0f;
    damage = 20;
    scoreValue = 10;
}

Obj* Resla::clone()
{
    return new Resla(level, getMatrix());
}

void Resla::reset()
{
    resetFlight(kHitPoints);
    resetGuns();
}

void Resla::update(float dt)
{
    runLifeCycle(dt, laserGun);
}

std::string Resla::getType()
{
    return "Resla";
}
