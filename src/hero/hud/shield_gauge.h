#pragma once

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Vec3f>
#include <osgText/Text>

// The shield gauge of both HUDs: a bar whose first colour covers the lower of the ship's
// shield and the value shown, its second colour the part still sliding between them, and the
// value shown as a percentage. The value shown follows the shield at 20 points a second.
class ShieldGauge {
public:
    // The bar, lower left corner at corner, length units for a full shield, height units high;
    // its vertices are rewritten whenever the value shown moves.
    osg::Geometry* buildBar(const osg::Vec3f& corner, float length, float height);
    // Lighting off, blending on, drawn late in a depth-sorted bin, in a white material.
    static void applyLook(osg::StateSet* state);

    // Shows nothing yet: the next updates fill the gauge from empty.
    void reset();
    // Nothing changes once the value shown has reached the shield.
    void update(float dt, float shield);

    float shownShield = 0.0f;
    osgText::Text* gaugeText = nullptr;
    osg::Vec3Array* gaugeVertices = nullptr;
    osg::Geometry* gaugeGeometry = nullptr;

private:
    void placeBar(float low, float high);

    osg::Vec3f corner_;
    float length_ = 0.0f;
    float height_ = 0.0f;
    // The percentage the text shows; -1 before the first update.
    int shownPercent_ = -1;
};
