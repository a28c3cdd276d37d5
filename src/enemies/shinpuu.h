#pragma once

#include "enemies/enemy.h"

// A kamikaze that homes on the ship and never leaves.
class Shinpuu : public Enemy {
public:
    static constexpr int kHitPoints = 10;

    Shinpuu(Level* level, osg::Matrixd matrix);

    Obj* clone() override;
    void reset() override;
    void update(float dt) override;
    std::string getType() override;
};
