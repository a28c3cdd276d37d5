#pragma once

#include "enemies/flying_enemy.h"

// A light laser ship that fires a row of three.
class Resla : public FlyingEnemy {
public:
    Resla(Level* level, osg::Matrixd matrix);

    Obj* clone() override;
    std::string getType() override;
};
