#pragma once

#include "enemies/enemy.h"

// A light laser ship that fires a row of three.
class Resla : public Enemy {
public:
    static constexpr int kHitPoints = 20;

    Resla(Level* level, osg::Matrixd matrix);

    Obj* clone() override;
    void reset() override;
    void update(float dt) override;
    std::string getType() override;
};
