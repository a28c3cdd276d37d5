#pragma once

#include "enemies/flying_enemy.h"

// A kamikaze that homes on the ship and never leaves.
class Shinpuu : public FlyingEnemy {
public:
    Shinpuu(Level* level, osg::Matrixd matrix);

    Obj* clone() override;
    std::string getType() override;
};
