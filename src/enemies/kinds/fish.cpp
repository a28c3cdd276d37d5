/*
 * Runs an enemy that has a coming behaviour and one gun, with its own update in place of the
 * shared life cycle. The first update in range starts the behaviour and later ones step it. The
 * guns and the passed check run in both cases.
 */
#include "enemies/kinds/fish.h"

#include "enemies/behaviours/fish_coming.h"
#include "hero/weapons/emitter.h"
#include "world/world.h"

namespace {

// Numbers the boxes of every Fish of the run.
int boxCounter = 0;

}  // namespace

Fish::Fish(Level* level, osg::Matrixd matrix)
    : FlyingEnemy(level, matrix,
                  {"data/a.osga/fish.ive", {4.0f, 2.5f, 7.0f}, {0.0f, 0.0f, 4.5f},
                   "shinpuu_main" + std::to_string(boxCounter++), 10, 50, 20, 30.0f},
                  true)
{
    setComingBehavior(new FishComing);
    addLaserGun(bodyNode.get(), 10, Emitter::verticalLine, 1);
}

Obj* Fish::clone()
{
    return new Fish(level, getMatrix());
}

void Fish::update(float dt)
{
    if (!shouldAppear())
        return;
    // Starting and stepping are exclusive, so the behaviour gets its first step one update after
    // its start.
    if (state == kEnemyWaiting) {
        comingBehavior->start(this);
        setState(kEnemyComing);
    } else if (state == kEnemyComing) {
        comingBehavior->update(this, dt);
    }
    updateGuns(dt);
    checkPassedAndUpdateBody(dt, state == kEnemyComing || state == kEnemyAttacking || state == kEnemyLeaving);
}

std::string Fish::getType()
{
    return "Fish";
}

float Fish::getSpeedFactor()
{
    // Only the part of the difficulty above 1 is damped: 1 gives 1.0, 2 gives 1.4.
    return static_cast<float>(1.0 + (static_cast<double>(world->getDifficulty()) - 1.0) / 2.5);
}

void Fish::setComing(int type)
{
    coming = type;
}

bool Fish::shouldAppear()
{
    return appearsWithin(kLeadSeconds);
}
