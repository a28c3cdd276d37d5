#pragma once

#include <osg/Vec3f>

#include "app/interpolator.h"
#include "enemies/enemy.h"

// One leaf of a door: it cannot be damaged and hurts the ship on contact, and once the door
// opens it slides away from the door's centre and stays there until the next level set-up.
class Amado : public Enemy {
public:
    static constexpr int kContactDamage = 10;

    Amado(Level* level, osg::Matrixd matrix);

    osg::Node* getBodyNode() override;
    // Back in place, its box on.
    void reset() override;
    // The door resets its leaves.
    void restore() override;
    void update(float dt) override;
    std::string getType() override;
    // Shots only stop on a leaf.
    void hit(int kind, int damage) override;

    // Slides from its place to target, relative to it, in a second at difficulty 1.
    void slideTo(const osg::Vec3f& target);

    Interpolator<osg::Vec3f> slideTween;
};
