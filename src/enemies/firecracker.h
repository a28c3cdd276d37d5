#pragma once

#include "enemies/enemy.h"

// A laser ship that fires a column of two.
class Firecracker : public Enemy {
public:
    static constexpr int kHitPoints = 40;

    Firecracker(Level* level, osg::Matrixd matrix);

    Obj* clone() override;
    void reset() override;
    void update(float dt) override;
    std::string getType() override;
};
