#pragma once

#include "world/obstacles/obstacle.h"

// A windmill of three blades, turning a quarter turn every two seconds when movable.
class Fuusha : public Obstacle {
public:
    Fuusha(Level* level, const osg::Matrixd& matrix);

    osg::Node* getBodyNode() override;
    Obj* clone() override;
    void reset() override;
    // At rest with the rotor at the origin, its boxes off.
    void restore() override;
    void update(float dt) override;
    std::string getType() override;
    void move(float dt) override;
};
