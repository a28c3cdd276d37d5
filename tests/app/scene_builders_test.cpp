/*
 * Checks the scene pieces the builders return by reading back their geometry and render state,
 * without drawing anything. Cameras and quads are built from plain numbers or a tiny image. The
 * outline tests first write a one-triangle model to a temporary folder and load it from there.
 * Render state is compared together with its override flags, because those decide whether a
 * group's setting wins over the one inside the model.
 */
#include <gtest/gtest.h>

#include <osg/Geode>
#include <osg/LineWidth>
#include <osg/Material>
#include <osg/PolygonMode>
#include <osg/PolygonOffset>
#include <osg/Texture2D>
#include <osgDB/Registry>
#include <osgDB/WriteFile>

#include "app/scene_builders.h"
#include "support/temp_folder.h"

namespace {

constexpr unsigned kOverride = osg::StateAttribute::OVERRIDE;
constexpr unsigned kOnOverride = osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE;
constexpr unsigned kOffOverride = osg::StateAttribute::OFF | osg::StateAttribute::OVERRIDE;

// The geometry must have a Vec3Array as its vertices; anything else would make the cast null and
// the dereference invalid.
const osg::Vec3Array& verticesOf(const osg::Geometry& geometry)
{
    return *dynamic_cast<const osg::Vec3Array*>(geometry.getVertexArray());
}

void expectUnitSquareTexCoords(const osg::Geometry& geometry)
{
    const auto* coords = dynamic_cast<const osg::Vec2Array*>(geometry.getTexCoordArray(0));
    // A failed ASSERT leaves only this helper, and the calling test carries on.
    ASSERT_NE(coords, nullptr);
    ASSERT_EQ(coords->size(), 4u);
    EXPECT_EQ((*coords)[0], osg::Vec2(0, 0));
    EXPECT_EQ((*coords)[1], osg::Vec2(1, 0));
    EXPECT_EQ((*coords)[2], osg::Vec2(1, 1));
    EXPECT_EQ((*coords)[3], osg::Vec2(0, 1));
}

// The pixels are never filled in, since the tests look only at which image and which filter a
// texture uses. The caller takes the first reference.
osg::Image* smallImage()
{
    auto* image = new osg::Image;
    image->allocateImage(2, 2, 1, GL_RGBA, GL_UNSIGNED_BYTE);
    return image;
}

// Gives the attribute and its flags, or null and 0 when the state set has none of that type. The
// pointer is also null if the attribute is of another class. It is not an owning pointer, so the
// state set must outlive it.
template <typename T>
std::pair<const T*, unsigned> attributeOf(const osg::StateSet* state, osg::StateAttribute::Type type)
{
    const osg::StateSet::RefAttributePair* pair = state->getAttributePair(type);
    if (!pair) {
        return {nullptr, 0u};
    }
    return {dynamic_cast<const T*>(pair->first.get()), pair->second};
}

} // namespace

TEST(HudCamera, PixelOverlayDrawnAfterTheSceneWithoutFocus)
{
    osg::ref_ptr<osg::Camera> camera = createHudCamera(800.0f, 600.0f, 3);
    // One unit is one pixel, with the origin at the lower left.
    EXPECT_EQ(camera->getProjectionMatrix(), osg::Matrix::ortho2D(0, 800, 0, 600));
    // An absolute frame with an identity view keeps the overlay still, whatever transforms lie
    // above it in the scene.
    EXPECT_EQ(camera->getReferenceFrame(), osg::Transform::ABSOLUTE_RF);
    EXPECT_TRUE(camera->getViewMatrix().isIdentity());
    // Clearing only depth keeps the finished scene's colours visible and stops its depth values
    // from hiding the overlay.
    EXPECT_EQ(camera->getClearMask(), static_cast<GLbitfield>(GL_DEPTH_BUFFER_BIT));
    EXPECT_EQ(camera->getRenderOrder(), osg::Camera::POST_RENDER);
    EXPECT_EQ(camera->getRenderOrderNum(), 3);
    EXPECT_FALSE(camera->getAllowEventFocus());

    osg::ref_ptr<osg::Viewport> viewport = new osg::Viewport(0, 0, 640, 480);
    osg::ref_ptr<osg::Camera> sized = createHudCamera(viewport.get(), -1);
    // This overload takes its size from the viewport, and keeps that same viewport object.
    EXPECT_EQ(sized->getProjectionMatrix(), osg::Matrix::ortho2D(0, 640, 0, 480));
    EXPECT_EQ(sized->getViewport(), viewport.get());
    EXPECT_EQ(sized->getRenderOrderNum(), -1);
    EXPECT_EQ(sized->getClearMask(), static_cast<GLbitfield>(GL_DEPTH_BUFFER_BIT));
}

