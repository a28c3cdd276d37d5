#pragma once

#include <osg/Material>
#include <osg/Vec4>
#include <osg/ref_ptr>

#include "enemies/enemy.h"

// The switch beside a door: its light turns from red to green at the first laser or missile
// hit, and stays green until the next level set-up. It scores nothing.
class Suicchi : public Enemy {
public:
    static const osg::Vec4 kLightOff;
    static const osg::Vec4 kLightOn;

    Suicchi(Level* level, osg::Matrixd matrix);

    osg::Node* getBodyNode() override;
    // Red, one hit point so that missiles can lock onto it, its box on.
    void reset() override;
    // The door resets its switch.
    void restore() override;
    // It never moves.
    void update(float dt) override;
    std::string getType() override;
    // Any hit, even of no damage, turns it on.
    void hit(int kind, int damage) override;

    bool on = false;
    osg::ref_ptr<osg::Material> lightMaterial;

private:
    void setLight(const osg::Vec4& colour);
};
