/*
 * Sets up a FlyingEnemy with a coming and an attack behaviour but sets no leaving one, numbering
 * its box names with a counter.
 */
#include "enemies/kinds/shinpuu.h"

#include "enemies/behaviours/out_of_screen_coming.h"
#include "enemies/behaviours/shinpuu_attack.h"

namespace {

// Numbers the boxes of every Shinpuu of the run.
int boxCounter = 0;

}  // namespace

Shinpuu::Shinpuu(Level* level, osg::Matrixd matrix)
    : FlyingEnemy(level, matrix, {"data/a.osga/shinpuu3.ive", {2.5f, 1.5f, 2.0f}, {}, "shinpuu_main" + std::to_string(boxCounter++), 10, 20, 10, 60.0f})
{
    setComingBehavior(new OutOfScreenComing);
    setAttackBehavior(new ShinpuuAttack);
}

Obj* Shinpuu::clone()
{
    // Constructing the copy advances boxCounter, so its box gets a new number.
    return new Shinpuu(level, getMatrix());
}

std::string Shinpuu::getType()
{
    return "Shinpuu";
}
