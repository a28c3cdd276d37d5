/*
 * Builds the screen overlay of score, combo, shield gauge, praise messages and bonus lines, and
 * refreshes it from the world and score. The constructor creates every text once; later calls only
 * change contents, colours and alphas. update compares the score and combo with the values last
 * shown, then advances the timers that fade messages and bonus lines. Hidden texts stay in the
 * scene with alpha 0, where the cull callback skips them.
 */
#include "hero/hud/hud.h"

#include <osg/Viewport>
#include <osgDB/ReadFile>
#include <osgDB/Registry>
#include <osgViewer/Viewer>

#include "app/options.h"
#include "app/scene_builders.h"
#include "hero/hero.h"
#include "hero/hud/clear_text_cull.h"
#include "world/score.h"
#include "world/world.h"

namespace {

constexpr char kMenuFont[] = "data/komatuna-p.ttf";
constexpr char kTitleFont[] = "data/bfont.ttf";
constexpr int kCounterDigits = 9;
constexpr float kMessageSeconds = 5.0f;
constexpr float kMessageFadeSeconds = 2.0f;
constexpr float kBonusLineSeconds = 3.0f;
// Alpha lost per second by a bonus line whose time is up.
constexpr float kBonusFadeRate = 0.5f;
constexpr float kBlinkingSeconds = 1.5f;
constexpr float kBonusLineSpacing = 20.0f;

const osg::Vec4 kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const osg::Vec4 kBlack(0.0f, 0.0f, 0.0f, 1.0f);
const osg::Vec4 kPaleBlue(0.658823549747467f, 0.6941176652908325f, 0.8509804010391235f, 1.0f);
const osg::Vec4 kDarkRed(0.33725491166114807f, 0.1568627506494522f, 0.1568627506494522f, 1.0f);
const osg::Vec4 kOutlineGrey(0.2f, 0.2f, 0.2f, 1.0f);

using Alignment = osgText::Text::AlignmentType;

// A text of the HUD, its font resolution matching its size; outlined when outline is given.
// Faded out, it is not drawn.
osgText::Text* makeText(const char* font, const std::string& text, const osg::Vec3& position,
                        Alignment alignment, float size, const osg::Vec4& colour,
                        const osg::Vec4* outline)
{
    // One callback serves all the texts, as it keeps no state; the static reference keeps it
    // alive.
    static const osg::ref_ptr<ClearTextCull> clearTextCull = new ClearTextCull;
    auto* label = new osgText::Text;
    label->setCullCallback(clearTextCull);
    label->setFont(font);
    label->setCharacterSize(size);
    label->setFontResolution(static_cast<unsigned>(size), static_cast<unsigned>(size));
    label->setText(text);
    label->setPosition(position);
    label->setAlignment(alignment);
    label->setColor(colour);
    // Over the scene in its own overlay: a second pass writing the text's depth would only
    // double what it costs.
    label->setEnableDepthWrites(false);
    if (outline) {
        label->setBackdropType(osgText::Text::OUTLINE);
        label->setBackdropColor(*outline);
    }
    return label;
}

void setColour(osgText::Text* text, const osg::Vec4& colour)
{
    if (text->getColor() != colour)
        text->setColor(colour);
}

// The outline's colour is rebuilt into the text's geometry: only when it changes.
void setOutlineColour(osgText::Text* text, const osg::Vec4& colour)
{
    if (text->getBackdropColor() != colour)
        text->setBackdropColor(colour);
}

void setTextAlpha(osgText::Text* text, float alpha)
{
    // Takes the present colour and replaces only its alpha, so a fade keeps the hue.
    osg::Vec4 colour = text->getColor();
    colour.a() = alpha;
    setColour(text, colour);
}

void setOutlineAlpha(osgText::Text* text, float alpha)
{
    osg::Vec4 colour = text->getBackdropColor();
    colour.a() = alpha;
    setOutlineColour(text, colour);
}

void setAlphas(osgText::Text* text, float alpha)
{
    setTextAlpha(text, alpha);
    setOutlineAlpha(text, alpha);
}

bool shieldOnScreen()
{
    const Options* options = Options::instance();
    // Without options the gauge is shown on the screen, the reverse of the ship's own display.
    return !options || options->shield != 0;
}

}  // namespace