TEST(QuadGeometry, CornersCounterClockwiseWithOneUnitNormal)
{
    // The vectors are the centre and two half edges, so the corners are centre ± first ± second
    // and the quad is 2 units wide, not 1.
    osg::ref_ptr<osg::Geometry> quad = createQuadGeometry(
        osg::Vec3f(0, 0, 0), osg::Vec3f(1, 0, 0), osg::Vec3f(0, 1, 0), nullptr, true);
    const osg::Vec3Array& vertices = verticesOf(*quad);
    ASSERT_EQ(vertices.size(), 4u);
    EXPECT_EQ(vertices[0], osg::Vec3(-1, -1, 0));
    EXPECT_EQ(vertices[1], osg::Vec3(1, -1, 0));
    EXPECT_EQ(vertices[2], osg::Vec3(1, 1, 0));
    EXPECT_EQ(vertices[3], osg::Vec3(-1, 1, 0));
    expectUnitSquareTexCoords(*quad);
    ASSERT_EQ(quad->getNumPrimitiveSets(), 1u);
    EXPECT_EQ(quad->getPrimitiveSet(0)->getMode(), static_cast<GLenum>(osg::PrimitiveSet::QUADS));
    EXPECT_EQ(quad->getPrimitiveSet(0)->getNumIndices(), 4u);
    // Without an image there is nothing to set up, so no state set is created.
    EXPECT_EQ(quad->getStateSet(), nullptr);

    // A long, off-centre gauge frame still gets a normal of length one.
    osg::ref_ptr<osg::Geometry> frame = createQuadGeometry(
        osg::Vec3f(130, 30, -0.01f), osg::Vec3f(82, 0, 0), osg::Vec3f(0, 6, 0), nullptr, false);
    // The third corner adds both half edges: 130 + 82 = 212 and 30 + 6 = 36.
    EXPECT_EQ(verticesOf(*frame)[2], osg::Vec3(212, 36, -0.01f));
    for (const osg::Geometry* geometry : {quad.get(), frame.get()}) {
        const auto* normals = dynamic_cast<const osg::Vec3Array*>(geometry->getNormalArray());
        ASSERT_NE(normals, nullptr);
        ASSERT_EQ(normals->size(), 1u);
        EXPECT_EQ(normals->getBinding(), osg::Array::BIND_OVERALL);
        // The half edges 82 and 6 have a cross product of length 492, so the normal must be scaled
        // down to 1.
        EXPECT_NEAR(((*normals)[0] - osg::Vec3(0, 0, 1)).length(), 0.0f, 1e-6f);
    }
}

TEST(QuadGeometry, ImageGivesDynamicTextureWithChosenFilter)
{
    const std::pair<bool, osg::Texture::FilterMode> cases[] = {
        {true, osg::Texture::LINEAR}, {false, osg::Texture::NEAREST}};
    for (const auto& [linear, filter] : cases) {
        SCOPED_TRACE(linear);
        osg::ref_ptr<osg::Image> image = smallImage();
        osg::ref_ptr<osg::Geometry> quad = createQuadGeometry(
            osg::Vec3f(0, 0, 0), osg::Vec3f(4, 0, 0), osg::Vec3f(0, 4, 0), image.get(), linear);
        const osg::StateSet* state = quad->getStateSet();
        ASSERT_NE(state, nullptr);
        const auto* texture = dynamic_cast<const osg::Texture2D*>(
            state->getTextureAttribute(0, osg::StateAttribute::TEXTURE));
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->getImage(), image.get());
        // DYNAMIC tells OSG that the texture may change while the program runs.
        EXPECT_EQ(texture->getDataVariance(), osg::Object::DYNAMIC);
        EXPECT_EQ(texture->getFilter(osg::Texture::MIN_FILTER), filter);
        EXPECT_EQ(texture->getFilter(osg::Texture::MAG_FILTER), filter);
        EXPECT_EQ(state->getTextureMode(0, GL_TEXTURE_2D), osg::StateAttribute::ON);
    }
}

