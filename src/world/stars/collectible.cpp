/*
 * Runs a pickup star through its states: floating until collected, then losing alpha under the
 * ship, then drawn as lines until invisible, then free. reset puts the star into play at home and
 * collect moves it to the ship; update makes the remaining transitions and also frees a star left
 * behind. The star's own matrix keeps its place in the level, while starTransform_ carries spin,
 * scale and the shift to the ship. The fade keeps no timer: it reads its progress back from the
 * alpha in material_.
 */
#include "world/stars/collectible.h"

#include <algorithm>
#include <iostream>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <osg/Math>
#include <osgDB/ReadFile>
#include <osgDB/Registry>

#include "app/material_finder.h"
#include "world/collision/collision_box.h"
#include "world/collision/world_matrix.h"
#include "world/stars/collectible_pool.h"
#include "world/stars/collectible_response.h"
#include "world/world.h"

namespace {

const char* const kModelFiles[Collectible::kGenreCount] = {
    "data/a.osga/boring_star.ive",
    "data/a.osga/boring_star_blue.ive",
    "data/a.osga/boring_star_green.ive",
    "data/a.osga/boring_star_orange.ive",
};
// The label texts before the amount, by genre; the score star shows no amount.
const char* const kLabelPrefixes[Collectible::kGenreCount] = {"SCORE", "LASER +", "MISSILE +", "SHIELD +"};
// Built in this order, so that the billboards hang under the star in it.
constexpr int kLabelOrder[Collectible::kGenreCount] = {Collectible::kMissile, Collectible::kLaser,
                                                       Collectible::kScore, Collectible::kShield};

// Radians per second about -y: floating, collected, fading.
const float kFloatingSpin = 2.5f * osg::PIf;
const float kCollectedSpin = 8.0f * osg::PIf;
const float kFadingSpin = 5.0f * osg::PIf;
const osg::Vec3f kSpinAxis(0.0f, -1.0f, 0.0f);
// A star more than this far behind the player is freed.
constexpr float kLeftBehind = 50.0f;
constexpr float kCollectedScale = 1.4f;
constexpr float kLinesBelowAlpha = 0.5f;

// The state sets using this lie above the models, and OVERRIDE makes them win over the material
// and polygon mode inside a model.
const osg::StateAttribute::GLModeValue kOnOverride =
    osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE;

}  // namespace

void makeBillboardText(osgText::Text* text, osg::Billboard* billboard)
{
    text->setAlignment(osgText::Text::CENTER_BOTTOM);
    text->setCharacterSize(1.8f);
    text->setFont("data/komatuna-p.ttf");
    text->setColor(osg::Vec4(1.0f, 1.0f, 1.0f, 1.0f));
    text->setBackdropType(osgText::Text::OUTLINE);
    text->setBackdropColor(osg::Vec4(0.0f, 0.0f, 0.0f, 1.0f));
    // Three units along the normal, which the billboard turns to the viewer, so the text stands in
    // front of the star's centre.
    text->setPosition(osg::Vec3(0.0f, -1.0f, 3.0f));
    billboard->setMode(osg::Billboard::POINT_ROT_EYE);
    billboard->setNormal(osg::Vec3(0.0f, 0.0f, 1.0f));
    billboard->addDrawable(text);
    billboard->getOrCreateStateSet()->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
}

