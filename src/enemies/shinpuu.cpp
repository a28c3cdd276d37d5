/*
 * Assembles an enemy with coming and attack behaviours but no leaving one set; the constructor
 * does the lasting setup, and reset and update rely on Enemy's shared flight code.
 */
#include "enemies/shinpuu.h"

#include <osg/Math>

#include "enemies/out_of_screen_coming.h"
#include "enemies/shinpuu_attack.h"

namespace {

// Numbers the boxes of every Shinpuu of the run.
int boxCounter = 0;

}  // namespace

Shinpuu::Shinpuu(Level* level, osg::Matrixd matrix) : Enemy(level, matrix)
{
    // The counter moves on with each construction, clones included, so no two of these boxes share
    // a number.
    buildKind("data/a.osga/shinpuu3.ive", osg::Vec3f(2.5f, 1.5f, 2.0f),
              osg::Vec3f(0.0f, 0.0f, 0.0f), "shinpuu_main" + std::to_string(boxCounter++), false);
    setComingBehavior(new OutOfScreenComing);
    setAttackBehavior(new ShinpuuAttack);
    turnSpeed = osg::PIf / 8.0f;
    speed = 60.0f;
    damage = 10;
    scoreValue = 20;
}

Obj* Shinpuu::clone()
{
    return new Shinpuu(level, getMatrix());
}

void Shinpuu::reset()
{
    resetFlight(kHitPoints);
    resetGuns();
}

void Shinpuu::update(float dt)
{
    runLifeCycle(dt);
}

std::string Shinpuu::getType()
{
    return "Shinpuu";
}