Hud::Hud(World* owner, Score* gameScore) : world(owner), score(gameScore)
{
    // The viewer's camera needs its viewport by now: the layout is computed from it once, here.
    const osg::Vec2 size = viewportSize(world->viewer->getCamera()->getViewport());
    const float W = size.x();
    const float H = size.y();

    camera = createHudCamera(W, H, 0);
    geode = new osg::Geode;
    geode->getOrCreateStateSet()->setMode(GL_LIGHTING, osg::StateAttribute::OFF);

    // Places are given as fractions of the viewport: x 0.3 at a width of 1000 is 300.
    const auto at = [W, H](double x, double y) {
        return osg::Vec3(static_cast<float>(x * W), static_cast<float>(y * H), 0.0f);
    };
    scoreLabel = makeText(kMenuFont, "score  ", at(0.035, 0.9125), osgText::Text::LEFT_BASE_LINE,
                          18.0f, kWhite, &kOutlineGrey);
    scoreText = makeText(kMenuFont, "000000000", at(0.3, 0.9125), osgText::Text::RIGHT_BASE_LINE,
                         18.0f, kWhite, &kOutlineGrey);
    // Kept in a local because it never changes; the geode holds the reference that keeps it alive.
    osgText::Text* highscoreLabel =
        makeText(kMenuFont, "highscore", at(0.035, 0.95), osgText::Text::LEFT_BASE_LINE, 18.0f,
                 kPaleBlue, &kOutlineGrey);
    highscoreText = makeText(kMenuFont, "133700000", at(0.3, 0.95), osgText::Text::RIGHT_BASE_LINE,
                             18.0f, kPaleBlue, &kOutlineGrey);
    comboLabel = makeText(kMenuFont, "hits", at(0.93, 0.9), osgText::Text::CENTER_CENTER, 18.0f,
                          kPaleBlue, nullptr);
    comboText = makeText(kMenuFont, "0", at(0.93, 0.95), osgText::Text::CENTER_CENTER, 28.0f,
                         kPaleBlue, &kOutlineGrey);
    for (osgText::Text* text : {scoreLabel, scoreText, highscoreLabel, highscoreText, comboLabel, comboText})
        geode->addDrawable(text);

    camera->addChild(geode);
    world->sceneGroup->addChild(camera);

    // These builders add to camera and geode, so both must exist first.
    buildShieldGauge();
    const int w = static_cast<int>(W);
    const int h = static_cast<int>(H);
    buildBonusLines(w, h);
    buildMessages(w, h);
}

void Hud::buildMessages(int w, int h)
{
    messages = {"great!", "nice!", "really good!", "impressive!", "awesome!", "eagle eye!",
                "destroyer of worlds!"};
    // Every character the messages use, so that their glyphs exist before the first one.
    messageText = makeText(kTitleFont,
                           "great! nice really good impressive awesome eagle eye detroyer of worlds",
                           osg::Vec3(0.96f * static_cast<float>(w), 0.75f * static_cast<float>(h), 0.0f),
                           osgText::Text::RIGHT_BASE_LINE, 20.0f, kPaleBlue, &kOutlineGrey);
    geode->addDrawable(messageText);
}

void Hud::buildBonusLines(int w, int h)
{
    // Indexed by the bonus kind, so the order must match the kinds' numbers. \"laser \" has no
    // plus sign because its amount may be negative; addBonusMessage adds the sign.
    bonusLabels = {"wave +", "hits +", "shield +", "missile +", "laser ", "score +", "acceleration!",
                   "lock +"};
    for (int i = 0; i < kBonusLineCount; ++i) {
        const osg::Vec3 position(0.96f * static_cast<float>(w),
                                 0.6f * static_cast<float>(h) - kBonusLineSpacing * static_cast<float>(i),
                                 0.0f);
        osg::ref_ptr<osgText::Text> line =
            makeText(kMenuFont, "wave+- hits  shield missile laser score acceleration! 0123456789",
                     position, osgText::Text::RIGHT_BASE_LINE, 16.0f, kWhite, &kOutlineGrey);
        geode->addDrawable(line);
        // The three lists grow together, so one index finds a line, its timer and its used flag.
        bonusLines.push_back(line);
        bonusTimers.push_back(0.0f);
        bonusUsed.push_back(false);
    }
}

