/*
 * Drives a world's Hud through reset, update and the bonus, message and shield calls, then reads
 * the outcome back from the scene objects: text strings, fill and outline alphas, bar vertices and
 * node masks. The fixture resets the score and then the display, so a test starts with a hidden
 * message, faded-out bonus lines and a gauge counting up from zero. A test changes the score or
 * the ship, lets time pass and compares. Time moves by the dt handed to update, so expected values
 * come from arithmetic and not from a clock. Score, ship and Hud belong to one world, so a value
 * written to the first two shows at the Hud's next update or reset.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include <osg/Geometry>
#include <osgText/Text>
#include <osgViewer/Viewer>

#include "app/options.h"
#include "app/scene_builders.h"
#include "hero/hero.h"
#include "hero/hud/hud.h"
#include "support/drawn_frame.h"
#include "world/score.h"
#include "world/world.h"
#include "world/world_fixture.h"

namespace {

// These colours are compared with exact equality, so they carry full float precision: the red here
// is 168/255 = 0.6588235, and a rounded 0.659f would not match.
const osg::Vec4 kPaleBlue(0.658823549747467f, 0.6941176652908325f, 0.8509804010391235f, 1.0f);
const osg::Vec4 kDarkRed(0.33725491166114807f, 0.1568627506494522f, 0.1568627506494522f, 1.0f);
// The bar's two colours: the first fills the quad up to the lower of the shown and the real
// shield, the second fills the stretch between them that is still being counted.
const osg::Vec4 kSettledColour(0.2666666805744171f, 0.3019607961177826f, 0.4588235318660736f, 1.0f);
const osg::Vec4 kSlidingColour(0.8274509906768799f, 0.7607843279838562f, 0.7098039388656616f, 1.0f);

std::string textOf(const osgText::Text& text)
{
    return text.getText().createUTF8EncodedString();
}

// Takes the colour by value, so the shared constants keep their own alpha.
osg::Vec4 withAlpha(osg::Vec4 colour, float alpha)
{
    colour.a() = alpha;
    return colour;
}

// The smooth curve of the message's fade, 3s^2 - 2s^3.
float smooth(float s)
{
    // The clamp holds the curve flat at 0 and 1 outside the fade. Inside it, s = 0.25 gives 0.0625
    // * 2.5 = 0.156 and s = 0.5 gives 0.5.
    s = std::clamp(s, 0.0f, 1.0f);
    return s * s * (3.0f - 2.0f * s);
}

// Where one quad of the shield bar lies, read through its own indices.
struct Span {
    float left, right, bottom, top;
};

// Goes through the quad's indices rather than fixed vertex numbers, so the result is what gets
// drawn even though the two quads share corners. The set must exist: 0 is the settled part, 1 the
// sliding one.
Span quadSpan(const ShieldGauge& gauge, unsigned set)
{
    const osg::PrimitiveSet& quad = *gauge.gaugeGeometry->getPrimitiveSet(set);
    const osg::Vec3Array& v = *gauge.gaugeVertices;
    // Starts inside out, so the first corner sets all four sides. lowest() is needed for the
    // maxima, as min() is the smallest positive float and not the most negative one.
    Span span{std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
              std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()};
    for (unsigned i = 0; i < quad.getNumIndices(); ++i) {
        const osg::Vec3f& corner = v.at(quad.index(i));
        span.left = std::min(span.left, corner.x());
        span.right = std::max(span.right, corner.x());
        span.bottom = std::min(span.bottom, corner.y());
        span.top = std::max(span.top, corner.y());
    }
    return span;
}

// The world's HUD as a game starts it, over the real fonts, with the world's own score and ship.
class HudTest : public testing::Test {
protected:
    HudTest()
        : fixture(WorldFixture::Data::runFolder),
          hud(*fixture.world->hud),
          score(*fixture.world->score),
          ship(*fixture.world->hero)
    {
        // The score goes first, because the Hud's reset writes the counters from whatever the
        // score holds at that moment.
        score.reset();
        hud.reset();
    }

    // Lets the given seconds pass in frames of dt.
    void play(float seconds, float dt = 0.25f)
    {
        // Rounds to the nearest whole frame, so a quotient that lands just under an integer does
        // not lose one. dt must not be zero, and seconds should be a multiple of it: 3.1 s at 0.25
        // gives 12 frames, which is 3.0 s.
        const long frames = std::lround(seconds / dt);
        for (long frame = 0; frame < frames; ++frame)
            hud.update(dt);
    }

    float lineAlpha(int line) const { return hud.bonusLines[static_cast<std::size_t>(line)]->getColor().a(); }
    // osgText keeps the outline's colour apart from the fill's, so a faded line must bring both
    // alphas down or its outline would stay on the screen.
    float lineOutlineAlpha(int line) const
    {
        return hud.bonusLines[static_cast<std::size_t>(line)]->getBackdropColor().a();
    }
    std::string lineText(int line) const { return textOf(*hud.bonusLines[static_cast<std::size_t>(line)]); }
    float messageAlpha() const { return hud.messageText->getColor().a(); }
    float messageOutlineAlpha() const { return hud.messageText->getBackdropColor().a(); }

    // Declared ahead of the references, since members are initialised in this order and the
    // references are taken from the fixture's world.
    WorldFixture fixture;
    Hud& hud;
    Score& score;
    hero::Hero& ship;
};

// Counters

TEST_F(HudTest, ResetShowsTheBestScoreUnsignedInNineDigitsAtLeast)
{
    // The best score is printed as the unsigned value of its 32 bits and padded with zeros to nine
    // digits. Padding does not cut: 2147483647 keeps its ten digits.
    const struct {
        int32_t best;
        const char* shown;
    } cases[] = {
        {1234, "000001234"},
        {0, "000000000"},
        {123456789, "123456789"},
        {2147483647, "2147483647"},
        {-1, "4294967295"},  // four 0xFF bytes in the score file
    };
    EXPECT_EQ(textOf(*hud.highscoreText), "000000000") << "the placeholder is gone once reset";
    for (const auto& c : cases) {
        score.best = c.best;
        hud.reset();
        EXPECT_EQ(textOf(*hud.highscoreText), c.shown) << c.best;
    }
}

// The display adds three 32-bit counters, so the sum has to be made in a wider type: 2147483647 +
// 2000000000 + 3 = 4147483650 does not fit an int32_t.
TEST_F(HudTest, ResetShowsTheWholeScoreWithoutOverflowAndAZeroCombo)
{
    const struct {
        int32_t points, timePoints, distancePoints;
        const char* shown;
    } cases[] = {
        {0, 0, 0, "000000000"},
        {1000, 25, 123, "000001148"},
        {999999999, 0, 1, "1000000000"},
        {2147483647, 2000000000, 3, "4147483650"},  // beyond 32 bits
    };
    for (const auto& c : cases) {
        // Puts a 12 on the display first, so the "0" expected below has to be written by the reset
        // and cannot be left over.
        score.combo = 12;
        score.comboWindow = 2.0f;
        hud.update(0.0f);
        ASSERT_EQ(textOf(*hud.comboText), "12");

        // Clears the combo, and comes before the three assignments so that it cannot wipe them.
        score.reset();
        score.points = c.points;
        score.timePoints = c.timePoints;
        score.distancePoints = c.distancePoints;
        hud.reset();
        EXPECT_EQ(textOf(*hud.scoreText), c.shown) << c.points;
        EXPECT_EQ(textOf(*hud.comboText), "0") << c.points;
        // A frame after the reset must agree with it; a different sum or a stale combo in update
        // would show here.
        hud.update(0.25f);
        EXPECT_EQ(textOf(*hud.scoreText), c.shown) << c.points << " after a frame";
        EXPECT_EQ(textOf(*hud.comboText), "0") << c.points << " after a frame";
    }
}

TEST_F(HudTest, CountersFollowTheScoreOnUpdate)
{
    // The last step falls back to zero, so the counters must follow a drop as well as a rise. The
    // step before it adds three times 2147483647 to 6442450941.
    const struct {
        int32_t points, timePoints, distancePoints, combo;
        const char* scoreShown;
        const char* comboShown;
    } steps[] = {
        {0, 10, 2, 0, "000000012", "0"},
        {10000, 10, 2, 1, "000010012", "1"},
        {10000, 35, 9, 17, "000010044", "17"},
        {2147483647, 2147483647, 2147483647, 250, "6442450941", "250"},
        {0, 0, 0, 0, "000000000", "0"},
    };
    for (const auto& s : steps) {
        score.points = s.points;
        score.timePoints = s.timePoints;
        score.distancePoints = s.distancePoints;
        score.combo = s.combo;
        hud.update(0.25f);
        EXPECT_EQ(textOf(*hud.scoreText), s.scoreShown);
        EXPECT_EQ(textOf(*hud.comboText), s.comboShown);
    }
}

// Rewriting a text makes the library lay out its glyphs again, so the Hud compares values first.
// The test overwrites both texts behind its back to see whether it touches them.
TEST_F(HudTest, CountersAreRewrittenOnlyWhenTheirValueChanges)
{
    score.points = 500;
    score.combo = 3;
    hud.update(0.25f);
    ASSERT_EQ(textOf(*hud.scoreText), "000000500");
    ASSERT_EQ(textOf(*hud.comboText), "3");

    // Marks that only a rewrite by the HUD can take away.
    hud.scoreText->setText("untouched");
    hud.comboText->setText("untouched");
    play(1.0f);
    EXPECT_EQ(textOf(*hud.scoreText), "untouched");
    EXPECT_EQ(textOf(*hud.comboText), "untouched");

    // A change in one of the three summands is enough for the score, 500 + 1 = 501, while the
    // combo keeps its mark: the two counters are compared separately.
    score.timePoints = 1;
    hud.update(0.25f);
    EXPECT_EQ(textOf(*hud.scoreText), "000000501");
    EXPECT_EQ(textOf(*hud.comboText), "untouched");
    score.combo = 4;
    hud.update(0.25f);
    EXPECT_EQ(textOf(*hud.comboText), "4");
}

// Combo colour and blinking

TEST_F(HudTest, TheComboIsPaleBlueWhileItsWindowIsOpenAndBlinksInItsLastSecondAndAHalf)
{
    // In the last 1.5 s the remainder of the window in milliseconds by 200 decides: 75 or less
    // shows the combo, 125 or more hides it. So 1.375 s gives 1375 mod 200 = 175, hidden, and
    // 0.875 s gives 75, shown. A closed window, zero or negative, is dark red and does not blink.
    const struct {
        float window;
        const osg::Vec4& colour;
        float alpha;
    } cases[] = {
        {2.5f, kPaleBlue, 1.0f},
        {2.35f, kPaleBlue, 1.0f},    // 2350 ms mod 200 = 150, but too early to blink
        {1.75f, kPaleBlue, 1.0f},    // 150 again
        {1.5625f, kPaleBlue, 1.0f},  // 162: just above the blinking range
        {1.5f, kPaleBlue, 1.0f},
        {1.4375f, kPaleBlue, 1.0f},  // 37: on
        {1.375f, kPaleBlue, 0.0f},   // 175: off
        {1.0f, kPaleBlue, 1.0f},
        {0.875f, kPaleBlue, 1.0f},   // 75
        {0.1875f, kPaleBlue, 0.0f},  // 187
        {0.15625f, kPaleBlue, 0.0f}, // 156
        {0.0625f, kPaleBlue, 1.0f},  // 62
        {0.0f, kDarkRed, 1.0f},
        {-0.25f, kDarkRed, 1.0f},
    };
    for (const auto& c : cases) {
        // Start from a blinked-off combo, so that the case must bring the alpha back itself.
        score.comboWindow = 0.125f;
        // A frame of no time still applies the colour, here for 125 mod 200 = 125, which is
        // hidden.
        hud.update(0.0f);
        ASSERT_EQ(hud.comboText->getColor().a(), 0.0f);

        score.comboWindow = c.window;
        hud.update(0.01f);
        EXPECT_EQ(hud.comboText->getColor(), withAlpha(c.colour, c.alpha)) << c.window;
        EXPECT_EQ(hud.comboLabel->getColor(), withAlpha(c.colour, c.alpha)) << c.window;
        // Only the outline's alpha is compared, as it blinks with the fill but has a colour of its
        // own.
        EXPECT_EQ(hud.comboText->getBackdropColor().a(), c.alpha) << c.window;
    }
}

// Runs the real score's countdown instead of setting the window by hand: it is still open after
// nine frames, 2.25 s, and closed after the tenth, 2.5 s.
TEST_F(HudTest, TheComboTurnsDarkRedAsTheScoresWindowCloses)
{
    score.addKills(2);
    for (int frame = 0; frame < 9; ++frame) {
        // The score moves before the Hud, so the Hud reads this frame's window and combo. The
        // other order would show the change one frame late.
        score.update(0.25f);
        hud.update(0.25f);
    }
    ASSERT_GT(score.comboWindow, 0.0f);
    // Compares the red alone, because with at most a quarter of a second left the alpha depends on
    // the blinking.
    EXPECT_EQ(hud.comboText->getColor().r(), kPaleBlue.r());
    score.update(0.25f);
    hud.update(0.25f);
    EXPECT_EQ(hud.comboText->getColor(), kDarkRed);
    EXPECT_EQ(hud.comboLabel->getColor(), kDarkRed);
    EXPECT_EQ(textOf(*hud.comboText), "0");
}

// Bonus lines

TEST_F(HudTest, EachBonusKindWritesItsLabelAndAmount)
{
    // A plus sign is put before positive amounts only. A negative number brings its own sign, and
    // zero has none: "laser 0".
    const struct {
        int kind;
        int amount;
        const char* line;
    } amounts[] = {
        {Hud::kWaveBonus, 150, "wave +150"},
        {Hud::kComboBonus, 30000, "hits +30000"},
        {Hud::kShieldBonus, 25, "shield +25"},
        {Hud::kMissileBonus, 5, "missile +5"},
        {Hud::kLaserBonus, 7, "laser +7"},
        {Hud::kLaserBonus, -7, "laser -7"},
        {Hud::kLaserBonus, 0, "laser 0"},
        {Hud::kScoreBonus, 1000, "score +1000"},
        {Hud::kLockBonus, 6000, "lock +6000"},
    };
    for (const auto& a : amounts) {
        hud.reset();
        hud.addBonusMessage(a.kind, a.amount);
        EXPECT_EQ(lineText(0), a.line);
        EXPECT_EQ(lineAlpha(0), 1.0f) << a.line;
        EXPECT_EQ(lineOutlineAlpha(0), 1.0f) << a.line;
        for (int line = 1; line < Hud::kBonusLineCount; ++line)
            EXPECT_EQ(lineAlpha(line), 0.0f) << a.line << " line " << line;
    }

    hud.reset();
    // This kind is written through addBonusLine, which takes text where addBonusMessage takes a
    // number.
    hud.addBonusLine(Hud::kAcceleration, "");
    EXPECT_EQ(lineText(0), "acceleration!");
    EXPECT_EQ(lineAlpha(0), 1.0f);
}

TEST_F(HudTest, FiveBonusesInARowScrollTheFirstAway)
{
    // Listed in the order of the calls below, so after n lines have scrolled away line i must hold
    // written[i + n].
    const char* written[] = {"wave +150",  "hits +20000", "shield +25",
                             "missile +5", "laser +7",    "acceleration!"};
    hud.addBonusMessage(Hud::kWaveBonus, 150);
    hud.addBonusMessage(Hud::kComboBonus, 20000);
    hud.addBonusMessage(Hud::kShieldBonus, 25);
    hud.addBonusMessage(Hud::kMissileBonus, 5);
    for (int line = 0; line < 4; ++line)
        EXPECT_EQ(lineText(line), written[line]) << "the first four fill from the top";

    // The list is full, so the fifth bonus moves the others up by one and goes into the last line.
    // The alphas must come along, or a moved line would take on the look of its new place.
    hud.addBonusMessage(Hud::kLaserBonus, 7);
    for (int line = 0; line < 4; ++line) {
        EXPECT_EQ(lineText(line), written[line + 1]) << line;
        EXPECT_EQ(lineAlpha(line), 1.0f) << line;
    }
    hud.addBonusLine(Hud::kAcceleration, "");
    for (int line = 0; line < 4; ++line)
        EXPECT_EQ(lineText(line), written[line + 2]) << "sixth, line " << line;
}

// Alpha falls in a straight line, 1 - (age - 3) / 2. The second line is a second younger: at 4.5 s
// the first has 1 - 1.5 / 2 = 0.25 and the second, aged 3.5 s, has 0.75.
TEST_F(HudTest, ABonusLineStandsThreeSecondsThenFadesOverTwo)
{
    hud.addBonusMessage(Hud::kWaveBonus, 150);
    play(1.0f);
    hud.addBonusMessage(Hud::kScoreBonus, 1000);  // a second later, on its own timer
    const struct {
        float at;  // seconds since the first line
        float first, second;
    } checks[] = {
        {1.0f, 1.0f, 1.0f},    {3.0f, 1.0f, 1.0f},  {3.25f, 0.875f, 1.0f}, {4.0f, 0.5f, 1.0f},
        {4.5f, 0.25f, 0.75f},  {5.0f, 0.0f, 0.5f},  {6.0f, 0.0f, 0.0f},    {8.0f, 0.0f, 0.0f},
    };
    float now = 1.0f;
    for (const auto& c : checks) {
        // Plays just the gap since the previous check, so the times in the table count from the
        // first line and must not decrease.
        play(c.at - now);
        now = c.at;
        EXPECT_FLOAT_EQ(lineAlpha(0), c.first) << c.at;
        EXPECT_FLOAT_EQ(lineOutlineAlpha(0), c.first) << c.at;
        EXPECT_FLOAT_EQ(lineAlpha(1), c.second) << c.at;
        EXPECT_FLOAT_EQ(lineOutlineAlpha(1), c.second) << c.at;
    }
}

// A line's timer belongs to its slot and does not move when the text scrolls up. The text "wave
// +2" is new, but lands in slot 0, whose three seconds ran out half a second ago.
TEST_F(HudTest, ALineMovedUpIntoARunOutSlotFadesAtOnce)
{
    hud.addBonusMessage(Hud::kWaveBonus, 1);
    play(3.5f);
    // Half a second into the two-second fade: 1 - 0.5 / 2 = 0.75.
    ASSERT_FLOAT_EQ(lineAlpha(0), 0.75f);
    hud.addBonusMessage(Hud::kWaveBonus, 2);
    hud.addBonusMessage(Hud::kWaveBonus, 3);
    hud.addBonusMessage(Hud::kWaveBonus, 4);
    hud.addBonusMessage(Hud::kWaveBonus, 5);
    ASSERT_EQ(lineText(0), "wave +2");
    EXPECT_EQ(lineAlpha(0), 1.0f) << "the colour moves up with the text";
    EXPECT_EQ(lineOutlineAlpha(0), 1.0f);

    // One frame takes 0.25 / 2 = 0.125 off the full alpha that scrolled up, because the fade
    // lowers the current alpha rather than working it out from the age.
    hud.update(0.25f);
    EXPECT_FLOAT_EQ(lineAlpha(0), 0.875f) << "the slot's timer has run out";
    EXPECT_FLOAT_EQ(lineOutlineAlpha(0), 0.875f);
    for (int line = 1; line < 4; ++line)
        EXPECT_EQ(lineAlpha(line), 1.0f) << line;
    // With the frame above this makes exactly 3 s for the slots filled at 3.5 s, the last moment
    // at which they stand at full alpha.
    play(2.75f);
    for (int line = 1; line < 4; ++line)
        EXPECT_EQ(lineAlpha(line), 1.0f) << "the timers stay with their lines, " << line;
}

// A line or message faded out shows nothing: it is not drawn, and drawn again once shown.
TEST_F(HudTest, FadedOutLinesAndMessagesAreNotDrawn)
{
    SceneCull scene(fixture.world->sceneGroup.get());
    // Culls afresh at each call, so the answer reflects the alphas as they are now and not as they
    // were when the lambda was made.
    const auto drawn = [&](const osgText::Text* text) {
        return scene.cull(osg::Matrix::identity(), osg::Vec4()).draws(text);
    };
    // Proves that the cull reaches the HUD at all; without it the expected absences below could
    // come from an empty result.
    EXPECT_TRUE(drawn(hud.scoreText));
    EXPECT_FALSE(drawn(hud.messageText.get()));
    for (const osg::ref_ptr<osgText::Text>& line : hud.bonusLines)
        EXPECT_FALSE(drawn(line.get()));

    hud.addBonusMessage(Hud::kWaveBonus, 150);
    hud.showMessage(0);
    EXPECT_TRUE(drawn(hud.bonusLines[0].get()));
    EXPECT_TRUE(drawn(hud.messageText.get()));
    EXPECT_FALSE(drawn(hud.bonusLines[1].get()));

    // At 4 s both are half faded and must still be drawn. They may drop out of the drawing when
    // the alpha reaches zero, not when the fade begins.
    play(4.0f);
    ASSERT_GT(lineAlpha(0), 0.0f);
    ASSERT_GT(messageAlpha(), 0.0f);
    EXPECT_TRUE(drawn(hud.bonusLines[0].get()));
    EXPECT_TRUE(drawn(hud.messageText.get()));
    play(2.0f);
    ASSERT_EQ(lineAlpha(0), 0.0f);
    ASSERT_EQ(messageAlpha(), 0.0f);
    EXPECT_FALSE(drawn(hud.bonusLines[0].get()));
    EXPECT_FALSE(drawn(hud.messageText.get()));
}

TEST_F(HudTest, ResetClearsTheBonusLines)
{
    // Five bonuses fill the four lines and scroll once, so the reset has a full list to clear and
    // a position to put back.
    for (int bonus = 1; bonus <= 5; ++bonus)
        hud.addBonusMessage(Hud::kScoreBonus, bonus);
    hud.reset();
    for (int line = 0; line < 4; ++line) {
        EXPECT_EQ(lineAlpha(line), 0.0f) << line;
        EXPECT_EQ(lineOutlineAlpha(line), 0.0f) << line;
    }
    // Frames after the reset must not raise the alphas again through timers left from the lines
    // before it.
    play(1.0f);
    for (int line = 0; line < 4; ++line)
        EXPECT_EQ(lineAlpha(line), 0.0f) << "stays cleared, " << line;

    // The next game fills from the top again and scrolls only once the list is full.
    for (int bonus = 11; bonus <= 14; ++bonus)
        hud.addBonusMessage(Hud::kWaveBonus, bonus);
    for (int line = 0; line < 4; ++line)
        EXPECT_EQ(lineText(line), "wave +" + std::to_string(11 + line)) << line;
    hud.addBonusMessage(Hud::kWaveBonus, 15);
    EXPECT_EQ(lineText(0), "wave +12");
    EXPECT_EQ(lineText(3), "wave +15");
}

TEST_F(HudTest, BonusesOfUnknownKindsDoNothing)
{
    hud.addBonusMessage(Hud::kWaveBonus, 150);
    // Remembers whatever the unused line holds, so the loop can tell that a refused call wrote
    // nothing, not even invisibly.
    const std::string second = lineText(1);
    // -1 and 8 lie just outside the eight kinds; the two extremes would expose arithmetic on the
    // kind before the range check.
    for (int kind : {-1, 8, 100, INT_MIN, INT_MAX}) {
        hud.addBonusMessage(kind, 5);
        hud.addBonusLine(kind, "x");
        EXPECT_EQ(lineText(0), "wave +150") << kind;
        EXPECT_EQ(lineText(1), second) << kind;
        EXPECT_EQ(lineAlpha(1), 0.0f) << kind;
    }
    // A refused bonus must not use up a line, so the next valid one goes directly below the first.
    hud.addBonusMessage(Hud::kLockBonus, 6000);
    EXPECT_EQ(lineText(1), "lock +6000") << "the next line is still the second";
    EXPECT_EQ(lineAlpha(2), 0.0f);
}

// Praise messages

TEST_F(HudTest, EachPraiseShowsItsOwnTextAtFullAlpha)
{
    // The position in this list is the index that showMessage takes, so reordering the messages in
    // the Hud changes what its callers show.
    const char* praise[] = {"great!",    "nice!",      "really good!",        "impressive!",
                            "awesome!", "eagle eye!", "destroyer of worlds!"};
    ASSERT_EQ(messageAlpha(), 0.0f) << "hidden by the reset";
    for (int index = 0; index < Hud::kMessageCount; ++index) {
        // Brings the alpha to zero first, so the full alpha checked below is the work of
        // showMessage in this round.
        hud.hideMessage();
        hud.showMessage(index);
        EXPECT_EQ(textOf(*hud.messageText), praise[index]);
        EXPECT_EQ(messageAlpha(), 1.0f) << index;
        EXPECT_EQ(messageOutlineAlpha(), 1.0f) << index;
    }
}

TEST_F(HudTest, AMessageStandsThreeSecondsThenFadesSmoothlyOverTwo)
{
    // A power of two, so frame * dt is exact and the comparison with 3 s turns precisely at frame
    // 384.
    const float dt = 1.0f / 128.0f;
    hud.showMessage(1);
    float previous = 1.0f;
    for (int frame = 1; frame <= 6 * 128; ++frame) {
        hud.update(dt);
        const float t = static_cast<float>(frame) * dt;
        const float alpha = messageAlpha();
        EXPECT_EQ(messageOutlineAlpha(), alpha) << t;
        if (t <= 3.0f) {
            ASSERT_EQ(alpha, 1.0f) << t;
        } else if (t < 5.0f) {
            // Leaves room for one frame of difference: a frame moves s by 1/256, and at the
            // steepest point the curve changes by 1.5 / 256 = 0.006, below the 0.01 allowed.
            ASSERT_NEAR(alpha, 1.0f - smooth((t - 3.0f) / 2.0f), 0.01f) << t;
            // Strictly less than the frame before, so the fade may neither pause nor jump back
            // within the tolerance above.
            ASSERT_LT(alpha, previous) << t;
        } else {
            ASSERT_EQ(alpha, 0.0f) << t;
        }
        previous = alpha;
    }
    EXPECT_EQ(textOf(*hud.messageText), "nice!");
}

TEST_F(HudTest, ANewMessageWhileOneFadesStandsAgainForTheWholeFiveSeconds)
{
    // Showing the same index again must restart it too; a test for "already shown" inside
    // showMessage would fail the first round.
    for (int again : {1, 2}) {  // the same message and another one
        hud.reset();
        hud.showMessage(1);
        play(4.0f);
        ASSERT_GT(messageAlpha(), 0.0f);
        ASSERT_LT(messageAlpha(), 1.0f);

        hud.showMessage(again);
        EXPECT_EQ(messageAlpha(), 1.0f) << again;
        EXPECT_EQ(messageOutlineAlpha(), 1.0f) << again;
        // Seven seconds after the first call and three after the second. The first message's fade
        // would have ended at 5 s and pulled the alpha down if it were still running.
        play(3.0f);
        EXPECT_EQ(messageAlpha(), 1.0f) << again << ": the old fade is over";
        play(1.0f);
        EXPECT_GT(messageAlpha(), 0.0f) << again;
        EXPECT_LT(messageAlpha(), 1.0f) << again;
        play(1.0f);
        EXPECT_EQ(messageAlpha(), 0.0f) << again;
        EXPECT_EQ(textOf(*hud.messageText), hud.messages[static_cast<std::size_t>(again)]);
    }
}

TEST_F(HudTest, AHiddenMessageNeverFlashesBack)
{
    const struct {
        const char* when;
        float shownFor;
        float dt;
    } cases[] = {
        {"while it stands", 1.0f, 0.25f},
        {"while it fades", 4.0f, 0.25f},
        {"after it faded", 6.0f, 0.25f},
        {"with frames of no time", 4.0f, 0.0f},
        {"with long frames", 1.0f, 3.0f},
    };
    for (const auto& c : cases) {
        hud.showMessage(3);
        // Reaches the wanted age in ordinary quarter-second frames; the case's own dt comes in
        // after the hiding.
        play(c.shownFor);
        hud.hideMessage();
        EXPECT_EQ(messageAlpha(), 0.0f) << c.when;
        EXPECT_EQ(messageOutlineAlpha(), 0.0f) << c.when;
        // Forty quarter-second frames are 10 s, twice a message's whole life, so a timer left
        // running would pass through both its standing and its fading part here. With a dt of zero
        // the same moment is repeated instead.
        for (int frame = 0; frame < 40; ++frame) {
            hud.update(c.dt);
            ASSERT_EQ(messageAlpha(), 0.0f) << c.when << ", frame " << frame;
            ASSERT_EQ(messageOutlineAlpha(), 0.0f) << c.when << ", frame " << frame;
        }
    }
    hud.showMessage(3);
    EXPECT_EQ(messageAlpha(), 1.0f) << "the same message shows again after hiding";
    EXPECT_EQ(textOf(*hud.messageText), "impressive!");
}

TEST_F(HudTest, MessagesOfUnknownIndicesDoNothing)
{
    for (int index : {-1, 7, 100, INT_MIN, INT_MAX}) {
        hud.showMessage(index);
        EXPECT_EQ(messageAlpha(), 0.0f) << index;
    }
    hud.showMessage(2);
    play(2.0f);
    // Sent two seconds into a valid message. A refused call must change neither its text nor its
    // timer: had it restarted the time, the alpha two seconds later would still be 1.
    for (int index : {-1, 7, 100, INT_MIN, INT_MAX})
        hud.showMessage(index);
    EXPECT_EQ(textOf(*hud.messageText), "really good!");
    play(2.0f);
    EXPECT_LT(messageAlpha(), 1.0f) << "the shown message keeps its time";
    play(1.0f);
    EXPECT_EQ(messageAlpha(), 0.0f);
}

// Shield gauge

TEST_F(HudTest, TheBarIsTwoQuadsOfSixVerticesRedrawnAsTheyMove)
{
    const ShieldGauge& gauge = hud.shieldGauge;
    ASSERT_NE(gauge.gaugeGeometry, nullptr);
    // The same array object, not an equal one: moving the vertices through the gauge has to move
    // what the geometry draws.
    EXPECT_EQ(gauge.gaugeGeometry->getVertexArray(), gauge.gaugeVertices);
    // Two separate quads would need eight corners. Six are enough because the quads share the two
    // on their common edge, so no gap can open between them.
    EXPECT_EQ(gauge.gaugeVertices->size(), 6u);
    ASSERT_EQ(gauge.gaugeGeometry->getNumPrimitiveSets(), 2u);
    for (unsigned set = 0; set < 2; ++set) {
        EXPECT_EQ(gauge.gaugeGeometry->getPrimitiveSet(set)->getMode(), GLenum(GL_QUADS)) << set;
        EXPECT_EQ(gauge.gaugeGeometry->getPrimitiveSet(set)->getNumIndices(), 4u) << set;
    }
    const auto* colours = dynamic_cast<const osg::Vec4Array*>(gauge.gaugeGeometry->getColorArray());
    ASSERT_NE(colours, nullptr);
    // One colour per quad, matched by position: the first colour belongs to the settled quad, the
    // second to the sliding one.
    EXPECT_EQ(colours->getBinding(), osg::Array::BIND_PER_PRIMITIVE_SET);
    ASSERT_EQ(colours->size(), 2u);
    EXPECT_EQ((*colours)[0], kSettledColour);
    EXPECT_EQ((*colours)[1], kSlidingColour);
    // Rewritten while drawn: no display list to go stale, not drawn from a shared copy.
    EXPECT_FALSE(gauge.gaugeGeometry->getUseDisplayList());
    EXPECT_EQ(gauge.gaugeGeometry->getDataVariance(), osg::Object::DYNAMIC);

    // The library uploads an array again when its modified count has changed, so moving the
    // vertices without marking the array would leave the old bar on the screen.
    const unsigned before = gauge.gaugeVertices->getModifiedCount();
    hud.update(0.25f);
    EXPECT_GT(gauge.gaugeVertices->getModifiedCount(), before) << "the moved bar reaches the buffers";
    EXPECT_EQ(hud.gauge->getParent(0), hud.camera.get());
}

// At 20 points a second a quarter-second frame adds 5, and a point is 1.6 pixels wide. At frame 8
// the gauge shows 40, so the quads meet at 50 + 64 = 114; the sliding quad reaches to the real
// shield, 50 + 160 = 210.
TEST_F(HudTest, TheGaugeFillsFromEmptyAtTwentyAPerSecondAfterReset)
{
    ASSERT_EQ(ship.shield, 100);
    // The gauge is full at frame 20; the two frames after it check that the count stops at the
    // ship's shield.
    for (int frame = 1; frame <= 22; ++frame) {
        hud.update(0.25f);
        const float shown = std::min(5.0f * static_cast<float>(frame), 100.0f);
        const Span settled = quadSpan(hud.shieldGauge, 0);
        const Span sliding = quadSpan(hud.shieldGauge, 1);
        EXPECT_FLOAT_EQ(hud.shieldGauge.shownShield, shown) << frame;
        EXPECT_FLOAT_EQ(settled.left, 50.0f) << frame;
        EXPECT_NEAR(settled.right, 50.0f + 1.6f * shown, 1e-3) << frame;
        EXPECT_NEAR(sliding.left, 50.0f + 1.6f * shown, 1e-3) << frame;
        EXPECT_FLOAT_EQ(sliding.right, 210.0f) << frame;
        for (const Span& quad : {settled, sliding}) {
            EXPECT_FLOAT_EQ(quad.bottom, 25.0f) << frame;
            EXPECT_FLOAT_EQ(quad.top, 35.0f) << frame;
        }
        EXPECT_EQ(textOf(*hud.shieldGauge.gaugeText), std::to_string(static_cast<int>(shown)) + "%")
            << frame;
    }

    // A part of a point shows as the whole points below it.
    hud.reset();
    // A frame of 0.03 s adds 0.6, so the gauge passes 0.6, 1.2, 1.8 and 2.4, and the text drops
    // the fraction.
    const char* texts[] = {"0%", "1%", "1%", "2%"};
    for (const char* text : texts) {
        hud.update(0.03f);
        EXPECT_EQ(textOf(*hud.shieldGauge.gaugeText), text);
    }
}

// On a loss the quads swap roles: the settled one jumps to the real shield, 50 + 1.6 * 70 = 162,
// and the sliding one covers what is still counted down, 1.6 * 30 = 48 pixels at first and 8 fewer
// each frame.
TEST_F(HudTest, ALostThirtyShowsAsFortyEightPixelsShrinkingWithTheCountDown)
{
    play(5.0f);
    ASSERT_EQ(textOf(*hud.shieldGauge.gaugeText), "100%");
    ship.shield = 70;
    // Redraws the bar for the new shield without letting any of the countdown pass.
    hud.update(0.0f);
    for (int frame = 0; frame <= 7; ++frame) {
        const float shown = std::max(100.0f - 5.0f * static_cast<float>(frame), 70.0f);
        const Span settled = quadSpan(hud.shieldGauge, 0);
        const Span sliding = quadSpan(hud.shieldGauge, 1);
        EXPECT_FLOAT_EQ(settled.left, 50.0f) << frame;
        EXPECT_NEAR(settled.right, 162.0f, 1e-3) << "the shield left, frame " << frame;
        EXPECT_NEAR(sliding.left, 162.0f, 1e-3) << frame;
        EXPECT_NEAR(sliding.right - sliding.left, 1.6f * (shown - 70.0f), 1e-3) << frame;
        EXPECT_EQ(textOf(*hud.shieldGauge.gaugeText), std::to_string(static_cast<int>(shown)) + "%")
            << frame;
        // Stands at the end of the loop, so frame 0 sees the full loss. The countdown reaches 70
        // at frame 6, and frame 7 checks that it stays there.
        hud.update(0.25f);
    }
    EXPECT_NEAR(quadSpan(hud.shieldGauge, 1).right - quadSpan(hud.shieldGauge, 1).left, 0.0f, 1e-3);
}

TEST_F(HudTest, TheGaugeShowsWhenTheOptionsPutTheShieldOnTheScreen)
{
    // The first part needs a program without options, so the Options object below must not be
    // created before it.
    ASSERT_EQ(Options::instance(), nullptr);
    hud.gauge->setNodeMask(0);
    hud.applyShieldOption();
    EXPECT_EQ(hud.gauge->getNodeMask(), 1u) << "without options the gauge is on the screen";

    Options options;
    const struct {
        uint8_t flag;
        unsigned mask;
    } cases[] = {{1, 1u}, {0, 0u}, {2, 1u}, {0, 0u}};
    // Any flag other than zero puts the gauge on the screen, as the 2 shows.
    for (const auto& c : cases) {
        options.shield = c.flag;
        // Sets the opposite of the expected mask, so a call that leaves the mask alone cannot
        // pass.
        hud.gauge->setNodeMask(1u - c.mask);
        hud.applyShieldOption();
        EXPECT_EQ(hud.gauge->getNodeMask(), c.mask) << int(c.flag);
        hud.gauge->setNodeMask(1u - c.mask);
        hud.reset();
        EXPECT_EQ(hud.gauge->getNodeMask(), c.mask) << int(c.flag) << " at a reset";
    }
}

// Layout

TEST(HudLayout, TextsArePlacedInThePixelsOfTheViewportOrOfTheFallbackSize)
{
    WorldFixture fixture(WorldFixture::Data::runFolder);
    // A viewer with no window has no viewport, as the level compiler builds its world.
    osg::ref_ptr<osgViewer::Viewer> bare = new osgViewer::Viewer;
    bare->setSceneData(new osg::Group);
    ASSERT_EQ(bare->getCamera()->getViewport(), nullptr);
    osg::ref_ptr<osgViewer::Viewer> wide = new osgViewer::Viewer;
    // Gives the camera a viewport of this size without opening a window.
    wide->setUpViewerAsEmbeddedInWindow(0, 0, 1024, 576);
    wide->setSceneData(new osg::Group);
    // Both worlds are declared after their viewers and are therefore destroyed before them.
    World wider(wide.get());
    World windowless(bare.get());

    const struct {
        const char* what;
        World* world;
        double w, h;
    } cases[] = {
        {"the fixture's window", fixture.world, 800, 450},
        {"a wider window", &wider, 1024, 576},
        {"no window", &windowless, kFallbackViewportWidth, kFallbackViewportHeight},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Hud& hud = *c.world->hud;
        // One unit is one pixel with the origin at the bottom left, so the positions below are
        // viewport fractions times its size; at 800 by 450 the score label stands at 28, 410.6.
        EXPECT_EQ(hud.camera->getProjectionMatrix(), osg::Matrix::ortho2D(0.0, c.w, 0.0, c.h));
        const auto expectAt = [](const osgText::Text& text, double x, double y) {
            EXPECT_NEAR(text.getPosition().x(), x, 1e-3) << textOf(text);
            EXPECT_NEAR(text.getPosition().y(), y, 1e-3) << textOf(text);
        };
        expectAt(*hud.scoreLabel, 0.035 * c.w, 0.9125 * c.h);
        expectAt(*hud.scoreText, 0.3 * c.w, 0.9125 * c.h);
        expectAt(*hud.highscoreText, 0.3 * c.w, 0.95 * c.h);
        expectAt(*hud.comboLabel, 0.93 * c.w, 0.9 * c.h);
        expectAt(*hud.comboText, 0.93 * c.w, 0.95 * c.h);
        expectAt(*hud.messageText, 0.96 * c.w, 0.75 * c.h);
        // The first line scales with the height but the step is a fixed 20 pixels: at a height of
        // 450 the lines stand at 270, 250, 230 and 210.
        for (int line = 0; line < Hud::kBonusLineCount; ++line)
            expectAt(*hud.bonusLines[static_cast<std::size_t>(line)], 0.96 * c.w, 0.6 * c.h - 20.0 * line);
        // The gauge's text keeps its place in pixels whatever the viewport, as do the bar's
        // vertices it belongs to.
        expectAt(*hud.shieldGauge.gaugeText, 50.0, 50.0);
    }
}

}  // namespace

// Drawing

// The HUD's camera clears its depth and nothing of it lies behind a text: every text is drawn
// in one pass, without the library's second pass that writes its depth.
TEST_F(HudTest, EveryTextIsDrawnInOnePass)
{
    // Counts the texts below the camera and those that write depth. The mask override lets the
    // visitor into nodes whose mask is 0, so hidden texts are checked as well.
    struct Texts : osg::NodeVisitor {
        Texts() : osg::NodeVisitor(TRAVERSE_ALL_CHILDREN) { setNodeMaskOverride(~0u); }
        void apply(osg::Drawable& drawable) override
        {
            if (const auto* text = dynamic_cast<const osgText::Text*>(&drawable)) {
                ++count;
                if (text->getEnableDepthWrites())
                    ++writingDepth;
            }
        }
        int count = 0, writingDepth = 0;
    } texts;
    hud.camera->accept(texts);
    // Six counters, labels and messages, four bonus lines and the gauge's text make 11. The lower
    // bound keeps the next check from passing because nothing was visited.
    EXPECT_GE(texts.count, 11);
    EXPECT_EQ(texts.writingDepth, 0) << "of " << texts.count;
}
