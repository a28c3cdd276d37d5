/*
 * Assembles an enemy from the shared Enemy building blocks: the constructor builds model,
 * behaviours and launcher, while reset and update delegate to the common flight and life cycle.
 */
#include "enemies/marower.h"

#include <osg/Math>

#include "enemies/missile_attack.h"
#include "enemies/out_of_screen_coming.h"
#include "enemies/out_of_screen_leaving.h"

Marower::Marower(Level* level, osg::Matrixd matrix) : Enemy(level, matrix)
{
    buildKind("data/a.osga/marower_white.ive", osg::Vec3f(4.0f, 2.5f, 2.0f),
              osg::Vec3f(0.0f, 0.0f, 0.0f), "marower_main", false);
    setComingBehavior(new OutOfScreenComing);
    setAttackBehavior(new MissileAttack);
    setLeavingBehavior(new OutOfScreenLeaving);
    // In radians: 22.5 degrees.
    turnSpeed = osg::PIf / 8.0f;
    damage = 20;
    addMissileLauncher(pitchNode.get(), 35);
    scoreValue = 25;
}

Obj* Marower::clone()
{
    return new Marower(level, getMatrix());
}

void Marower::reset()
{
    // Hit points are set here and not in the constructor, so each reset restores all 50.
    resetFlight(kHitPoints);
    resetGuns();
}

void Marower::update(float dt)
{
    runLifeCycle(dt);
}

std::string Marower::getType()
{
    return "Marower";
}
