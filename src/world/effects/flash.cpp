/*
 * Plays one explosion as a small state machine over two billboards, a sprite and a ring. reset
 * puts both parts at size zero and full alpha and enters the first phase; animate then grows and
 * fades them by the rates of the current phase and moves on when its end time has passed. Back in
 * the idle phase the whole node is masked off, and FlashPool takes that phase as the sign that the
 * flash is free.
 */
#include "world/effects/flash.h"

#include <algorithm>

#include <osg/BlendFunc>
#include <osg/Depth>
#include <osgDB/ReadFile>
#include <osgDB/Registry>

#include "app/scene_builders.h"
#include "world/world.h"

namespace {

constexpr float kPartSize = 10.0f;
constexpr osg::Node::NodeMask kHidden = 0;
constexpr osg::Node::NodeMask kFlashShown = 1;
constexpr osg::Node::NodeMask kPartShown = ~0u;

// What each phase does per second to the sizes and alphas of the two parts, and when it
// ends (seconds since the trigger, strictly passed).
struct PhaseSteps {
    float spriteGrowth, spriteFade, ringGrowth, ringFade, end;
};
// Indexed by Flash::Phase, so the rows must keep the order of that enum. The ring, for example,
// grows by 12 * 0.3 = 3.6 in its first phase and by 5 * 0.9 = 4.5 in its second, to a scale of
// about 8.1, while its alpha falls by 3 * 0.3 = 0.9 in the first.
constexpr PhaseSteps kPhaseSteps[] = {
    {0.0f, 0.0f, 0.0f, 0.0f, 0.0f},    // idle
    {10.0f, 1.0f, 0.0f, 0.0f, 0.2f},   // sprite
    {5.0f, 0.0f, 12.0f, 3.0f, 0.5f},   // sprite and ring
    {0.0f, 0.0f, 5.0f, 3.0f, 1.4f},    // ring
};

void grow(osg::PositionAttitudeTransform* transform, float amount)
{
    transform->setScale(transform->getScale() + osg::Vec3d(amount, amount, amount));
}

// The front diffuse alpha stands for the whole material, because setAlpha writes one value to all
// its colours. It stops at 0.
void fade(osg::Material* material, float amount)
{
    const float alpha = material->getDiffuse(osg::Material::FRONT).a() - amount;
    material->setAlpha(osg::Material::FRONT_AND_BACK, std::max(alpha, 0.0f));
}

}  // namespace

Flash::Flash(World* world) : world_(world)
{
    world_->holder->addChild(this);
    buildState();
    spriteTransform_ = addPart("data/particles/round_particle_grey.png", sprite_, spriteMaterial_);
    ringTransform_ = addPart("data/particles/particle_ring_32.png", ring_, ringMaterial_);
    setNodeMask(kHidden);
}

Flash::~Flash() = default;

void Flash::buildState()
{
    osg::StateSet* state = getOrCreateStateSet();
    state->setAttributeAndModes(new osg::BlendFunc(osg::BlendFunc::SRC_ALPHA, osg::BlendFunc::ONE),
                                osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
    state->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
    // Still tested against the depth buffer but not written to it, so the flash hides behind
    // nearer things without cutting holes into what is drawn after it.
    state->setAttribute(new osg::Depth(osg::Depth::LEQUAL, 0.0, 1.0, false));
    state->setRenderBinDetails(1, "DepthSortedBin");
    setCullingActive(false);
}

osg::PositionAttitudeTransform* Flash::addPart(const char* image,
                                               osg::ref_ptr<osg::Billboard>& part,
                                               osg::ref_ptr<osg::Material>& material)
{
    part = new osg::Billboard;
    part->setMode(osg::Billboard::POINT_ROT_EYE);
    material = new osg::Material;
    material->setDataVariance(osg::Object::DYNAMIC);  // faded every frame
    part->getOrCreateStateSet()->setAttributeAndModes(
        material, osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
    const osg::ref_ptr<osg::Image> picture =
        osgDB::readRefImageFile(image, osgDB::Registry::instance()->getOptions());
    part->addDrawable(createTexturedQuad(kPartSize, kPartSize, picture.get()));
    auto* transform = new osg::PositionAttitudeTransform;
    // The child list keeps the transform alive; the caller gets a plain pointer to it.
    transform->addChild(part);
    addChild(transform);
    return transform;
}

void Flash::reset()
{
    time_ = 0.0f;
    setNodeMask(kFlashShown);
    phase_ = kSprite;
    spriteMaterial_->setAlpha(osg::Material::FRONT_AND_BACK, 1.0f);
    ringMaterial_->setAlpha(osg::Material::FRONT_AND_BACK, 1.0f);
    spriteTransform_->setNodeMask(kPartShown);
    ringTransform_->setNodeMask(kHidden);
    spriteTransform_->setScale(osg::Vec3d(0.0, 0.0, 0.0));
    ringTransform_->setScale(osg::Vec3d(0.0, 0.0, 0.0));
}

void Flash::animate(float dt)
{
    time_ += dt;
    if (phase_ == kIdle)
        return;
    const PhaseSteps& steps = kPhaseSteps[phase_];
    grow(spriteTransform_, steps.spriteGrowth * dt);
    fade(spriteMaterial_.get(), steps.spriteFade * dt);
    grow(ringTransform_, steps.ringGrowth * dt);
    fade(ringMaterial_.get(), steps.ringFade * dt);
    // The rates of the phase at the start of the call cover all of dt, and at most one phase ends
    // per call. A first step of 0.3 s grows the sprite by 10 * 0.3 = 3 and only then shows the
    // ring, still at size zero.
    if (time_ <= steps.end)
        return;
    switch (phase_) {
    case kSprite:
        ringTransform_->setNodeMask(kPartShown);
        phase_ = kSpriteAndRing;
        break;
    case kSpriteAndRing:
        spriteTransform_->setNodeMask(kHidden);
        phase_ = kRing;
        break;
    default:
        setNodeMask(kHidden);
        phase_ = kIdle;
        break;
    }
}

void Flash::stop()
{
    phase_ = kIdle;
    setNodeMask(kHidden);
}
