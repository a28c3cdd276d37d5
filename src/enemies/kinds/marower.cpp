/*
 * Sets up a FlyingEnemy with coming, attack and leaving behaviours and a missile launcher, leaving
 * its update and reset to the base class.
 */
#include "enemies/kinds/marower.h"

#include "enemies/behaviours/missile_attack.h"
#include "enemies/behaviours/out_of_screen_coming.h"
#include "enemies/behaviours/out_of_screen_leaving.h"

Marower::Marower(Level* level, osg::Matrixd matrix)
    : FlyingEnemy(level, matrix, {"data/a.osga/marower_white.ive", {4.0f, 2.5f, 2.0f}, {}, "marower_main", 50, 25, 20, 60.0f})
{
    setComingBehavior(new OutOfScreenComing);
    setAttackBehavior(new MissileAttack);
    setLeavingBehavior(new OutOfScreenLeaving);
    addMissileLauncher(pitchNode.get(), 35);
}

Obj* Marower::clone()
{
    // The constructor refits behaviours and launcher, so nothing else needs copying.
    return new Marower(level, getMatrix());
}

std::string Marower::getType()
{
    return "Marower";
}
