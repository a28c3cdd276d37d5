/*
 * Builds pieces of the scene graph: overlay cameras, textured quads and models drawn filled with a
 * line outline. The create functions return new objects that nobody holds yet, so the caller must
 * put them in a ref_ptr or under a parent. The hang functions instead add a group to the given
 * parent, which must not be null, and put their state on that group, so a model shared with other
 * users stays unchanged. loadModelWithOutline reads a file and passes the result through
 * hangOutlined to both.
 */
#include "app/scene_builders.h"

#include <osg/LineWidth>
#include <osg/Material>
#include <osg/PolygonMode>
#include <osg/PolygonOffset>
#include <osg/Texture2D>
#include <osgDB/ReadFile>
#include <osgDB/Registry>

namespace {

// OVERRIDE makes the group's setting win over the state sets inside the model below it, unless
// those are protected.
constexpr osg::StateAttribute::GLModeValue kOnOverride =
    osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE;
constexpr osg::StateAttribute::GLModeValue kOffOverride =
    osg::StateAttribute::OFF | osg::StateAttribute::OVERRIDE;

// Runs lower left, lower right, upper right, upper left. Both quad builders list their corners in
// this order, and a change on one side only would twist the image.
osg::Vec2Array* unitSquareTexCoords()
{
    auto* coords = new osg::Vec2Array;
    coords->push_back(osg::Vec2(0.0f, 0.0f));
    coords->push_back(osg::Vec2(1.0f, 0.0f));
    coords->push_back(osg::Vec2(1.0f, 1.0f));
    coords->push_back(osg::Vec2(0.0f, 1.0f));
    return coords;
}

void setTextureFilters(osg::Texture2D* texture, osg::Texture::FilterMode mode)
{
    texture->setFilter(osg::Texture::MIN_FILTER, mode);
    texture->setFilter(osg::Texture::MAG_FILTER, mode);
}

} // namespace

osg::Vec2 viewportSize(const osg::Viewport* viewport)
{
    // Gives callers a usable size even before there is a viewport.
    if (!viewport)
        return osg::Vec2(kFallbackViewportWidth, kFallbackViewportHeight);
    return osg::Vec2(static_cast<float>(viewport->width()), static_cast<float>(viewport->height()));
}

osg::Camera* createHudCamera(float width, float height, int order)
{
    auto* camera = new osg::Camera;
    camera->setProjectionMatrix(osg::Matrix::ortho2D(0.0, width, 0.0, height));
    // Ignores the transforms of the parents, so the overlay stays put when the scene's camera
    // moves.
    camera->setReferenceFrame(osg::Transform::ABSOLUTE_RF);
    camera->setViewMatrix(osg::Matrix::identity());
    // Clears depth but not colour: the picture already drawn stays visible, while its depths
    // cannot hide the overlay.
    camera->setClearMask(GL_DEPTH_BUFFER_BIT);
    // Drawn after the main scene; among such cameras a higher order comes later and so ends up on
    // top.
    camera->setRenderOrder(osg::Camera::POST_RENDER, order);
    // Keeps the overlay from taking the event focus away from the main camera.
    camera->setAllowEventFocus(false);
    return camera;
}

osg::Camera* createHudCamera(osg::Viewport* viewport, int order)
{
    const osg::Vec2 size = viewportSize(viewport);
    osg::Camera* camera = createHudCamera(size.x(), size.y(), order);
    // Without a viewport only the projection uses the fallback size, and the camera gets no
    // viewport of its own.
    if (viewport)
        camera->setViewport(viewport);
    return camera;
}

osg::Geometry* createQuadGeometry(const osg::Vec3f& centre, const osg::Vec3f& halfWidth,
                                  const osg::Vec3f& halfHeight, osg::Image* image, bool linear)
{
    auto* geometry = new osg::Geometry;

    auto* vertices = new osg::Vec3Array;
    // The half vectors span the quad in any plane. With centre 0, halfWidth (2, 0, 0) and
    // halfHeight (0, 0, 1), the corners start at (-2, 0, -1) and run round to (-2, 0, 1).
    vertices->push_back(centre - halfWidth - halfHeight);
    vertices->push_back(centre + halfWidth - halfHeight);
    vertices->push_back(centre + halfWidth + halfHeight);
    vertices->push_back(centre - halfWidth + halfHeight);
    geometry->setVertexArray(vertices);

    // The cross product faces the side from which the corners run anticlockwise; the same example
    // gives (0, -1, 0). Swapping the two vectors would turn the normal round.
    osg::Vec3f normal = halfWidth ^ halfHeight;
    normal.normalize();
    auto* normals = new osg::Vec3Array;
    normals->push_back(normal);
    geometry->setNormalArray(normals, osg::Array::BIND_OVERALL);

    geometry->setTexCoordArray(0, unitSquareTexCoords());
    geometry->addPrimitiveSet(new osg::DrawArrays(osg::PrimitiveSet::QUADS, 0, 4));

    // Without an image the quad gets no state set here and takes its look from its parents.
    if (image) {
        auto* texture = new osg::Texture2D(image);
        // Tells OSG that the texture may change while the scene is running.
        texture->setDataVariance(osg::Object::DYNAMIC);
        setTextureFilters(texture, linear ? osg::Texture::LINEAR : osg::Texture::NEAREST);
        geometry->getOrCreateStateSet()->setTextureAttributeAndModes(0, texture, osg::StateAttribute::ON);
    }
    return geometry;
}

