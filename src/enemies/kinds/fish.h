#pragma once

#include "enemies/flying_enemy.h"

// Dives along its action path past the player and fires once; it never moves on from its
// arrival. Its timing follows a gentler difficulty curve than its speed.
class Fish : public FlyingEnemy {
public:
    // Comes into play this long before the player reaches its point.
    static constexpr float kLeadSeconds = 1.25f;

    Fish(Level* level, osg::Matrixd matrix);

    Obj* clone() override;
    void update(float dt) override;
    std::string getType() override;
    float getSpeedFactor() override;
    // Only notes the type: the fish always dives.
    void setComing(int type) override;
    bool shouldAppear() override;
};
