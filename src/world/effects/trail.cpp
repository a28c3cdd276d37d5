/*
 * Builds the two sprites of a missile's exhaust wholly in code: their textures are computed texel
 * by texel and their quads are written out by hand. The first Trail made builds both and stores
 * them in a static look; each later one only hangs the same nodes under its own transform. A
 * change to the shared vertices, state or textures therefore shows on every trail at once.
 */
#include "world/effects/trail.h"

#include <cmath>

#include <osg/BlendFunc>
#include <osg/Depth>
#include <osg/Hint>
#include <osg/Image>
#include <osg/Material>
#include <osg/Texture1D>
#include <osg/Texture2D>

namespace {

constexpr int kProfileSize = 128;
constexpr int kGlowSize = 128;
const osg::StateAttribute::GLModeValue kOnOverride = osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE;

// The streak's profile across its width: a triangle peaking at its middle, to the fifth power.
osg::Image* streakProfile()
{
    auto* image = new osg::Image;
    image->allocateImage(kProfileSize, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE);
    for (int i = 0; i < kProfileSize; ++i) {
        // Rises from 0 at the first texel to 1 at texel 64, then falls again. The fifth power
        // narrows the bright core: at texel 32 the triangle stands at 0.5, which leaves 0.5^5 =
        // 0.03125, a red byte of 7.
        const float v = (i <= kProfileSize / 2 ? static_cast<float>(i) : static_cast<float>(kProfileSize - i)) *
                        (1.0f / kProfileSize) * 2.0f;
        Trail::glowColour(std::pow(v, 5.0f), image->data(i));
    }
    return image;
}

// A round glow falling off from its centre.
osg::Image* glowImage()
{
    auto* image = new osg::Image;
    image->allocateImage(kGlowSize, kGlowSize, 1, GL_RGBA, GL_UNSIGNED_BYTE);
    for (int r = 0; r < kGlowSize; ++r)
        for (int c = 0; c < kGlowSize; ++c) {
            // The squared distance from texel (64, 64) is at most 64 * 64 * 2 = 8192, at texel (0,
            // 0), so a stays within 0..1. The intensity is 2^(-10 * a): 1 in the centre, 1/32 in
            // the middle of the left edge (a = 0.5) and about 0.001 in that corner, which rounds
            // down to a byte of 0.
            const auto d2 = static_cast<float>(static_cast<double>(r - 64) * (r - 64) + static_cast<double>(c - 64) * (c - 64));
            const float a = d2 * (1.0f / 8192.0f);
            const float b = 1.0f - a;
            const float e = (b - 1.0f) * 10.0f;
            Trail::glowColour(std::pow(2.0f, e), image->data(c, r));
        }
    return image;
}

// Additive, unlit, never writing depth, drawn with the transparent objects.
osg::StateSet* glowState()
{
    // Each call makes a new state set, since the callers put different textures into theirs.
    auto* state = new osg::StateSet;
    state->setAttributeAndModes(new osg::Material, kOnOverride);
    state->setAttributeAndModes(new osg::BlendFunc(GL_SRC_ALPHA, GL_ONE), kOnOverride);
    state->setAttribute(new osg::Depth(osg::Depth::LEQUAL, 0.0, 1.0, false));
    state->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
    state->setMode(GL_BLEND, kOnOverride);
    state->setRenderingHint(osg::StateSet::TRANSPARENT_BIN);
    state->setAttributeAndModes(new osg::Hint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST), kOnOverride);
    return state;
}

