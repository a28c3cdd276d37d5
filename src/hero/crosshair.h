#pragma once

#include <osg/PositionAttitudeTransform>
#include <osg/StateSet>
#include <osg/Texture2D>
#include <osg/ref_ptr>

namespace hero {

class Hero;

// One lock-on crosshair in front of the ship: a quad always facing the eye, drawn over the
// scene, blue while a lock can be placed and red when none can.
class Crosshair : public osg::PositionAttitudeTransform {
public:
    explicit Crosshair(Hero* owner) : hero(owner) {}

    void build();
    void setRed(bool red);
    bool isRed() const { return red_; }

    int size = 6;
    osg::ref_ptr<osg::Texture2D> blueTexture;
    osg::ref_ptr<osg::Texture2D> redTexture;
    osg::ref_ptr<osg::StateSet> stateSet;
    Hero* hero;

protected:
    ~Crosshair() override = default;

private:
    bool red_ = false;
};

}  // namespace hero
