/*
 * Describes a kind through constructor data alone, leaving reset and update to FlyingEnemy.
 */
#include "enemies/kinds/delaster.h"

#include "enemies/behaviours/laser_attack.h"
#include "enemies/behaviours/out_of_screen_coming.h"
#include "enemies/behaviours/out_of_screen_leaving.h"
#include "hero/weapons/emitter.h"
#include "hero/weapons/projectile_system.h"

// The numbers fill KindValues by position: 20 hit points, score 50, damage 20, speed 60. The empty
// braces give a zero box offset.
Delaster::Delaster(Level* level, osg::Matrixd matrix)
    : FlyingEnemy(level, matrix, {"data/a.osga/arf3.ive", {4.5f, 1.5f, 2.0f}, {}, "delaster_main", 20, 50, 20, 60.0f})
{
    setComingBehavior(new OutOfScreenComing);
    setAttackBehavior(new LaserAttack);
    setLeavingBehavior(new OutOfScreenLeaving);
    addLaserGun(pitchNode.get(), 10, Emitter::horizontalLine, 4);
    laserGun->power_ = 5;
}

Obj* Delaster::clone()
{
    return new Delaster(level, getMatrix());
}

std::string Delaster::getType()
{
    return "Delaster";
}
