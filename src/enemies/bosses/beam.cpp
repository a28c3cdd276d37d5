/*
 * Builds and drives a cannon with two collision boxes: one on the body, which takes damage, and
 * one on the ray. fireCannon and stopCannon grow and shrink the ray, aimCannon starts its sweep,
 * and update advances these tweens every frame before moving the boxes to match. Running out of
 * hit points only stops the cannon; explode sets the dying state, in which update fades the body
 * until it counts as exploded.
 */
#include "enemies/bosses/beam.h"

#include <algorithm>

#include <osg/Math>

#include "app/scene_builders.h"
#include "hero/weapons/laser_state.h"
#include "world/collision/collision_box.h"
#include "world/score.h"
#include "world/world.h"

namespace {

// Radians: 15, 5.625, 7.5 and 22.5 degrees in turn.
constexpr float kAngle15 = 0.2617994f;
constexpr float kAngle5625 = 0.0981748f;
constexpr float kAngle75 = 0.1308997f;
constexpr float kAngle225 = 0.3926991f;
// Colour components regained a second after a hit.
constexpr float kFlashFadeRate = 4.0f;
const osg::Vec3d kXAxis(1.0, 0.0, 0.0);
const osg::Vec3d kYAxis(0.0, 1.0, 0.0);

// Turned by yaw about y after pitch about x.
osg::Quat aim(float yaw, float pitch)
{
    return osg::Quat(yaw, kYAxis) * osg::Quat(pitch, kXAxis);
}

// The aim a leg ends on and its length at speed factor 1; it starts from wherever the ray points
// by then.
struct SweepLeg {
    float yaw, pitch, seconds;
};

// Low across, up, high across diagonally, down, high across the other way, back to the
// middle; then the first aim again.
const SweepLeg kSweep[] = {
    {-kAngle15, kAngle5625, 3.0f}, {-kAngle15, -kAngle75, 1.0f}, {kAngle15, kAngle225, 3.0f},
    {kAngle15, -kAngle75, 1.0f},   {-kAngle15, kAngle225, 3.0f}, {0.0f, 0.0f, 1.0f},
};
constexpr int kSweepLegs = sizeof(kSweep) / sizeof(kSweep[0]);

// Each component moves by itself and stops exactly on its target: 0.9 toward 1.0 by 0.2 gives 1.0.
// fadeColours relies on this for its equality test.
osg::Vec4 stepTowards(const osg::Vec4& colour, const osg::Vec4& target, float step)
{
    osg::Vec4 result;
    for (int i = 0; i < 4; ++i)
        result[i] = colour[i] < target[i] ? std::min(colour[i] + step, target[i]) : std::max(colour[i] - step, target[i]);
    return result;
}

}  // namespace

Beam::Beam(Level* level) : Enemy(level, osg::Matrixd())
{
    pulseTween.start(kNarrowRay, kWideRay, 0.05f, Interpolator<float>::kSmooth);
    // The mount keeps a fixed place and tilt, while the node inside it is scaled and swung, so
    // sweep angles are relative to the mount.
    rayMount = new osg::PositionAttitudeTransform;
    rayNode = new osg::PositionAttitudeTransform;
    addChild(rayMount);
    rayMount->addChild(rayNode);
    loadModelWithOutline("data/a.osga/sortofbeam.ive", rayNode.get(), osg::Vec4f(1.0f, 1.0f, 1.0f, 1.0f));
    applyLaserState(rayNode.get());
    rayNode->setNodeMask(0);
    rayMount->setPosition(osg::Vec3d(0.0, -19.0, -23.0));
    rayMount->setAttitude(osg::Quat(-osg::PI / 8.0, kXAxis));

    damageBox = addMainBox(osg::Vec3f(30.0f, 10.0f, 10.0f), osg::Vec3f(), "doppel_beam");
    loadModel("data/a.osga/doubledoppelcore5.ive", this, osg::Vec4(0.8f, 0.8f, 0.8f, 1.0f));
    // Bullet takes half extents, so this box measures 6 by 6 by 60 units. The beam owns the shape
    // and hands addBox a plain pointer.
    rayShape = std::make_unique<btBoxShape>(btVector3(3.0f, 3.0f, 30.0f));
    rayBox = addBox(rayShape.get(), kBoxGroup, 0x002);
    rayBox->name = "doppel_ray";
    damage = 30;

    setCullingActive(false);
    osg::StateSet* state = getOrCreateStateSet();
    state->setMode(GL_BLEND, osg::StateAttribute::ON);
    // The hint resets the bin, so it comes before the bin details.
    state->setRenderingHint(osg::StateSet::TRANSPARENT_BIN);
    state->setRenderBinDetails(1, "DepthSortedBin");
}

osg::Node* Beam::getBodyNode()
{
    return this;
}

void Beam::reset()
{
    sweepStep = 0;
    hitPoints = static_cast<int>(maxHitPoints);
    setVisible(false);
    setupMaterials();
}

void Beam::restore()
{
    Obj::restore();
}

void Beam::update(float dt)
{
    pulseTween.update(dt);
    // Starting from the present scale keeps the ray's length while no length tween is active.
    osg::Vec3d scale = rayNode->getScale();
    scale.x() = scale.y() = pulseTween.current;
    if (pulseTween.finished) {
        // Each finished pulse starts the opposite one: after 1.0 to 1.2 comes 1.2 to 1.0.
        const bool rose = pulseTween.to > pulseTween.from;
        pulseTween.start(pulseTween.to, rose ? kNarrowRay : kWideRay, kPulseSeconds, Interpolator<float>::kSmooth);
    }
    if (lengthTween.active) {
        lengthTween.update(dt);
        scale.z() = lengthTween.current;
    }
    rayNode->setScale(scale);
    // Only a shrink ends at kShortRay; a growing ray ends at kLongRay and stays visible.
    if (lengthTween.active && lengthTween.finished && lengthTween.current == kShortRay)
        setVisible(false);
    updateSweep(dt);
    // Comes after the scale and the sweep, so the boxes match this frame's ray.
    placeBoxes();
    // Both fades write the same material, so only one may run in a frame.
    if (state == kEnemyDying)
        fadeOut(dt);
    else
        fadeFlash(dt);
}