Collectible::Collectible(World* world, const osg::Matrixd& matrix)
    : Obj(matrix), world_(world), home_(world->sceneGroup.get())
{
    collision = world->collision;
    damage = 0;
    getOrCreateStateSet()->setMode(GL_NORMALIZE, osg::StateAttribute::ON);

    for (int genre = 0; genre < kGenreCount; ++genre) {
        models_[genre] = osgDB::readRefNodeFile(kModelFiles[genre], osgDB::Registry::instance()->getOptions());
        // The reader's cache shares the model: each star fades a copy of its material.
        fadeMaterials_[genre] = copyFirstMaterial(models_[genre].get());
    }

    starTransform_ = new osg::PositionAttitudeTransform;
    if (models_[kScore])
        starTransform_->addChild(models_[kScore]);
    addChild(starTransform_);

    shape_ = std::make_unique<btBoxShape>(btVector3(4.0f, 4.0f, 4.0f));
    response_ = std::make_unique<CollectibleResponse>();
    // The box refers to a shape and a response that the star owns, hence the work in the
    // destructor.
    addBox(shape_.get(), kGroup, kMask)->response = response_.get();

    // The polygon mode sits on starTransform_, so switching to lines leaves the labels alone.
    osg::StateSet* starState = starTransform_->getOrCreateStateSet();
    polygonMode_ = new osg::PolygonMode;
    material_ = new osg::Material;
    starState->setAttributeAndModes(polygonMode_, kOnOverride);
    starState->setAttributeAndModes(material_, kOnOverride);

    osg::StateSet* own = getOrCreateStateSet();
    own->setMode(GL_BLEND, osg::StateAttribute::ON);
    // Blended surfaces need back-to-front drawing, which this bin gives.
    own->setRenderBinDetails(0, "DepthSortedBin");
    setNodeMask(0);

    for (int genre : kLabelOrder) {
        labels_[genre] = new osgText::Text;
        // Holds all ten digits, so their glyphs are requested from the font during construction;
        // setValue replaces the text.
        labels_[genre]->setText(std::string(kLabelPrefixes[genre]) + (genre == kScore ? " +" : "") + "0123456789");
        billboards_[genre] = new osg::Billboard;
        makeBillboardText(labels_[genre].get(), billboards_[genre].get());
        addChild(billboards_[genre]);
    }
}

Collectible::~Collectible()
{
    // The box leaves the collision world while its shape and response still exist.
    disableBoxes();
}

void Collectible::setValue(int value)
{
    value_ = value;
    // The label texts outlive a reset, which clears value_ only, so the comparison is with
    // labelledValue_.
    if (labelled_ && labelledValue_ == value)
        return;
    labelled_ = true;
    labelledValue_ = value;
    const std::string amount = value == 0 ? "" : std::to_string(value);
    // A value of 5 gives "LASER +5" and 0 gives "LASER +". The labels of all genres are written,
    // since a later reset may show another one.
    for (int genre = 0; genre < kGenreCount; ++genre)
        labels_[genre]->setText(genre == kScore ? kLabelPrefixes[genre] : kLabelPrefixes[genre] + amount);
}

void Collectible::setupMaterial(int genre)
{
    if (!fadeMaterials_[genre])
        return;
    material_ = fadeMaterials_[genre].get();
    // Set on the star itself, above starTransform_, so its OVERRIDE beats the material the
    // constructor put there.
    getOrCreateStateSet()->setAttributeAndModes(material_, kOnOverride);
}

void Collectible::setHome(osg::Group* home)
{
    // The star changes parent only at the next goHome, but worldPoint uses the new home at once.
    home_ = home;
}

osg::Node* Collectible::getBodyNode()
{
    return this;
}

bool Collectible::isSelectable()
{
    return true;
}

std::string Collectible::getType()
{
    return "Collectible";
}

std::string Collectible::getType() const
{
    return "Collectible";
}

void Collectible::reset()
{
    if (starTransform_->getNumChildren() > 0)
        starTransform_->removeChildren(0, 1);
    value_ = 0;
    for (const osg::ref_ptr<osg::Billboard>& billboard : billboards_)
        billboard->setNodeMask(0);

    int shown = genre_;
    if (shown < 0 || shown >= kGenreCount) {
        std::cout << "warning : collectible  genre_ is out of the bounds" << std::endl;
        shown = kScore;
    }
    shownBillboard_ = billboards_[shown].get();
    if (osg::Node* model = models_[shown].get()) {
        starTransform_->addChild(model);
        setupMaterial(shown);
        shownBillboard_->setNodeMask(1);
    }

    setNodeMask(1);
    starTransform_->setScale(osg::Vec3d(1.0, 1.0, 1.0));
    starTransform_->setPosition(osg::Vec3d());
    starTransform_->setAttitude(osg::Quat());
    goHome();
    // Placed before the next contacts: none where the star was last, none while hidden.
    enableBoxes();
    updateBoxes(starTransform_.get());
    state_ = kFloating;
    polygonMode_->setMode(osg::PolygonMode::FRONT_AND_BACK, osg::PolygonMode::FILL);
    // Comes after setupMaterial, since material_ has to be the shown model's before its alpha goes
    // back to 1.
    setAlpha(1.0f);
}

