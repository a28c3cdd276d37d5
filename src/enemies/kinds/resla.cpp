/*
 * Describes its model, box and numbers to FlyingEnemy, then installs three behaviours and a laser
 * gun.
 */
#include "enemies/kinds/resla.h"

#include "enemies/behaviours/laser_attack.h"
#include "enemies/behaviours/out_of_screen_coming.h"
#include "enemies/behaviours/out_of_screen_leaving.h"
#include "hero/weapons/emitter.h"
#include "hero/weapons/projectile_system.h"

Resla::Resla(Level* level, osg::Matrixd matrix)
    : FlyingEnemy(level, matrix, {"data/a.osga/kentacolor2.ive", {2.5f, 2.7f, 2.0f}, {0.0f, 1.5f, 0.0f}, "resla_main", 20, 10, 20, 60.0f})
{
    setComingBehavior(new OutOfScreenComing);
    setAttackBehavior(new LaserAttack);
    setLeavingBehavior(new OutOfScreenLeaving);
    addLaserGun(pitchNode.get(), 10, Emitter::horizontalLine, 3);
    // Must follow addLaserGun, since the power is set on the gun itself.
    laserGun->power_ = 5;
}

Obj* Resla::clone()
{
    // The copy runs the whole constructor again and shares no behaviour object with this one.
    return new Resla(level, getMatrix());
}

std::string Resla::getType()
{
    return "Resla";
}
