#pragma once

#include "enemies/flying_enemy.h"

// A gunship that dodges lock-ons and fires rings of seven.
class Evader : public FlyingEnemy {
public:
    Evader(Level* level, osg::Matrixd matrix);

    Obj* clone() override;
    std::string getType() override;
};
