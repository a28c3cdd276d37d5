/*
 * Sets up a laser fighter from the shared enemy parts: model and box, three behaviours and a gun.
 * Flight and firing run through the base class, with update() handing over to runLifeCycle().
 */
#include "enemies/delaster.h"

#include <osg/Math>

#include "enemies/laser_attack.h"
#include "enemies/out_of_screen_coming.h"
#include "enemies/out_of_screen_leaving.h"
#include "hero/emitter.h"
#include "hero/projectile_system.h"

Delaster::Delaster(Level* level, osg::Matrixd matrix) : Enemy(level, matrix)
{
    buildKind("data/a.osga/arf3.ive", osg::Vec3f(4.5f, 1.5f, 2.0f),
              osg::Vec3f(0.0f, 0.0f, 0.0f), "delaster_main", false);
    setComingBehavior(new OutOfScreenComing);
    setAttackBehavior(new LaserAttack);
    setLeavingBehavior(new OutOfScreenLeaving);
    turnSpeed = osg::PIf / 8.0f;
    damage = 20;
    // addLaserGun() creates laserGun, so it has to come before the line that sets its power.
    addLaserGun(pitchNode.get(), 10, Emitter::horizontalLine, 4);
    laserGun->power_ = 5;
    scoreValue = 50;
}

Obj* Delaster::clone()
{
    // The copy takes the level and matrix alone; its arrival settings start at the constructor's
    // values.
    return new Delaster(level, getMatrix());
}

void Delaster::reset()
{
    resetFlight(kHitPoints);
    resetGuns();
}

void Delaster::update(float dt)
{
    runLifeCycle(dt);
}

std::string Delaster::getType()
{
    return "Delaster";
}