void Hud::buildShieldGauge()
{
    shieldGauge.gaugeText = makeText(kMenuFont, "100%", osg::Vec3(50.0f, 50.0f, 0.0f),
                                     osgText::Text::LEFT_CENTER, 21.0f, kWhite, &kBlack);
    gauge = new osg::Geode;
    gauge->addDrawable(shieldGauge.gaugeText);
    camera->addChild(gauge);

    gauge->addDrawable(shieldGauge.buildBar(osg::Vec3f(50.0f, 25.0f, 0.0f), 160.0f, 10.0f));
    osg::ref_ptr<osg::Image> frame = osgDB::readRefImageFile(
        "data/shield_background.png", osgDB::Registry::instance()->getOptions());
    // Slightly behind the bar in z, so the two do not share a plane.
    gauge->addDrawable(createQuadGeometry(osg::Vec3f(130.0f, 30.0f, -0.01f), osg::Vec3f(82.0f, 0.0f, 0.0f),
                                          osg::Vec3f(0.0f, 6.0f, 0.0f), frame.get(), false));
    osg::ref_ptr<osg::StateSet> state = new osg::StateSet;
    ShieldGauge::applyLook(state.get());
    gauge->setStateSet(state);
}

void Hud::setVisible(bool visible)
{
    // The shield gauge hangs under this camera too, so it disappears with the rest whatever its
    // own mask says.
    camera->setNodeMask(visible ? 1 : 0);
}

void Hud::applyShieldOption()
{
    gauge->setNodeMask(shieldOnScreen() ? 1 : 0);
}

std::string Hud::counterText(int64_t value)
{
    std::string text = std::to_string(value);
    // Pads on the left to nine digits: 12345 becomes 000012345. Longer values are shown whole.
    if (text.size() < static_cast<std::size_t>(kCounterDigits))
        text.insert(0, static_cast<std::size_t>(kCounterDigits) - text.size(), '0');
    return text;
}

void Hud::reset()
{
    highscoreText->setText(counterText(static_cast<uint32_t>(score->best)));
    // Widening the first term makes integer points add up in 64 bits.
    shownScore = static_cast<int64_t>(score->points) + score->timePoints + score->distancePoints;
    // Set together with the text below: update rewrites the text only when the combo differs from
    // shownCombo.
    shownCombo = 0;
    comboText->setText("0");
    scoreText->setText(counterText(shownScore));
    shieldGauge.reset();
    bonusCount = 0;
    hideMessage();
    clearBonusLines();
    applyShieldOption();
}

void Hud::update(float dt)
{
    if (score->combo != shownCombo) {
        shownCombo = score->combo;
        comboText->setText(std::to_string(shownCombo));
    }
    const float c = score->comboWindow;
    const osg::Vec4& colour = c > 0.0f ? kPaleBlue : kDarkRed;
    // These colours carry alpha 1, so the blink must set its alpha afterwards or it would be
    // undone.
    setColour(comboText, colour);
    setColour(comboLabel, colour);
    // In the last 1.5 s of the window the combo blinks; otherwise full alpha is restored, as a
    // blink may have ended on a hidden phase.
    if (c > 0.0f && c < kBlinkingSeconds) {
        blinkCombo(dt);
    } else {
        setTextAlpha(comboText, 1.0f);
        setTextAlpha(comboLabel, 1.0f);
        setOutlineAlpha(comboText, 1.0f);
    }

    const int64_t total = static_cast<int64_t>(score->points) + score->timePoints + score->distancePoints;
    if (total != shownScore) {
        shownScore = total;
        scoreText->setText(counterText(shownScore));
    }

    updateShieldGauge(dt);
    updateMessage(dt);
    fadeBonusLines(dt);
}

void Hud::blinkCombo(float)
{
    // Hidden for about half of every 200 ms: with 1250 ms left the remainder is 50 and the combo
    // shows, at 1150 it is 150 and the combo is hidden.
    const int ms = static_cast<int>(score->comboWindow * 1000.0f);
    const float alpha = ms % 200 > 100 ? 0.0f : 1.0f;
    setTextAlpha(comboText, alpha);
    setTextAlpha(comboLabel, alpha);
    setOutlineAlpha(comboText, alpha);
}

void Hud::showMessage(int index)
{
    // An index outside the list is ignored and leaves the present message running.
    if (index < 0 || index >= static_cast<int>(messages.size()))
        return;
    messageTime = kMessageSeconds;
    // Back to phase 0, so a message shown during a fade stops that fade and gets its full time.
    messagePhase = 0;
    // Showing the same message again only restarts its time, without laying the text out anew.
    if (index != shownMessage_) {
        shownMessage_ = index;
        messageText->setText(messages[static_cast<std::size_t>(index)]);
    }
    setAlphas(messageText.get(), 1.0f);
}

