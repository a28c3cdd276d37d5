/*
 * Builds a textured quad inside a billboard and switches its colour by swapping the texture in the
 * quad's state set. build must run before setRed, which uses the state set and both textures made
 * there.
 */
#include "hero/crosshair.h"

#include <osg/Billboard>
#include <osg/Geometry>
#include <osgDB/ReadFile>
#include <osgDB/Registry>

#include "app/scene_builders.h"

namespace hero {
namespace {

osg::Texture2D* readTexture(const char* file)
{
    // The texture takes its own reference to the image before the temporary one ends. An
    // unreadable file leaves the texture without an image.
    return new osg::Texture2D(
        osgDB::readRefImageFile(file, osgDB::Registry::instance()->getOptions()).get());
}

// Drawn with the lock markers, after the scene.
constexpr int kRenderBin = 11;

}  // namespace

void Crosshair::build()
{
    size = 6;
    osg::ref_ptr<osg::Geometry> quad =
        createTexturedQuad(static_cast<float>(size), static_cast<float>(size), nullptr);

    blueTexture = readTexture("data/crossblue64.png");
    redTexture = readTexture("data/crossbluered.png");

    // Never lit or fogged, always on top of the scene.
    stateSet = quad->getOrCreateStateSet();
    // PROTECTED keeps a parent's OVERRIDE from switching these modes back on.
    const osg::StateAttribute::GLModeValue offProtected =
        osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED;
    stateSet->setMode(GL_LIGHTING, offProtected);
    stateSet->setMode(GL_FOG, offProtected);
    setRed(false);
    stateSet->setMode(GL_BLEND, osg::StateAttribute::ON);
    stateSet->setMode(GL_DEPTH_TEST, osg::StateAttribute::OFF);
    // With the depth test off, drawing order alone decides what is on top, so the quad needs a
    // late bin.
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
