/*
 * Declares an enemy with its own hit points that overrides copying, reset, update and type name.
 */
#pragma once

#include "enemies/enemy.h"

// A missile carrier.
class Marower : public Enemy {
public:
    static constexpr int kHitPoints = 50;

    Marower(Level* level, osg::Matrixd matrix);

    Obj* clone() override;
    void reset() override;
    void update(float dt) override;
    std::string getType() override;
};
