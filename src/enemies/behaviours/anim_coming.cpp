/*
 * Plays one named path on a clock that adds plain frame time, unscaled by the enemy's speed
 * factor.
 */
#include "enemies/behaviours/anim_coming.h"

AnimComing::AnimComing(const char* actionFile, std::string actionName) : actionName(std::move(actionName))
{
    library.load(actionFile);
}

void AnimComing::update(Enemy* enemy, float dt)
{
    time += dt;
    if (osg::AnimationPath* path = action(actionName))
        play(enemy, path);
}
