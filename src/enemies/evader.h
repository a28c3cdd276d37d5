#pragma once

#include "enemies/enemy.h"

// A gunship that dodges lock-ons and fires rings of seven.
class Evader : public Enemy {
public:
    static constexpr int kHitPoints = 75;

    Evader(Level* level, osg::Matrixd matrix);

    Obj* clone() override;
    void reset() override;
    void update(float dt) override;
    std::string getType() override;
};
