/*
 * Lays a quad over the whole window and moves its opacity along one tween. fadeOut, fadeIn and
 * startSequence each pick a mode, set the starting opacity at once and start the tween; update
 * must then run every frame to carry the tween's value over to the material and the camera's mask.
 * The three share the one tween, so the latest call replaces whatever was running.
 */
#include "world/effects/fade.h"

#include <osg/Geode>

#include "app/scene_builders.h"
#include "world/world.h"

namespace {

constexpr float kOverlaySize = 1000.0f;
constexpr int kOverlayOrder = -1;
constexpr float kFadeOutSeconds = 1.5f;
constexpr float kFadeInSeconds = 2.0f;

}  // namespace

Fade::Fade(World* world)
{
    build(world);
}

void Fade::build(World* world)
{
    camera_ = createHudCamera(kOverlaySize, kOverlaySize, kOverlayOrder);
    world->sceneGroup->addChild(camera_);
    auto* geode = new osg::Geode;
    camera_->addChild(geode);
    geode->addDrawable(createQuadGeometry(osg::Vec3f(0.0f, 0.0f, 0.0f),
                                          osg::Vec3f(kOverlaySize, 0.0f, 0.0f),
                                          osg::Vec3f(0.0f, kOverlaySize, 0.0f), nullptr, false));

    osg::StateSet* state = geode->getOrCreateStateSet();
    state->setMode(GL_BLEND, osg::StateAttribute::ON);
    state->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
    state->setMode(GL_FOG, osg::StateAttribute::OFF);
    state->setRenderingHint(osg::StateSet::TRANSPARENT_BIN);
    material_ = new osg::Material;
    material_->setDataVariance(osg::Object::DYNAMIC);  // changed every frame
    const osg::Vec4 white(1.0f, 1.0f, 1.0f, 1.0f);
    material_->setEmission(osg::Material::FRONT_AND_BACK, white);
    material_->setDiffuse(osg::Material::FRONT_AND_BACK, white);
    material_->setAmbient(osg::Material::FRONT_AND_BACK, white);
    state->setAttributeAndModes(material_, osg::StateAttribute::ON);
    // Starts clear, with the camera masked off. This comes last because setAlpha needs both the
    // material and the camera.
    setAlpha(0.0f);
}

void Fade::fadeOut()
{
    mode_ = kToOpaque;
    setAlpha(0.0f);
    alpha_.start(0.0f, 1.0f, kFadeOutSeconds, Interpolator<float>::kSmooth);
}

void Fade::fadeIn()
{
    mode_ = kToClear;
    setAlpha(1.0f);
    alpha_.start(1.0f, 0.0f, kFadeInSeconds, Interpolator<float>::kSmooth);
}

void Fade::startSequence(float in, float hold, float out)
{
    inDuration_ = in;
    holdDuration_ = hold;
    outDuration_ = out;
    mode_ = kSequence;
    phase_ = kIn;
    setAlpha(0.0f);
    alpha_.start(0.0f, 1.0f, in, Interpolator<float>::kSmooth);
}

void Fade::update(float dt)
{
    switch (mode_) {
    case kToOpaque:
    case kToClear:
        alpha_.update(dt);
        setAlpha(alpha_.current);
        break;
    case kSequence:
        stepSequence(dt);
        break;
    default:
        break;
    }
}

void Fade::stepSequence(float dt)
{
    alpha_.update(dt);
    setAlpha(alpha_.current);
    if (phase_ == kIn && alpha_.finished) {
        // A tween from 1 to 1 serves as a plain timer. The phase changes at most once per update,
        // so even a hold of 0 seconds lasts until the next update, and isHoldPhase answers true in
        // between.
        alpha_.start(1.0f, 1.0f, holdDuration_, Interpolator<float>::kSmooth);
        phase_ = kHold;
    } else if (phase_ == kHold && alpha_.finished) {
        alpha_.start(1.0f, 0.0f, outDuration_, Interpolator<float>::kSmooth);
        phase_ = kOut;
    }
}

void Fade::setAlpha(float alpha)
{
    material_->setAlpha(osg::Material::FRONT_AND_BACK, alpha);
    // Clear, the overlay would only cost the frame a blend over the whole window.
    camera_->setNodeMask(alpha > 0.0f ? ~0u : 0u);
}

// Level::isFinished asks this, so that a boss level ends while the overlay covers the window.
bool Fade::isHoldPhase() const
{
    return mode_ == kSequence && phase_ == kHold;
}
