#pragma once

#include "world/target.h"

// A lockable object whose body is itself, needing one lock; targetable while shown.
class StandingTarget : public Target {
public:
    StandingTarget() : Target(osg::Matrixd::identity()) {}

    int locksNeeded(int) override { return 1; }
    bool isLockable() override { return true; }
    void addPendingDamage(int) override {}
};
