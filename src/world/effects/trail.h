#pragma once

#include <osg/Billboard>
#include <osg/Geometry>
#include <osg/PositionAttitudeTransform>
#include <osg/ref_ptr>

// The glowing exhaust of a missile: a streak that turns about the trail's axis to face the
// camera, and a round glow that always faces it. Every trail shows the same streak and glow,
// built once for all of them, so a trail costs one transform.
class Trail : public osg::PositionAttitudeTransform {
public:
    Trail();

    // The glow colour of an intensity 0..1: red and alpha w, green and blue 141/255 of w.
    static void glowColour(float w, unsigned char* texel);

    osg::ref_ptr<osg::Vec3Array> vertices_;
    osg::ref_ptr<osg::Billboard> streak_;
    osg::ref_ptr<osg::Node> glow_;

protected:
    ~Trail() override = default;

private:
    // The glow sprite's left half, which takes the sprite's state.
    static osg::Geometry* makeQuad();
    static osg::Billboard* makeGlowQuad();
    static osg::Billboard* makeStreak();
};
