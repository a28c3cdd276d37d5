#pragma once

#include "world/obstacles/obstacle.h"

class CollisionBox;

// A square frame: its four walls hurt the ship, the passage through its middle pays.
class Ob2 : public Obstacle {
public:
    Ob2(Level* level, const osg::Matrixd& matrix);

    osg::Node* getBodyNode() override;
    Obj* clone() override;
    void reset() override;
    // At rest, with its boxes off.
    void restore() override;
    void update(float dt) override;
    std::string getType() override;

    CollisionBox* passageBox_;
};