TEST(TexturedQuad, WholeHalfExtentsInTheXZPlaneWithWhiteMaterial)
{
    // Half of each size is cut to a whole number: 5 / 2 gives 2 and 3 / 2 gives 1. The quad
    // therefore spans 4 by 2 rather than 5 by 3.
    osg::ref_ptr<osg::Geometry> quad = createTexturedQuad(5.0f, 3.0f, nullptr);
    const osg::Vec3Array& vertices = verticesOf(*quad);
    ASSERT_EQ(vertices.size(), 4u);
    EXPECT_EQ(vertices[0], osg::Vec3(-2, 0, -1));
    EXPECT_EQ(vertices[1], osg::Vec3(2, 0, -1));
    EXPECT_EQ(vertices[2], osg::Vec3(2, 0, 1));
    EXPECT_EQ(vertices[3], osg::Vec3(-2, 0, 1));
    EXPECT_EQ(quad->getNormalArray(), nullptr);
    expectUnitSquareTexCoords(*quad);

    ASSERT_EQ(quad->getNumPrimitiveSets(), 1u);
    const auto* polygon = dynamic_cast<const osg::DrawElementsUInt*>(quad->getPrimitiveSet(0));
    ASSERT_NE(polygon, nullptr);
    EXPECT_EQ(polygon->getMode(), static_cast<GLenum>(osg::PrimitiveSet::POLYGON));
    EXPECT_EQ(std::vector<GLuint>(polygon->begin(), polygon->end()), (std::vector<GLuint>{0, 1, 2, 3}));

    const osg::StateSet* state = quad->getStateSet();
    ASSERT_NE(state, nullptr);
    const auto* texture =
        dynamic_cast<const osg::Texture2D*>(state->getTextureAttribute(0, osg::StateAttribute::TEXTURE));
    ASSERT_NE(texture, nullptr);
    // Unlike createQuadGeometry, this builder sets up a texture even without an image.
    EXPECT_EQ(texture->getImage(), nullptr);
    EXPECT_EQ(texture->getDataVariance(), osg::Object::STATIC);
    EXPECT_EQ(texture->getFilter(osg::Texture::MIN_FILTER), osg::Texture::LINEAR);
    EXPECT_EQ(texture->getFilter(osg::Texture::MAG_FILTER), osg::Texture::LINEAR);
    EXPECT_EQ(state->getTextureMode(0, GL_TEXTURE_2D), osg::StateAttribute::ON);

    const auto [material, flags] = attributeOf<osg::Material>(state, osg::StateAttribute::MATERIAL);
    ASSERT_NE(material, nullptr);
    // Override lets the white material win over those set further down, unless they are protected.
    EXPECT_EQ(flags & kOverride, kOverride);
    EXPECT_EQ(material->getDiffuse(osg::Material::FRONT), osg::Vec4(1, 1, 1, 1));
    EXPECT_EQ(material->getDiffuse(osg::Material::BACK), osg::Vec4(1, 1, 1, 1));

    osg::ref_ptr<osg::Image> image = smallImage();
    osg::ref_ptr<osg::Geometry> textured = createTexturedQuad(2.0f, 2.0f, image.get());
    EXPECT_EQ(textured->getStateSet()->getTextureAttribute(0, osg::StateAttribute::TEXTURE)->asTexture()->getImage(0),
              image.get());
}

class ModelWithOutline : public testing::Test {
protected:
    void SetUp() override
    {
        auto* triangle = new osg::Geometry;
        auto* corners = new osg::Vec3Array;
        corners->push_back(osg::Vec3(0, 0, 0));
        corners->push_back(osg::Vec3(1, 0, 0));
        corners->push_back(osg::Vec3(0, 1, 0));
        triangle->setVertexArray(corners);
        triangle->addPrimitiveSet(new osg::DrawArrays(osg::PrimitiveSet::TRIANGLES, 0, 3));
        osg::ref_ptr<osg::Geode> geode = new osg::Geode;
        geode->addDrawable(triangle);
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its model file.
        ASSERT_TRUE(osgDB::writeNodeFile(*geode, modelFile));
    }

    // Must be declared before modelFile, whose initialiser asks it for a path.
    TempFolder folder;
    const std::string modelFile = folder.file("crate.osgt");
    osg::ref_ptr<osg::Group> parent = new osg::Group;
};

