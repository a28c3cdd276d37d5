#pragma once

#include "enemies/flying_enemy.h"

// A laser fighter that fires a row of four.
class Delaster : public FlyingEnemy {
public:
    Delaster(Level* level, osg::Matrixd matrix);

    Obj* clone() override;
    std::string getType() override;
};
