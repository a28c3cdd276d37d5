#pragma once

#include "world/obstacles/obstacle.h"

// A cube block that hurts the ship, fading in ahead of the player and out as it passes. The
// dark levels have a dark cube.
class Ob1 : public Obstacle {
public:
    Ob1(Level* level, const osg::Matrixd& matrix);

    osg::Node* getBodyNode() override;
    Obj* clone() override;
    void reset() override;
    // At rest, with its box off.
    void restore() override;
    void update(float dt) override;
    std::string getType() override;
};
