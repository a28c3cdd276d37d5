/*
 * Resets the clock and phase that the derived attacks advance in their updates.
 */
#include "enemies/behaviours/volley_attack.h"

void VolleyAttack::start(Enemy*, osg::Node* targetNode)
{
    time = 0.0f;
    target = targetNode;
    phase = kWaiting;
}

bool VolleyAttack::isDone()
{
    return phase == kDone;
}