std::string Beam::getType()
{
    return "DoppelBeam";
}

void Beam::hit(int, int hitDamage)
{
    // Once the points are gone, further hits neither score nor restart the shrinking, until reset
    // or fireCannon refills them.
    if (hitPoints <= 0)
        return;
    ++world->score->hits;
    hitPoints -= hitDamage;
    if (hitPoints <= 0) {
        // With 20 points left, a hit of 30 gives -10, which is stored as 0.
        hitPoints = 0;
        stopCannon();
    }
    if (hitMaterial) {
        const osg::Vec4 red(1.0f, 0.0f, 0.0f, 1.0f);
        hitMaterial->setDiffuse(osg::Material::FRONT_AND_BACK, red);
        hitMaterial->setEmission(osg::Material::FRONT_AND_BACK, red);
    }
}

void Beam::setVisible(bool on)
{
    rayNode->setNodeMask(on ? 1 : 0);
}

float Beam::getSpeedFactor()
{
    // Half of each difficulty step counts: difficulty 1 gives 1.0, 2 gives 1.5 and 3 gives 2.0.
    return static_cast<float>(1.0 + (static_cast<double>(world->getDifficulty()) - 1.0) * 0.5);
}

void Beam::explode()
{
    setState(kEnemyDying);
}

void Beam::fireCannon()
{
    setVisible(true);
    // Replaces any shrink still running, which would otherwise hide the ray at its end.
    lengthTween.start(kShortRay, kLongRay, 1.0f / getSpeedFactor(), Interpolator<float>::kSmooth);
    // Placed before they are switched on: boxes enter the collision world where they stand.
    placeBoxes();
    enableBoxes();
    hitPoints = static_cast<int>(maxHitPoints);
}

void Beam::stopCannon()
{
    // Begins at the present length, so a ray stopped halfway through its growth does not jump. It
    // stays visible until update sees the shrink finished, though its boxes go off at once.
    lengthTween.start(static_cast<float>(rayNode->getScale().z()), kShortRay, 1.0f / getSpeedFactor(),
                      Interpolator<float>::kSmooth);
    disableBoxes();
}

void Beam::aimCannon()
{
    // Starts from the ray's present attitude, so a restart never snaps it to the first aim.
    sweepTween.start(rayNode->getAttitude(), aim(kAngle15, kAngle5625), 1.5f / getSpeedFactor(),
                     Interpolator<osg::Quat>::kSmooth);
    sweepStep = 0;
}

void Beam::updateSweep(float dt)
{
    if (!sweepTween.active)
        return;
    sweepTween.update(dt);
    rayNode->setAttitude(sweepTween.current);
    if (!sweepTween.finished)
        return;
    // The step is counted when a leg starts, so it reads 6 while the sixth leg runs and the
    // pattern restarts when that leg ends. A full round takes 1.5 + 12 = 13.5 s at speed factor 1.
    if (sweepStep >= kSweepLegs) {
        aimCannon();
        return;
    }
    const SweepLeg& leg = kSweep[sweepStep];
    sweepTween.start(sweepTween.current, aim(leg.yaw, leg.pitch), leg.seconds / getSpeedFactor(),
                     Interpolator<osg::Quat>::kSmooth);
    ++sweepStep;
}

void Beam::fadeFlash(float dt)
{
    // The base material holds the colours to return to. At 4 a second, a component that is 0.8 off
    // is back after 0.2 s.
    if (hitMaterial && baseMaterial)
        fadeColours(baseMaterial->getDiffuse(osg::Material::FRONT), baseMaterial->getEmission(osg::Material::FRONT),
                    kFlashFadeRate * dt);
}

void Beam::fadeOut(float dt)
{
    // Without a material there is nothing to fade: the boss must still be able to die.
    if (!hitMaterial || !baseMaterial) {
        setState(kEnemyExploded);
        return;
    }
    osg::Vec4 diffuse = baseMaterial->getDiffuse(osg::Material::FRONT);
    osg::Vec4 emission = baseMaterial->getEmission(osg::Material::FRONT);
    // Only the alpha targets become zero; the colours still head for their base values, so a red
    // flash fades away during the death. From 1, alpha takes 1.25 s at 0.8 a second.
    diffuse.a() = 0.0f;
    emission.a() = 0.0f;
    if (fadeColours(diffuse, emission, kFadeRate * dt))
        setState(kEnemyExploded);
}

bool Beam::fadeColours(osg::Vec4 diffuseTarget, osg::Vec4 emissionTarget, float step)
{
    const osg::Vec4 diffuse = stepTowards(hitMaterial->getDiffuse(osg::Material::FRONT), diffuseTarget, step);
    const osg::Vec4 emission = stepTowards(hitMaterial->getEmission(osg::Material::FRONT), emissionTarget, step);
    hitMaterial->setDiffuse(osg::Material::FRONT_AND_BACK, diffuse);
    hitMaterial->setEmission(osg::Material::FRONT_AND_BACK, emission);
    return diffuse == diffuseTarget && emission == emissionTarget;
}

void Beam::placeBoxes()
{
    // The body box follows the beam itself, the ray box the swinging node, which also gives it the
    // mount's tilt.
    damageBox->updateTransform(this);
    rayBox->updateTransform(rayNode.get());
}
