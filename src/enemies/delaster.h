#pragma once

#include "enemies/enemy.h"

// A laser fighter that fires a row of four.
class Delaster : public Enemy {
public:
    static constexpr int kHitPoints = 20;

    Delaster(Level* level, osg::Matrixd matrix);

    Obj* clone() override;
    void reset() override;
    void update(float dt) override;
    std::string getType() override;
};