// One textured rectangle with its corners in the order a, b, c, d. sOuter goes to a and d and
// sInner to b and c, wherever those lie: the left half passes 0.5 as sOuter for its edge at x = 0.
osg::Geometry* glowHalf(const osg::Vec3& a, const osg::Vec3& b, const osg::Vec3& c, const osg::Vec3& d,
                        float sOuter, float sInner)
{
    auto* geometry = new osg::Geometry;
    auto* vertices = new osg::Vec3Array;
    vertices->push_back(a);
    vertices->push_back(b);
    vertices->push_back(c);
    vertices->push_back(d);
    geometry->setVertexArray(vertices);
    auto* colours = new osg::Vec4Array(4);
    for (osg::Vec4& colour : *colours)
        colour.set(1.0f, 1.0f, 1.0f, 1.0f);
    geometry->setColorArray(colours, osg::Array::BIND_PER_VERTEX);
    auto* normals = new osg::Vec3Array;
    normals->push_back(osg::Vec3(0.0f, 0.0f, -1.0f));
    geometry->setNormalArray(normals, osg::Array::BIND_OVERALL);
    auto* coords = new osg::Vec2Array;
    coords->push_back(osg::Vec2(sOuter, 0.0f));
    coords->push_back(osg::Vec2(sInner, 0.0f));
    coords->push_back(osg::Vec2(sInner, 1.0f));
    coords->push_back(osg::Vec2(sOuter, 1.0f));
    geometry->setTexCoordArray(0, coords);
    geometry->addPrimitiveSet(new osg::DrawArrays(osg::PrimitiveSet::QUADS, 0, 4));
    return geometry;
}

// The look every trail shares, built with the first trail and kept for the whole run.
struct TrailLook {
    osg::ref_ptr<osg::Vec3Array> vertices;
    osg::ref_ptr<osg::Billboard> streak;
    osg::ref_ptr<osg::Billboard> glow;
};

}  // namespace

// Writes four bytes, RGBA. w must lie within 0..1, or the products leave the range of a byte;
// fractions are cut off, not rounded.
void Trail::glowColour(float w, unsigned char* texel)
{
    const auto red = static_cast<unsigned char>(w * 255.0f);
    const auto other = static_cast<unsigned char>(w * 141.0f);
    texel[0] = red;
    texel[1] = other;
    texel[2] = other;
    texel[3] = red;
}

osg::Geometry* Trail::makeQuad()
{
    // Covers x from -4 to 0 with s from 0 to 0.5. The right half in makeGlowQuad goes on from 0.5
    // to 1 at x = 4, so the texture runs across the seam without a jump.
    return glowHalf({0.0f, -4.0f, 0.0f}, {-4.0f, -4.0f, 0.0f}, {-4.0f, 4.0f, 0.0f}, {0.0f, 4.0f, 0.0f}, 0.5f, 0.0f);
}

osg::Billboard* Trail::makeGlowQuad()
{
    auto* texture = new osg::Texture2D(glowImage());
    osg::StateSet* state = glowState();
    state->setTextureAttribute(0, texture, osg::StateAttribute::OVERRIDE);
    state->setTextureMode(0, GL_TEXTURE_2D, kOnOverride);

    auto* billboard = new osg::Billboard;
    billboard->setMode(osg::Billboard::POINT_ROT_EYE);
    // Has to match the plane and normal of the two halves, as it tells the billboard which side to
    // turn to the eye.
    billboard->setNormal(osg::Vec3(0.0f, 0.0f, -1.0f));
    billboard->setStateSet(state);
    billboard->addDrawable(glowHalf({4.0f, -4.0f, 0.0f}, {0.0f, -4.0f, 0.0f}, {0.0f, 4.0f, 0.0f}, {4.0f, 4.0f, 0.0f},
                                    1.0f, 0.5f));
    billboard->addDrawable(makeQuad());
    return billboard;
}

