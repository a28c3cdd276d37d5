/*
 * Declares an enemy that overrides only copying and type name.
 */
#pragma once

#include "enemies/flying_enemy.h"

// A missile carrier.
class Marower : public FlyingEnemy {
public:
    Marower(Level* level, osg::Matrixd matrix);

    Obj* clone() override;
    std::string getType() override;
};
