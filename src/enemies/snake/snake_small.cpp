#include "enemies/snake/snake_small.h"

namespace {

// Numbers the boxes of every SnakeSmall of the run.
int boxCounter = 0;

}  // namespace

SnakeSmall::SnakeSmall(Enemy* leader, float spacing) : SnakeSmallBase(leader, spacing)
{
    createParts();
}

void SnakeSmall::createParts()
{
    buildLink();
    loadModel("data/a.osga/snakepart.ive", bankNode.get(), osg::Vec4(0.2f, 0.2f, 0.2f, 1.0f));
    // Off until the head's arrival makes the chain collidable.
    addMainBox(osg::Vec3f(2.0f, 2.0f, 4.0f), osg::Vec3f(), "snake_part" + std::to_string(boxCounter++));
}

void SnakeSmall::reset()
{
    resetLink(kHitPoints);
}

std::string SnakeSmall::getType()
{
    return "SnakeSmall";
}
