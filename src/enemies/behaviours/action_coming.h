#pragma once

#include <string>

#include <osg/AnimationPath>

#include "enemies/behaviours/action_library.h"
#include "enemies/behaviours/coming_behavior.h"

// An arrival that plays a keyframe path of an action file on the enemy's action node, from
// its place `distance` ahead of the player, looking at the ship.
class ActionComing : public ComingBehavior {
public:
    enum Phase : int { kRunning = 0, kFired = 1, kDone = 2 };

    // Runs the update once with no time passed, so the path's first pose shows at once.
    void start(Enemy* enemy) override;
    bool isDone() override;

    int phase = kRunning;
    float time = 0.0f;
    ActionLibrary library;

protected:
    // The named path without looping; null, with one line and the arrival done, when the
    // action file lacks it.
    osg::AnimationPath* action(const std::string& name);
    // The path's pose at the current time on the action node; done once past its last key.
    void play(Enemy* enemy, osg::AnimationPath* path);
};
