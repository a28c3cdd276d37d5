/*
 * Builds the bar as one geometry of two quads and slides the value shown toward the shield.
 * buildBar comes first: it stores the corner and size and creates the vertex array that update
 * rewrites through placeBar. update moves shownShield, places the ends of both quads from the
 * lower and higher of the two values, and then refreshes the percentage if there is a text.
 */
#include "hero/hud/shield_gauge.h"

#include <algorithm>
#include <string>

#include <osg/Material>

namespace {

constexpr float kSlideRate = 20.0f;
constexpr float kFullShield = 100.0f;
constexpr int kRenderBin = 11;
const osg::Vec4 kSettledColour(0.2666666805744171f, 0.3019607961177826f, 0.4588235318660736f, 1.0f);
const osg::Vec4 kSlidingColour(0.8274509906768799f, 0.7607843279838562f, 0.7098039388656616f, 1.0f);

}  // namespace

osg::Geometry* ShieldGauge::buildBar(const osg::Vec3f& corner, float length, float height)
{
    corner_ = corner;
    length_ = length;
    height_ = height;

    // Only plain pointers to the geometry and its vertices are kept here, so the scene must hold a
    // reference for as long as update is called.
    gaugeGeometry = new osg::Geometry;
    // Rewritten while the value slides: no display list, arrays marked dynamic.
    gaugeGeometry->setDataVariance(osg::Object::DYNAMIC);
    gaugeGeometry->setUseDisplayList(false);
    gaugeVertices = new osg::Vec3Array(6);
    gaugeVertices->setDataVariance(osg::Object::DYNAMIC);
    gaugeGeometry->setVertexArray(gaugeVertices);

    // 0-1 the left edge, 2-3 where the settled part ends, 4-5 where the sliding part ends.
    const GLushort settled[] = {0, 2, 3, 1};
    // Shares vertices 2 and 3 with the settled quad, so the two colours meet without a gap.
    const GLushort sliding[] = {2, 4, 5, 3};
    gaugeGeometry->addPrimitiveSet(new osg::DrawElementsUShort(osg::PrimitiveSet::QUADS, 4, settled));
    gaugeGeometry->addPrimitiveSet(new osg::DrawElementsUShort(osg::PrimitiveSet::QUADS, 4, sliding));
    auto* colours = new osg::Vec4Array;
    colours->push_back(kSettledColour);
    colours->push_back(kSlidingColour);
    gaugeGeometry->setColorArray(colours, osg::Array::BIND_PER_PRIMITIVE_SET);
    auto* normals = new osg::Vec3Array;
    normals->push_back(osg::Vec3(0.0f, 0.0f, 1.0f));
    gaugeGeometry->setNormalArray(normals, osg::Array::BIND_OVERALL);

    placeBar(0.0f, 0.0f);
    return gaugeGeometry;
}

void ShieldGauge::applyLook(osg::StateSet* state)
{
    state->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
    state->setMode(GL_BLEND, osg::StateAttribute::ON);
    state->setRenderBinDetails(kRenderBin, "DepthSortedBin");
    auto* material = new osg::Material;
    const osg::Vec4 white(1.0f, 1.0f, 1.0f, 1.0f);
    material->setAmbient(osg::Material::FRONT_AND_BACK, white);
    material->setDiffuse(osg::Material::FRONT_AND_BACK, white);
    material->setSpecular(osg::Material::FRONT_AND_BACK, white);
    material->setEmission(osg::Material::FRONT_AND_BACK, white);
    material->setShininess(osg::Material::FRONT_AND_BACK, 3.5f);
    material->setAlpha(osg::Material::FRONT_AND_BACK, 1.0f);
    state->setAttributeAndModes(material, osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
}

void ShieldGauge::reset()
{
    shownShield = 0.0f;
}

void ShieldGauge::update(float dt, float shield)
{
    // The clamp lands the value exactly on the shield, which lets the equality branch end the
    // work. With dt 0.1 a step is 2 points: from 80 toward 50 it gives 78, and from 51 it gives
    // 50, not 49.
    if (shownShield > shield)
        shownShield = std::max(shownShield - kSlideRate * dt, shield);
    else if (shownShield < shield)
        shownShield = std::min(shownShield + kSlideRate * dt, shield);
    else
        return;

    const float a = shield / kFullShield;
    const float b = shownShield / kFullShield;
    // With shield 50, shown 78 and length 200, the settled part ends at 100 and the sliding part
    // at 156. While the shield is the higher value, the settled part ends at the value shown.
    placeBar(length_ * std::min(a, b), length_ * std::max(a, b));

    // Truncated, so 78.9 reads 78%; the text is rewritten only when the whole number changes.
    const int percent = static_cast<int>(shownShield);
    if (gaugeText && percent != shownPercent_) {
        shownPercent_ = percent;
        gaugeText->setText(std::to_string(percent) + "%");
    }
}

void ShieldGauge::placeBar(float low, float high)
{
    const float x = corner_.x();
    const float y = corner_.y();
    const float z = corner_.z();
    osg::Vec3Array& v = *gaugeVertices;
    v[0].set(x, y, z);
    v[1].set(x, y + height_, z);
    v[2].set(x + low, y, z);
    v[3].set(x + low, y + height_, z);
    v[4].set(x + high, y, z);
    v[5].set(x + high, y + height_, z);
    // The array is changed in place, so OSG has to be told: dirty marks the new vertices for
    // upload, dirtyBound has the culling bounds recomputed.
    gaugeVertices->dirty();
    gaugeGeometry->dirtyBound();
}