TEST_F(ModelWithOutline, OneModelUnderAFilledAndAnOutlineGroup)
{
    const osg::Vec4f colour(0.2f, 0.3f, 0.4f, 0.5f);
    // The filled group has to come first and the outline second; the checks below rely on those
    // positions.
    loadModelWithOutline(modelFile, parent.get(), colour);

    ASSERT_EQ(parent->getNumChildren(), 2u);
    osg::Group* filled = parent->getChild(0)->asGroup();
    osg::Group* outline = parent->getChild(1)->asGroup();
    ASSERT_NE(filled, nullptr);
    ASSERT_NE(outline, nullptr);
    ASSERT_EQ(filled->getNumChildren(), 1u);
    ASSERT_EQ(outline->getNumChildren(), 1u);
    // Both groups hold the very same node, so the model is drawn twice but kept in memory once.
    EXPECT_EQ(filled->getChild(0), outline->getChild(0));
    EXPECT_NE(filled->getChild(0)->asGeode(), nullptr);

    const osg::StateSet* filledState = filled->getStateSet();
    const auto [offset, offsetFlags] = attributeOf<osg::PolygonOffset>(filledState, osg::StateAttribute::POLYGONOFFSET);
    ASSERT_NE(offset, nullptr);
    // A positive offset pushes the filled faces slightly back in depth, so lines drawn at the same
    // place are not hidden by them.
    EXPECT_EQ(offset->getFactor(), 1.0f);
    EXPECT_EQ(offset->getUnits(), 1.0f);
    EXPECT_EQ(offsetFlags & kOverride, kOverride);
    EXPECT_EQ(filledState->getMode(GL_POLYGON_OFFSET_FILL), kOnOverride);
    // Blending is switched on without override, so state inside the model can still turn it off.
    EXPECT_EQ(filledState->getMode(GL_BLEND), osg::StateAttribute::ON);

    const osg::StateSet* outlineState = outline->getStateSet();
    const auto [mode, modeFlags] = attributeOf<osg::PolygonMode>(outlineState, osg::StateAttribute::POLYGONMODE);
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->getMode(osg::PolygonMode::FRONT), osg::PolygonMode::LINE);
    EXPECT_EQ(mode->getMode(osg::PolygonMode::BACK), osg::PolygonMode::LINE);
    EXPECT_EQ(modeFlags & kOverride, kOverride);
    const auto [width, widthFlags] = attributeOf<osg::LineWidth>(outlineState, osg::StateAttribute::LINEWIDTH);
    ASSERT_NE(width, nullptr);
    EXPECT_EQ(width->getWidth(), 1.0f);
    EXPECT_EQ(widthFlags & kOverride, kOverride);
    const auto [material, materialFlags] = attributeOf<osg::Material>(outlineState, osg::StateAttribute::MATERIAL);
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(materialFlags & kOverride, kOverride);
    // With colour mode OFF, the model's vertex colours do not replace the material's colours.
    EXPECT_EQ(material->getColorMode(), osg::Material::OFF);
    for (const osg::Material::Face face : {osg::Material::FRONT, osg::Material::BACK}) {
        EXPECT_EQ(material->getDiffuse(face), colour);
        EXPECT_EQ(material->getAmbient(face), colour);
        EXPECT_EQ(material->getSpecular(face), colour);
        EXPECT_EQ(material->getEmission(face), colour);
    }
    // Lighting and textures are forced off, so neither can tint the lines even if the model turns
    // them on.
    EXPECT_EQ(outlineState->getMode(GL_LIGHTING), kOffOverride);
    EXPECT_EQ(outlineState->getTextureMode(0, GL_TEXTURE_2D), kOffOverride);
}

TEST_F(ModelWithOutline, ReaderCacheSharesTheModelBetweenUsers)
{
    osgDB::Registry* registry = osgDB::Registry::instance();
    // Holds a reference, because setting other options on the registry could otherwise destroy the
    // old ones.
    const osg::ref_ptr<osgDB::Options> previous = registry->getOptions();
    osg::ref_ptr<osgDB::Options> caching = new osgDB::Options;
    caching->setObjectCacheHint(osgDB::Options::CACHE_ALL);
    registry->setOptions(caching.get());

    osg::ref_ptr<osg::Group> other = new osg::Group;
    loadModelWithOutline(modelFile, parent.get(), osg::Vec4f(1, 1, 1, 1));
    loadModelWithOutline(modelFile, other.get(), osg::Vec4f(0, 0, 0, 1));

    // The registry is shared by the whole process, so its options and cache are put back before
    // the check. The groups hold their own references, so clearing the cache does not free the
    // model.
    registry->setOptions(previous.get());
    registry->clearObjectCache();
    // The two calls use different colours, yet get one node: the outline colour belongs to the
    // group's state, not to the model.
    EXPECT_EQ(parent->getChild(0)->asGroup()->getChild(0), other->getChild(0)->asGroup()->getChild(0));
}

TEST_F(ModelWithOutline, MissingFileGivesTwoEmptyGroups)
{
    loadModelWithOutline(folder.file("missing.osgt"), parent.get(), osg::Vec4f(1, 1, 1, 1));
    // A failed load still adds both groups, so the positions 0 and 1 stay valid for callers.
    ASSERT_EQ(parent->getNumChildren(), 2u);
    for (unsigned index = 0; index < 2; ++index) {
        osg::Group* group = parent->getChild(index)->asGroup();
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->getNumChildren(), 0u);
    }
}
