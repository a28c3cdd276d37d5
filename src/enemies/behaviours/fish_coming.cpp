/*
 * Scales the clock itself by the speed factor, so the dive and its shot speed up together. Moving
 * on to kFired keeps later frames from firing again.
 */
#include "enemies/behaviours/fish_coming.h"

#include "enemies/enemy.h"

FishComing::FishComing()
{
    library.load(kActionFile);
}

void FishComing::update(Enemy* enemy, float dt)
{
    time += enemy->getSpeedFactor() * dt;
    osg::AnimationPath* path = action(kDive);
    if (!path)
        return;
    if (phase == kRunning && time > kFireTime) {
        enemy->fireLaser();
        phase = kFired;
    }
    play(enemy, path);
}
