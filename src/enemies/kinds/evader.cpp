/*
 * Hands its model, box and number settings to FlyingEnemy, then fits the three behaviours and the
 * gun that set this enemy apart.
 */
#include "enemies/kinds/evader.h"

#include "enemies/behaviours/evade_and_laser_attack.h"
#include "enemies/behaviours/out_of_screen_coming.h"
#include "enemies/behaviours/out_of_screen_leaving.h"
#include "hero/weapons/emitter.h"
#include "hero/weapons/projectile_system.h"

Evader::Evader(Level* level, osg::Matrixd matrix)
    : FlyingEnemy(level, matrix, {"data/a.osga/arf5.ive", {3.0f, 2.0f, 3.0f}, {}, "evader_main", 75, 100, 20, 60.0f})
{
    setComingBehavior(new OutOfScreenComing);
    setAttackBehavior(new EvadeAndLaserAttack);
    setLeavingBehavior(new OutOfScreenLeaving);
    addLaserGun(pitchNode.get(), 20, Emitter::circle, 7);
    // Writes through laserGun, so it must stay after addLaserGun.
    laserGun->power_ = 5;
}

Obj* Evader::clone()
{
    // Built afresh: state and damage taken do not carry over.
    return new Evader(level, getMatrix());
}

std::string Evader::getType()
{
    return "Evader";
}