osg::Billboard* Trail::makeStreak()
{
    auto* geometry = new osg::Geometry;
    auto* vertices = new osg::Vec3Array;
    // A quad in the plane x = 0 that narrows from a width of 6 at z = 0 to 2 at z = -8. Its
    // colours go from white to zero over the same length, so the streak fades out toward the
    // narrow end.
    vertices->push_back(osg::Vec3(0.0f, -3.0f, 0.0f));
    vertices->push_back(osg::Vec3(0.0f, -1.0f, -8.0f));
    vertices->push_back(osg::Vec3(0.0f, 1.0f, -8.0f));
    vertices->push_back(osg::Vec3(0.0f, 3.0f, 0.0f));
    geometry->setVertexArray(vertices);
    auto* colours = new osg::Vec4Array;
    colours->push_back(osg::Vec4(1.0f, 1.0f, 1.0f, 1.0f));
    colours->push_back(osg::Vec4(0.0f, 0.0f, 0.0f, 0.0f));
    colours->push_back(osg::Vec4(0.0f, 0.0f, 0.0f, 0.0f));
    colours->push_back(osg::Vec4(1.0f, 1.0f, 1.0f, 1.0f));
    geometry->setColorArray(colours, osg::Array::BIND_PER_VERTEX);
    auto* normals = new osg::Vec3Array;
    normals->push_back(osg::Vec3(1.0f, 0.0f, 0.0f));
    geometry->setNormalArray(normals, osg::Array::BIND_OVERALL);
    // Four components: divided by q, the profile runs across the narrowing quad in perspective.
    auto* coords = new osg::Vec4Array;
    // q is 1 at the wide end and 2 / 6 = 1/3 at the narrow one, the ratio of the widths. Dividing
    // s by q gives 0 and 1 on the two edges at both ends; halfway along the right edge it is (2/3)
    // / (2/3) = 1 again. Plain coordinates would bend the profile along the diagonal between the
    // quad's two triangles.
    coords->push_back(osg::Vec4(0.0f, 0.0f, 0.0f, 1.0f));
    coords->push_back(osg::Vec4(0.0f, 1.0f / 3.0f, 0.0f, 1.0f / 3.0f));
    coords->push_back(osg::Vec4(1.0f / 3.0f, 1.0f / 3.0f, 0.0f, 1.0f / 3.0f));
    coords->push_back(osg::Vec4(1.0f, 0.0f, 0.0f, 1.0f));
    geometry->setTexCoordArray(0, coords);
    geometry->addPrimitiveSet(new osg::DrawArrays(osg::PrimitiveSet::QUADS, 0, 4));

    osg::StateSet* state = glowState();
    state->setTextureAttribute(0, new osg::Texture1D(streakProfile()), osg::StateAttribute::OVERRIDE);
    state->setTextureMode(0, GL_TEXTURE_1D, kOnOverride);
    // OVERRIDE without ON switches the mode off. With both enabled on one unit, fixed-function
    // OpenGL prefers the 2D texture to the 1D one.
    state->setTextureMode(0, GL_TEXTURE_2D, osg::StateAttribute::OVERRIDE);

    auto* billboard = new osg::Billboard;
    billboard->setMode(osg::Billboard::AXIAL_ROT);
    // Turns about z, the streak's length, so it keeps pointing along the trail while its flat side
    // follows the camera.
    billboard->setAxis(osg::Vec3(0.0f, 0.0f, 1.0f));
    billboard->setNormal(osg::Vec3(1.0f, 0.0f, 0.0f));
    billboard->setStateSet(state);
    billboard->addDrawable(geometry);
    return billboard;
}

Trail::Trail()
{
    // Hundreds of missiles carry a trail: they all hang the same two sprites.
    static const TrailLook* look = [] {
        // Never deleted: its references keep the sprites alive even while no trail exists.
        auto* shared = new TrailLook;
        shared->streak = makeStreak();
        // The casts rely on makeStreak: its first drawable is a Geometry with a Vec3Array of
        // vertices.
        shared->vertices = static_cast<osg::Vec3Array*>(shared->streak->getDrawable(0)->asGeometry()->getVertexArray());
        shared->glow = makeGlowQuad();
        return shared;
    }();
    vertices_ = look->vertices;
    streak_ = look->streak;
    glow_ = look->glow;
    addChild(streak_);
    addChild(glow_);
    // In the parent's coordinates the streak thus reaches from z = -10 to z = -18.
    setPosition(osg::Vec3d(0.0, 0.0, -10.0));
}
