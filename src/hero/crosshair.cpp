#include "hero/crosshair.h"

#include <osg/Billboard>
#include <osg/Geometry>
#include <osg/Material>
#include <osgDB/ReadFile>
#include <osgDB/Registry>

namespace hero {
namespace {

osg::Texture2D* readTexture(const char* file)
{
    return new osg::Texture2D(
        osgDB::readRefImageFile(file, osgDB::Registry::instance()->getOptions()).get());
}

// Drawn with the lock markers, after the scene.
constexpr int kRenderBin = 11;

}  // namespace

void Crosshair::build()
{
    size = 6;
    const float half = static_cast<float>(size) / 2.0f;
    osg::ref_ptr<osg::Geometry> quad = new osg::Geometry;
    auto* vertices = new osg::Vec3Array;
    vertices->push_back(osg::Vec3(-half, 0.0f, -half));
    vertices->push_back(osg::Vec3(half, 0.0f, -half));
    vertices->push_back(osg::Vec3(half, 0.0f, half));
    vertices->push_back(osg::Vec3(-half, 0.0f, half));
    quad->setVertexArray(vertices);
    auto* texCoords = new osg::Vec2Array;
    texCoords->push_back(osg::Vec2(0.0f, 0.0f));
    texCoords->push_back(osg::Vec2(1.0f, 0.0f));
    texCoords->push_back(osg::Vec2(1.0f, 1.0f));
    texCoords->push_back(osg::Vec2(0.0f, 1.0f));
    quad->setTexCoordArray(0, texCoords);
    auto* polygon = new osg::DrawElementsUInt(osg::PrimitiveSet::POLYGON);
    for (unsigned index = 0; index < 4; ++index)
        polygon->push_back(index);
    quad->addPrimitiveSet(polygon);

    blueTexture = readTexture("data/crossblue64.png");
    redTexture = readTexture("data/crossbluered.png");

    // Never lit or fogged, always on top of the scene.
    stateSet = quad->getOrCreateStateSet();
    const osg::StateAttribute::GLModeValue offProtected =
        osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED;
    stateSet->setMode(GL_LIGHTING, offProtected);
    stateSet->setMode(GL_FOG, offProtected);
    setRed(false);
    osg::ref_ptr<osg::Material> material = new osg::Material;
    material->setDiffuse(osg::Material::FRONT_AND_BACK, osg::Vec4(1.0f, 1.0f, 1.0f, 1.0f));
    material->setAlpha(osg::Material::FRONT_AND_BACK, 1.0f);
    stateSet->setAttribute(material);
    stateSet->setMode(GL_BLEND, osg::StateAttribute::ON);
    stateSet->setMode(GL_DEPTH_TEST, osg::StateAttribute::OFF);
    stateSet->setRenderBinDetails(kRenderBin, "RenderBin");

    osg::ref_ptr<osg::Billboard> billboard = new osg::Billboard;
    billboard->setMode(osg::Billboard::POINT_ROT_EYE);
    billboard->addDrawable(quad);
    addChild(billboard);
}

void Crosshair::setRed(bool red)
{
    red_ = red;
    stateSet->setTextureAttributeAndModes(0, red ? redTexture.get() : blueTexture.get(),
                                          osg::StateAttribute::ON);
}

}  // namespace hero
