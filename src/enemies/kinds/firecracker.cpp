/*
 * Configures a FlyingEnemy through its constructor table and then adds coming, attack and leaving
 * behaviours and one laser gun.
 */
#include "enemies/kinds/firecracker.h"

#include "enemies/behaviours/laser_attack.h"
#include "enemies/behaviours/out_of_screen_coming.h"
#include "enemies/behaviours/out_of_screen_leaving.h"
#include "hero/weapons/emitter.h"
#include "hero/weapons/projectile_system.h"

Firecracker::Firecracker(Level* level, osg::Matrixd matrix)
    : FlyingEnemy(level, matrix, {"data/a.osga/elf2test.ive", {2.5f, 3.5f, 2.0f}, {0.0f, 1.0f, 0.0f}, "firecracker_main", 40, 75, 20, 60.0f})
{
    setComingBehavior(new OutOfScreenComing);
    setAttackBehavior(new LaserAttack);
    setLeavingBehavior(new OutOfScreenLeaving);
    addLaserGun(pitchNode.get(), 10, Emitter::verticalLine, 2);
    // The gun has to exist first, as this goes through its pointer.
    laserGun->power_ = 5;
}

Obj* Firecracker::clone()
{
    // Only level and matrix are passed on; the copy starts with its own behaviours and gun.
    return new Firecracker(level, getMatrix());
}

std::string Firecracker::getType()
{
    return "Firecracker";
}