osg::Geometry* createTexturedQuad(float width, float height, osg::Image* image)
{
    // Halves are cut to whole units, so the corners lie on whole coordinates: a width of 101 gives
    // 50 on each side, 100 in all.
    const float hw = static_cast<float>(static_cast<int>(width * 0.5f));
    const float hh = static_cast<float>(static_cast<int>(height * 0.5f));

    auto* geometry = new osg::Geometry;
    auto* vertices = new osg::Vec3Array;
    // The quad stands in the x-z plane, centred on the origin.
    vertices->push_back(osg::Vec3(-hw, 0.0f, -hh));
    vertices->push_back(osg::Vec3(hw, 0.0f, -hh));
    vertices->push_back(osg::Vec3(hw, 0.0f, hh));
    vertices->push_back(osg::Vec3(-hw, 0.0f, hh));
    geometry->setVertexArray(vertices);

    auto* polygon = new osg::DrawElementsUInt(osg::PrimitiveSet::POLYGON);
    for (unsigned index = 0; index < 4; ++index) {
        polygon->push_back(index);
    }
    geometry->addPrimitiveSet(polygon);
    geometry->setTexCoordArray(0, unitSquareTexCoords());

    auto* texture = new osg::Texture2D;
    setTextureFilters(texture, osg::Texture::LINEAR);
    texture->setDataVariance(osg::Object::STATIC);
    // The texture is attached even without an image, so the geometry's state has the same layout
    // in both cases.
    if (image) {
        texture->setImage(image);
    }
    osg::StateSet* state = geometry->getOrCreateStateSet();
    state->setTextureAttributeAndModes(0, texture, osg::StateAttribute::ON);

    auto* material = new osg::Material;
    material->setDiffuse(osg::Material::FRONT_AND_BACK, osg::Vec4(1.0f, 1.0f, 1.0f, 1.0f));
    material->setAlpha(osg::Material::FRONT_AND_BACK, 1.0f);
    // The white material overrides those set further up, which would otherwise tint the image
    // under lighting.
    state->setAttributeAndModes(material, kOnOverride);
    return geometry;
}

void hangFilled(osg::Node* model, osg::Group* parent)
{
    auto* filled = new osg::Group;
    // A null model still leaves an empty group with its state under the parent.
    if (model)
        filled->addChild(model);
    parent->addChild(filled);

    // Pushes the filled faces back so that the outline's lines win the depth test.
    osg::StateSet* filledState = filled->getOrCreateStateSet();
    filledState->setAttributeAndModes(new osg::PolygonOffset(1.0f, 1.0f), kOnOverride);
    // Without OVERRIDE, so a state set inside the model can still turn blending off.
    filledState->setMode(GL_BLEND, osg::StateAttribute::ON);
}

void hangOutline(osg::Node* model, osg::Group* parent, const osg::Vec4f& colour,
                 osg::StateAttribute::GLModeValue outlineLighting)
{
    auto* outline = new osg::Group;
    // The same node may also hang under the filled group: it is shared, not copied, and only the
    // state above it differs.
    if (model)
        outline->addChild(model);
    parent->addChild(outline);

    osg::StateSet* outlineState = outline->getOrCreateStateSet();
    // Draws only the edges of each polygon, whatever mode the model sets for itself.
    outlineState->setAttributeAndModes(
        new osg::PolygonMode(osg::PolygonMode::FRONT_AND_BACK, osg::PolygonMode::LINE), kOnOverride);
    outlineState->setAttributeAndModes(new osg::LineWidth(1.0f), kOnOverride);
    auto* flat = new osg::Material;
    // Keeps the model's vertex colours from replacing the material's colour.
    flat->setColorMode(osg::Material::OFF);
    flat->setDiffuse(osg::Material::FRONT_AND_BACK, colour);
    flat->setAmbient(osg::Material::FRONT_AND_BACK, colour);
    flat->setSpecular(osg::Material::FRONT_AND_BACK, colour);
    flat->setEmission(osg::Material::FRONT_AND_BACK, colour);
    outlineState->setAttributeAndModes(flat, kOnOverride);
    // The caller chooses ON or OFF; the added OVERRIDE forces that choice on the model.
    outlineState->setMode(GL_LIGHTING, outlineLighting | osg::StateAttribute::OVERRIDE);
    // Affects texture unit 0 only; the lines there show the plain colour, not the model's image.
    outlineState->setTextureMode(0, GL_TEXTURE_2D, kOffOverride);
}

void hangOutlined(osg::Node* model, osg::Group* parent, const osg::Vec4f& colour,
                  osg::StateAttribute::GLModeValue outlineLighting)
{
    hangFilled(model, parent);
    hangOutline(model, parent, colour, outlineLighting);
}

void loadModelWithOutline(const std::string& file, osg::Group* parent, const osg::Vec4f& colour)
{
    // The registry's options carry the whole-run cache, so every user shares one model.
    const osg::ref_ptr<osg::Node> model =
        osgDB::readRefNodeFile(file, osgDB::Registry::instance()->getOptions());
    hangOutlined(model.get(), parent, colour, osg::StateAttribute::OFF);
}
