/*
 * A core is a passive enemy: it has no behaviours and never moves by itself, but hangs below the
 * boss's body and is carried along by it. The boss calls open to make it vulnerable, polls its
 * state to learn that it was destroyed, and calls reset to close it again. Being open or closed is
 * no state of its own; it shows only in the base material and in whether the box is on.
 */
#include "enemies/bosses/doppel_core.h"

#include <osg/Math>

namespace {

// The position is relative to the boss's body node, under which the boss hangs each core.
struct CorePlace {
    const char* model;
    osg::Vec3f position;
};

const CorePlace kPlaces[DoppelCore::kCoreCount] = {
    {"data/a.osga/doubledoppelcoretopleft.ive", {-19.102f, 5.794f, -1.321f}},
    {"data/a.osga/doubledoppelcoretopright.ive", {19.102f, 5.794f, -1.321f}},
    {"data/a.osga/doubledoppelcorebottomright.ive", {-13.681f, -5.467f, -2.077f}},
    {"data/a.osga/doubledoppelcorebottomleft.ive", {13.681f, -5.467f, -2.077f}},
    {"data/a.osga/doubledoppelcorecenter.ive", {0.0f, 0.0f, 0.0f}},
};

osg::Vec4 grey(float value)
{
    return osg::Vec4(value, value, value, 1.0f);
}

osg::ref_ptr<osg::Material> coreMaterial(const osg::Vec4& ambient, const osg::Vec4& diffuse,
                                         const osg::Vec4& specular, const osg::Vec4& emission, float shininess)
{
    osg::ref_ptr<osg::Material> material = new osg::Material;
    const auto faces = osg::Material::FRONT_AND_BACK;
    material->setAmbient(faces, ambient);
    material->setDiffuse(faces, diffuse);
    material->setSpecular(faces, specular);
    material->setEmission(faces, emission);
    material->setShininess(faces, shininess);
    return material;
}

// Numbers the boxes of every core of the run.
int boxCounter = 0;

}  // namespace

DoppelCore::DoppelCore(Level* level, int index) : Enemy(level, osg::Matrixd())
{
    positionNode = new osg::PositionAttitudeTransform;
    addChild(positionNode);
    // The counter is never set back, so names stay unique when a boss is cloned: the first boss's
    // cores get doppel_core0 to doppel_core4, the next one's doppel_core5 to doppel_core9.
    coreBox = addMainBox(osg::Vec3f(5.0f, 5.0f, 5.0f), osg::Vec3f(), "doppel_core" + std::to_string(boxCounter++));
    // Guards both reads of the table below; an index outside 0 to 4 leaves the core at the boss's
    // centre.
    const bool placed = index >= 0 && index < kCoreCount;
    // The core's colours are its own: the model's material plays no part.
    attachModel(placed ? kPlaces[index].model : "", positionNode.get(), osg::Vec4f(0.8f, 0.8f, 0.8f, 1.0f));
    if (placed)
        positionNode->setPosition(osg::Vec3d(kPlaces[index].position));
    hitPoints = kHitPoints;
    scoreValue = 5;
    damage = 20;
    speed = 30.0f;
    turnSpeed = osg::PIf / 8.0f;
    // reset and open both hand these materials on, so they have to exist before either is called.
    createMaterials();
}

osg::Node* DoppelCore::getBodyNode()
{
    return positionNode.get();
}

void DoppelCore::reset()
{
    setupMaterials();
    state = kEnemyWaiting;
    pendingDamage = 0;
    aimedAt = false;
    hitPoints = kHitPoints;
    setVisible(true);
    setBaseMaterial(armouredMaterial);
    disableBoxes();
}

void DoppelCore::restore()
{
    // Calls Obj's version by name, passing over whatever Enemy itself would do on a restore.
    Obj::restore();
}

void DoppelCore::update(float dt)
{
    if (state == kEnemyExploded || state == kEnemyPassed)
        return;
    fadeHitFlash(dt);
    // Needed every frame, since the boss moves and rolls the nodes above this one and the box has
    // to follow.
    updateBoxes(positionNode.get());
}

std::string DoppelCore::getType()
{
    return "DoppelCore";
}

void DoppelCore::setupMaterials()
{
    baseMaterial = armouredMaterial;
    Enemy::setupMaterials();
}

void DoppelCore::createMaterials()
{
    armouredMaterial = coreMaterial(grey(0.00412f), grey(0.04666f), grey(0.30392f), grey(0.0028f), 4.75f);
    vulnerableMaterial = coreMaterial(osg::Vec4(0.0f, 1.0f, 0.0f, 1.0f), osg::Vec4(0.0f, 1.0f, 0.0f, 1.0f),
                                      grey(0.85294f), osg::Vec4(0.00176f, 0.018f, 0.0f, 1.0f), 16.75f);
}

void DoppelCore::setBaseMaterial(osg::ref_ptr<osg::Material> material)
{
    // The pointer is shared, not the colours copied: changing baseMaterial in place would also
    // change the armoured or vulnerable material it came from.
    baseMaterial = std::move(material);
    // What is drawn is hitMaterial, not the base. OVERRIDE makes it win over materials set deeper
    // in the model.
    solidStateSet->setAttributeAndModes(hitMaterial, osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
}

// Hit points and state are left alone, so a core opens with what reset gave it.
void DoppelCore::open()
{
    setBaseMaterial(vulnerableMaterial);
    // Placed before it is switched on: a box enters the collision world where it stands.
    updateBoxes(positionNode.get());
    enableBoxes();
}
