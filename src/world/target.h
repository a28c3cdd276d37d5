#pragma once

#include "world/obj.h"

// An object missiles can lock onto.
class Target : public Obj {
public:
    explicit Target(const osg::Matrixd& matrix);

    // How many more locks of this damage destroy the target, counting damage already promised.
    virtual int locksNeeded(int damage) = 0;
    virtual bool isLockable() = 0;
    virtual void addPendingDamage(int damage) = 0;
    // Only a target that is shown, in a shown level, can be aimed at.
    virtual bool isTargetable();
};