void Hud::hideMessage()
{
    messageTime = 0.0f;
    messagePhase = 0;
    setAlphas(messageText.get(), 0.0f);
}

void Hud::updateMessage(float dt)
{
    messageTime -= dt;
    if (messagePhase == 0 && messageTime < kMessageFadeSeconds) {
        messagePhase = 1;
        // The fade lasts exactly the time left, so it ends with the message: about 3 s at full
        // alpha, then 2 s of fading. Moving to phase 1 keeps it from being started again at each
        // update.
        messageFade.start(1.0f, 0.0f, messageTime, Interpolator<float>::kSmooth);
    }
    if (messagePhase == 1) {
        messageFade.update(dt);
        setAlphas(messageText.get(), messageFade.current);
    }
}

void Hud::addBonusMessage(int kind, int amount)
{
    std::string text = std::to_string(amount);
    // \"laser \" brings no sign of its own: 2 gives \"laser +2\", -1 gives \"laser -1\".
    if (kind == kLaserBonus && amount >= 1)
        text.insert(0, "+");
    addBonusLine(kind, text);
}

void Hud::addBonusLine(int kind, const std::string& amount)
{
    if (kind < 0 || kind >= static_cast<int>(bonusLabels.size()))
        return;
    // bonusCount is the line to write next; once the list has filled up it stays on the last one,
    // whose used flag then triggers the shift.
    const auto i = static_cast<std::size_t>(bonusCount);
    if (bonusUsed[i]) {
        // The list is full: every line moves up one, the top one is dropped.
        for (std::size_t j = 0; j < i; ++j) {
            // Runs from the top down, so each line is read by the one above before it is itself
            // overwritten.
            if (!bonusUsed[j] || !bonusUsed[j + 1])
                continue;
            osgText::Text& line = *bonusLines[j];
            const osgText::Text& below = *bonusLines[j + 1];
            // Equal texts are not set again, which spares a new layout.
            if (line.getText() != below.getText())
                line.setText(below.getText());
            // The alpha moves along with the colour, so a line that is half faded stays so one
            // place higher.
            setColour(&line, below.getColor());
            setOutlineColour(&line, below.getBackdropColor());
        }
    }
    osgText::Text& line = *bonusLines[i];
    const std::string text = bonusLabels[static_cast<std::size_t>(kind)] + amount;
    if (line.getText().createUTF8EncodedString() != text)
        line.setText(text);
    setAlphas(&line, 1.0f);
    bonusTimers[i] = kBonusLineSeconds;
    bonusUsed[i] = true;
    // Stops at the last index rather than wrapping, so the newest bonus is always at the bottom.
    bonusCount = bonusCount + 1 < kBonusLineCount ? bonusCount + 1 : kBonusLineCount - 1;
}

// A line stays full for 3 s, then loses 0.5 alpha per second and is gone after 2 more. Fading does
// not free it: bonusUsed and bonusCount stay, and the next bonus still goes below it.
void Hud::fadeBonusLines(float dt)
{
    for (std::size_t j = 0; j < bonusLines.size(); ++j) {
        bonusTimers[j] -= dt;
        if (bonusTimers[j] >= 0.0f)
            continue;
        osgText::Text* line = bonusLines[j].get();
        // Held at 0, since the timer keeps falling and the fade goes on being applied to lines
        // long gone.
        setTextAlpha(line, std::max(line->getColor().a() - kBonusFadeRate * dt, 0.0f));
        setOutlineAlpha(line, std::max(line->getBackdropColor().a() - kBonusFadeRate * dt, 0.0f));
    }
}

// Leaves bonusCount alone; reset sets it to 0 just before, so that writing starts again at the top
// line.
void Hud::clearBonusLines()
{
    for (std::size_t j = 0; j < bonusLines.size(); ++j) {
        bonusTimers[j] = 0.0f;
        bonusUsed[j] = false;
        setAlphas(bonusLines[j].get(), 0.0f);
    }
}

void Hud::updateShieldGauge(float dt)
{
    // The hero is looked up through the world at every update, so it must exist whenever update
    // runs.
    shieldGauge.update(dt, static_cast<float>(world->hero->shield));
}
