/*
 * Brings an enemy in along a named animation path. start shows the enemy, sets its position and
 * heading and resets the clock; action fetches a path from the library and play applies it at the
 * current time. A missing path and a path played past its end both set kDone, which isDone
 * reports.
 */
#include "enemies/behaviours/action_coming.h"

#include <iostream>

#include "enemies/enemy.h"
#include "enemies/steering.h"
#include "hero/hero.h"
#include "world/collision/world_matrix.h"
#include "world/world.h"

namespace {

// The ship relative to the player holder; the holder itself while the ship has no node.
osg::Vec3f shipOffset(World* world)
{
    osg::Matrix matrix;
    osg::Vec3f ship;
    if (world->hero && visibleWorldMatrix(world->hero->mainNode.get(), matrix))
        ship = osg::Vec3f(matrix.getTrans());
    return ship - world->getPlayerPosition();
}

}  // namespace

void ActionComing::start(Enemy* enemy)
{
    enemy->attach();
    enemy->setVisible(true);
    enemy->enableBoxes();
    const osg::Vec3f own(enemy->getMatrix().getTrans());
    enemy->placementNode->setPosition(-osg::Vec3d(own));
    // Keeps the enemy's x and y but takes the depth from its distance: own (5, 2, -300), distance
    // 40 and offset (1, 0, 0) give (6, 2, -40).
    const osg::Vec3f place = osg::Vec3f(own.x(), own.y(), -static_cast<float>(enemy->distance)) + enemy->formationOffset;
    enemy->positionNode->setPosition(osg::Vec3d(place));
    const osg::Vec3f ship = shipOffset(enemy->getWorld());
    osg::Quat heading = enemy->headingNode->getAttitude();
    facing(osg::Vec3f(ship.x() - place.x(), 0.0f, ship.z() - place.z()), heading);
    enemy->headingNode->setAttitude(heading);
    time = 0.0f;
    phase = kRunning;
    update(enemy, 0.0f);
}

bool ActionComing::isDone()
{
    return phase == kDone;
}

osg::AnimationPath* ActionComing::action(const std::string& name)
{
    osg::AnimationPath* path = library.get(name).get();
    if (!path) {
        // Printed once per arrival, as the phase is kDone afterwards.
        if (phase != kDone)
            std::cout << "ActionComing : no action " << name << ", the arrival ends at once" << std::endl;
        phase = kDone;
        return nullptr;
    }
    // Without this a looping path would wrap a time past its end, and play would show an early
    // pose in its last step.
    path->setLoopMode(osg::AnimationPath::NO_LOOPING);
    return path;
}

void ActionComing::play(Enemy* enemy, osg::AnimationPath* path)
{
    osg::AnimationPath::ControlPoint point;
    if (enemy->actionNode && path->getInterpolatedControlPoint(time, point)) {
        enemy->actionNode->setPosition(point.getPosition());
        enemy->actionNode->setAttitude(point.getRotation());
    }
    // Strict: a path ending at 2 seconds still runs at exactly 2.
    if (path->getLastTime() < time)
        phase = kDone;
}
