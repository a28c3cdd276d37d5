#pragma once

#include <osg/Vec3f>

#include "enemies/enemy.h"

// A floating mine: in play, visible and hittable from its level's reset on, it only spins.
class Mine : public Enemy {
public:
    static constexpr int kHitPoints = 85;

    Mine(Level* level, osg::Matrixd matrix);

    Obj* clone() override;
    void reset() override;
    void update(float dt) override;
    std::string getType() override;
    virtual void spin(float dt);

    float spinSpeed;
    // Drawn once, in the constructor: every pass of the level spins it the same way.
    osg::Vec3f spinAxis;
};
