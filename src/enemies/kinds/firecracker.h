#pragma once

#include "enemies/flying_enemy.h"

// A laser ship that fires a column of two.
class Firecracker : public FlyingEnemy {
public:
    Firecracker(Level* level, osg::Matrixd matrix);

    Obj* clone() override;
    std::string getType() override;
};
