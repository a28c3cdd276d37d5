/*
 * Builds the shield gauge and the missile row under the hero's root and keeps them current. Each
 * update reads the hero's shield and the launcher's counts, and rewrites a number only when it
 * differs from the one last shown. build must run before reset, update or applyShieldOption,
 * because it creates the gauge and texts they use, and the hero's root must exist by then.
 */
#include "hero/hud/hero_hud.h"

#include <cstdio>
#include <string>

#include <osg/Billboard>
#include <osg/Material>
#include <osgDB/ReadFile>
#include <osgDB/Registry>

#include "app/options.h"
#include "app/scene_builders.h"
#include "hero/hero.h"
#include "hero/lockon/missile_launcher.h"

namespace hero {
namespace {

constexpr char kFont[] = "data/komatuna-p.ttf";
constexpr float kCountSize = 2.0f;
// A new count shows this large, then shrinks back.
constexpr float kPopSize = 6.0f;
constexpr float kPopSeconds = 0.4f;
// Room for a slash and any 32-bit count.
constexpr std::size_t kRowCharacters = 12;
const osg::Vec4 kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const osg::Vec4 kBlack(0.0f, 0.0f, 0.0f, 1.0f);

osgText::Text* outlinedText(const std::string& content, osgText::Text::AlignmentType alignment, float size,
                            const osg::Vec3& position)
{
    // Returned without an owner: the caller must put it in a ref_ptr or a node.
    auto* text = new osgText::Text;
    text->setText(content);
    text->setAlignment(alignment);
    text->setCharacterSize(size);
    text->setFont(kFont);
    text->setColor(kWhite);
    text->setBackdropType(osgText::Text::OUTLINE);
    text->setBackdropColor(kBlack);
    text->setPosition(position);
    return text;
}

osg::Image* readImage(const char* file)
{
    // release gives up the reference without deleting the image, so the caller must pass it to
    // something that holds it. A failed read gives null.
    return osgDB::readRefImageFile(file, osgDB::Registry::instance()->getOptions()).release();
}

// Shows the prefix and the number through characters kept from one change to the next.
void showNumber(osgText::Text* text, osgText::String& characters, const char* prefix, int32_t number)
{
    // The longest case is \"/-2147483648\", 12 characters, plus the closing zero.
    char written[kRowCharacters + 1];
    std::snprintf(written, sizeof written, "%s%d", prefix, static_cast<int>(number));
    characters.clear();
    for (const char* c = written; *c != '\0'; ++c)
        characters.push_back(static_cast<unsigned char>(*c));
    text->setText(characters);
}

bool shieldOnShip()
{
    // Without options the gauge is not shown on the ship; the screen HUD takes the opposite
    // default, so one of the two is visible.
    const Options* options = Options::instance();
    return options && options->shield == 0;
}

}  // namespace

Hud::Hud(Hero* owner) : hero(owner) {}

void Hud::build()
{
    buildShieldGauge();
    buildMissileRow();
}

void Hud::buildShieldGauge()
{
    shieldGauge.gaugeText = outlinedText("100%", osgText::Text::LEFT_CENTER, 1.2f, osg::Vec3(-4.0f, -1.0f, 2.2f));
    gauge = new osg::Geode;
    gauge->addDrawable(shieldGauge.gaugeText);
    hero->root->addChild(gauge);
    gauge->addDrawable(shieldGauge.buildBar(osg::Vec3f(-4.0f, -2.3f, 2.0f), 8.0f, 0.6f));
    // Set 0.01 apart from the bar in z, so the two do not lie in one plane.
    gauge->addDrawable(createQuadGeometry(osg::Vec3f(0.0f, -2.0f, 1.99f), osg::Vec3f(4.2f, 0.0f, 0.0f),
                                          osg::Vec3f(0.0f, 0.35f, 0.0f), readImage("data/shield_background.png"),
                                          false));
    ShieldGauge::applyLook(gauge->getOrCreateStateSet());
}

void Hud::buildMissileRow()
{
    // Both texts share this anchor: the count is aligned to its right edge and grows leftward, the
    // capacity starts there and runs to the right.
    const osg::Vec3 rowPosition(1.7f, -1.0f, -1.2f);
    countText = outlinedText("0", osgText::Text::RIGHT_CENTER, kCountSize, rowPosition);
    capacityText = outlinedText("/40", osgText::Text::LEFT_TOP, 0.8f, rowPosition);
    countCharacters.reserve(kRowCharacters);
    capacityCharacters.reserve(kRowCharacters);

    auto* row = new osg::Billboard;
    row->setMode(osg::Billboard::POINT_ROT_EYE);
    row->setNormal(osg::Vec3(0.0f, 0.0f, 1.0f));
    // Added without a position, each drawable pivots about the node's origin, so texts and icon
    // keep their places relative to each other as the row turns to the eye.
    row->addDrawable(countText);
    row->addDrawable(capacityText);
    row->addDrawable(createQuadGeometry(osg::Vec3f(3.0f, -1.0f, -1.2f), osg::Vec3f(1.0f, 0.0f, 0.0f),
                                        osg::Vec3f(0.0f, 1.0f, 0.0f), readImage("data/missile_icon_3.png"), false));
    addChild(row);
    hero->root->addChild(this);

    // Always over the scene.
    osg::StateSet* state = row->getOrCreateStateSet();
    state->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
    state->setMode(GL_BLEND, osg::StateAttribute::ON);
    state->setMode(GL_DEPTH_TEST, osg::StateAttribute::OFF);
    // Bins are drawn in rising order and transparent objects use bin 10, so 11 comes after them;
    // with the depth test off nothing drawn earlier hides the row.
    state->setRenderBinDetails(11, "RenderBin");
    auto* material = new osg::Material;
    material->setAmbient(osg::Material::FRONT_AND_BACK, kWhite);
    material->setDiffuse(osg::Material::FRONT_AND_BACK, kWhite);
    state->setAttributeAndModes(material, osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
}

void Hud::reset()
{
    shieldGauge.reset();
    shownLocks = 0;
    shownCapacity = 0;
    applyShieldOption();
}

void Hud::applyShieldOption()
{
    // A mask of 0 hides the gauge but leaves it in the scene, so the option can change at any
    // time.
    gauge->setNodeMask(shieldOnShip() ? 1 : 0);
}

void Hud::update(float dt)
{
    updateShieldGauge(dt);
    updateMissileRow(dt);
}

void Hud::updateShieldGauge(float dt)
{
    shieldGauge.update(dt, static_cast<float>(hero->shield));
}

void Hud::updateMissileRow(float dt)
{
    // A ship without its launcher has no count to show.
    if (const MissileLauncher* launcher = hero->launcher) {
        if (launcher->locksAvailable_ != shownLocks) {
            shownLocks = launcher->locksAvailable_;
            showNumber(countText.get(), countCharacters, "", shownLocks);
            // The count jumps from 2 to 6 and shrinks back over 0.4 s; another change meanwhile
            // starts it again from 6.
            countPop.start(kPopSize, kCountSize, kPopSeconds, Interpolator<float>::kSmooth);
        }
        if (launcher->capacity_ != shownCapacity) {
            shownCapacity = launcher->capacity_;
            showNumber(capacityText.get(), capacityCharacters, "/", shownCapacity);
        }
    }
    countPop.update(dt);
    // A new character size rebuilds the text's geometry, so it is set only while the pop runs.
    if (countPop.active)
        countText->setCharacterSize(countPop.current);
}

}  // namespace hero
