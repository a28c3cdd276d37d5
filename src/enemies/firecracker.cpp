/*
 * Sets up a laser kind with 40 hit points and two shots a volley; its reset and update pass
 * straight on to shared routines.
 */
#include "enemies/firecracker.h"

#include <osg/Math>

#include "enemies/laser_attack.h"
#include "enemies/out_of_screen_coming.h"
#include "enemies/out_of_screen_leaving.h"
#include "hero/emitter.h"
#include "hero/projectile_system.h"

Firecracker::Firecracker(Level* level, osg::Matrixd matrix) : Enemy(level, matrix)
{
    buildKind("data/a.osga/elf2test.ive", osg::Vec3f(2.5f, 3.5f, 2.0f),
              osg::Vec3f(0.0f, 1.0f, 0.0f), "firecracker_main", false);
    setComingBehavior(new OutOfScreenComing);
    setAttackBehavior(new LaserAttack);
    setLeavingBehavior(new OutOfScreenLeaving);
    turnSpeed = osg::PIf / 8.0f;
    damage = 20;
    // The pitch node lies above the bank and body nodes, so the gun does not follow the rocking
    // that wobble gives the body.
    addLaserGun(pitchNode.get(), 10, Emitter::verticalLine, 2);
    laserGun->power_ = 5;
    scoreValue = 75;
}

Obj* Firecracker::clone()
{
    return new Firecracker(level, getMatrix());
}

void Firecracker::reset()
{
    resetFlight(kHitPoints);
    resetGuns();
}

void Firecracker::update(float dt)
{
    runLifeCycle(dt);
}

std::string Firecracker::getType()
{
    return "Firecracker";
}