void Collectible::restore()
{
    setNodeMask(1);
    starTransform_->setPosition(osg::Vec3d());
    starTransform_->setScale(osg::Vec3d(1.0, 1.0, 1.0));
    starTransform_->setAttitude(osg::Quat());
    disableBoxes();
    // Visible but kFree: update returns at once and collect refuses the star.
    state_ = kFree;
    goHome();
    polygonMode_->setMode(osg::PolygonMode::FRONT_AND_BACK, osg::PolygonMode::FILL);
    setAlpha(1.0f);
}

void Collectible::goHome()
{
    // Added before the old parent lets go, which would otherwise free the star.
    if (getNumParents() == 0) {
        home_->addChild(this);
    } else if (getParent(0) != home_) {
        osg::Group* previous = getParent(0);
        home_->addChild(this);
        previous->removeChild(this);
    }
}

osg::Vec3f Collectible::worldPoint() const
{
    // Combined with home_ and not with the actual parent: collect leaves this matrix alone, so a
    // collected star still counts as being where it was picked up.
    const osg::Vec3f own = getMatrix().getTrans();
    osg::Matrix homeMatrix;
    if (!visibleWorldMatrix(home_, homeMatrix))
        return own;
    return own * homeMatrix;
}

void Collectible::spin(float dt, float radiansPerSecond)
{
    starTransform_->setAttitude(starTransform_->getAttitude() * osg::Quat(dt * radiansPerSecond, kSpinAxis));
}

void Collectible::setAlpha(float alpha)
{
    material_->setAlpha(osg::Material::FRONT_AND_BACK, alpha);
}

void Collectible::update(float dt)
{
    if (state_ == kFree)
        return;
    // Tested before the states, so it can also cut a fade short. A star at z = -100 goes once the
    // player's z is below -150.
    if (world_->getPlayerPosition().z() + kLeftBehind < worldPoint().z()) {
        setNodeMask(0);
        disableBoxes();
        state_ = kFree;
        return;
    }
    switch (state_) {
    case kFloating:
        setNodeMask(1);
        shownBillboard_->setNodeMask(1);
        spin(dt, kFloatingSpin);
        updateBoxes(starTransform_.get());
        break;
    case kCollected: {
        shownBillboard_->setNodeMask(0);
        spin(dt, kCollectedSpin);
        // Alpha falls by 1 per second: from 1 it passes 0.5 after half a second, and kFading uses
        // up the rest.
        float alpha = material_->getDiffuse(osg::Material::FRONT).a() - dt;
        if (alpha < kLinesBelowAlpha) {
            polygonMode_->setMode(osg::PolygonMode::FRONT_AND_BACK, osg::PolygonMode::LINE);
            state_ = kFading;
        }
        setAlpha(std::max(alpha, 0.0f));
        break;
    }
    case kFading: {
        spin(dt, kFadingSpin);
        const float alpha = std::max(material_->getDiffuse(osg::Material::FRONT).a() - dt, 0.0f);
        setAlpha(alpha);
        // std::max yields exactly 0 at the end, so an exact comparison works. The hidden star
        // stays under the ship until goHome.
        if (alpha == 0.0f) {
            setNodeMask(0);
            state_ = kFree;
        }
        break;
    }
    default:
        break;
    }
}

bool Collectible::collect(osg::Group* ship)
{
    // A second contact finds another state and is refused, so the sound and the move happen once
    // per reset.
    if (state_ != kFloating)
        return false;
    world_->collectibles->pickupSound_.play();
    state_ = kCollected;
    const osg::Vec3f p = getMatrix().getTrans();
    osg::Group* previous = getNumParents() > 0 ? getParent(0) : nullptr;
    // Added to the ship before the old parent releases it, so the reference count cannot drop to
    // zero in between.
    ship->addChild(this);
    if (previous)
        previous->removeChild(this);
    // Cancels the translation of the star's own matrix: with p = (3, 0, -200) and no rotation or
    // scale there, the model ends up at the ship's origin.
    starTransform_->setPosition(osg::Vec3d(-p));
    disableBoxes();
    starTransform_->setScale(osg::Vec3d(kCollectedScale, kCollectedScale, kCollectedScale));
    return true;
}
