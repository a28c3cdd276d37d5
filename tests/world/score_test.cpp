/*
 * Checks how a Score turns kills, shots, distance and time into points, and how it reads the best
 * score back from disk. Kills build a combo that stays open for 2.5 seconds after the latest one
 * and pays when that window closes, so most tests alternate addKills with play. Praise and bonus
 * lines are read from the world's Hud, where an alpha of 0 means that nothing is shown. The file
 * tests point XDG_DATA_HOME at a temporary folder and build a new Score, because the best score is
 * read during construction.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/options.h"
#include "hero/hud/hud.h"
#include "support/scoped_environment.h"
#include "world/score.h"
#include "world_fixture.h"

namespace {

class ScoreTest : public testing::Test {
protected:
    // Lets the given seconds pass in frames of a quarter second.
    void play(float seconds)
    {
        // A quarter second is exact in binary, so play(2.25f) makes nine frames and play(2.5f)
        // ten. A length that is not a multiple of it is rounded up to a whole frame.
        for (float t = 0.0f; t < seconds; t += 0.25f)
            score.update(0.25f);
    }

    // Must stay declared before score, whose initialiser takes the world from it.
    WorldFixture fixture;
    Score score{fixture.world};
};

// The window is still open after 2.25 seconds and closes at 2.5. The kill stays counted although
// its combo pays nothing.
TEST_F(ScoreTest, ASingleKillPaysNothingWhenItsWindowCloses)
{
    score.addKills(1);
    play(2.25f);
    EXPECT_EQ(score.combo, 1);
    play(0.25f);
    EXPECT_EQ(score.combo, 0);
    EXPECT_EQ(score.comboWindow, 0.0f);
    EXPECT_EQ(score.points, 0);
    EXPECT_EQ(score.kills, 1);
}

// The kills come 2.25 seconds apart, so the combo reaches ten only because each kill opens the
// window anew. It then pays 10 * 10000.
TEST_F(ScoreTest, TenKillsInARowPayTheirBonusOnceTheWindowCloses)
{
    for (int kill = 1; kill <= 10; ++kill) {
        score.addKills(1);
        EXPECT_EQ(Score::praiseMessage(score.combo), kill == 10 ? 1 : 0) << kill;
        play(2.25f);
    }
    EXPECT_EQ(score.points, 0) << "the bonus waits for the window to close";
    play(0.25f);
    EXPECT_EQ(score.points, 100000);
    EXPECT_EQ(score.combo, 0);
    play(5.0f);
    EXPECT_EQ(score.points, 100000) << "paid once";
}

TEST_F(ScoreTest, AKillAfterTheWindowStartsANewCombo)
{
    score.addKills(3);
    play(2.5f);
    EXPECT_EQ(score.points, 30000);
    score.addKills(2);
    EXPECT_EQ(score.combo, 2);
    play(2.5f);
    EXPECT_EQ(score.points, 50000);
    // The second combo reached only 2, so the longest stays 3, while kills adds up both combos to
    // 5.
    EXPECT_EQ(score.maxCombo, 3);
    EXPECT_EQ(score.kills, 5);
}

TEST_F(ScoreTest, TheTenthKillOfAComboPraisesOnTheHud)
{
    Hud& hud = *fixture.world->hud;
    hud.reset();
    for (int kill = 1; kill <= 9; ++kill) {
        score.addKills(1);
        ASSERT_EQ(hud.messageText->getColor().a(), 0.0f) << kill;
    }
    score.addKills(1);
    EXPECT_EQ(hud.messageText->getText().createUTF8EncodedString(), "nice!");
    EXPECT_EQ(hud.messageText->getColor().a(), 1.0f);
}

// The combo is tested after each addKills, not at every number in between: {9, 2} goes from 9 to
// 11 and earns nothing, while {69, 1} lands on 70.
TEST_F(ScoreTest, ACombosPraiseNeedsItsMilestoneExactly)
{
    Hud& hud = *fixture.world->hud;
    const struct {
        std::vector<int> kills;
        const char* praise;  // null: nothing shown
    } cases[] = {
        {{9, 2}, nullptr},          // jumps over 10
        {{5, 5}, "nice!"},
        {{24, 3}, nullptr},
        {{25}, "really good!"},
        {{49, 2}, nullptr},
        {{50}, "impressive!"},
        {{69, 1}, "awesome!"},
        {{99, 1}, "eagle eye!"},
        {{150, 49, 2}, nullptr},
        {{199, 1}, "destroyer of worlds!"},
    };
    for (const auto& c : cases) {
        // Both need the reset: the score would carry its combo into the next case, and the Hud its
        // visible message.
        score.reset();
        hud.reset();
        for (int n : c.kills)
            score.addKills(n);
        if (c.praise) {
            EXPECT_EQ(hud.messageText->getText().createUTF8EncodedString(), c.praise);
            EXPECT_EQ(hud.messageText->getColor().a(), 1.0f) << c.praise;
        } else {
            EXPECT_EQ(hud.messageText->getColor().a(), 0.0f) << "combo " << score.combo;
        }
    }
}

TEST_F(ScoreTest, AnEndingComboOfTwoOrMoreWritesItsBonusOnTheHud)
{
    Hud& hud = *fixture.world->hud;
    const struct {
        int kills;
        int32_t points;
        const char* line;  // null: no line
    } cases[] = {
        {1, 0, nullptr},
        {2, 20000, "hits +20000"},
        {3, 30000, "hits +30000"},
    };
    for (const auto& c : cases) {
        score.reset();
        hud.reset();
        score.addKills(c.kills);
        play(2.25f);
        EXPECT_EQ(hud.bonusLines[0]->getColor().a(), 0.0f) << "paid when the window closes";
        play(0.25f);
        EXPECT_EQ(score.points, c.points) << c.kills;
        if (c.line) {
            EXPECT_EQ(hud.bonusLines[0]->getText().createUTF8EncodedString(), c.line);
            EXPECT_EQ(hud.bonusLines[0]->getColor().a(), 1.0f) << c.line;
        } else {
            EXPECT_EQ(hud.bonusLines[0]->getColor().a(), 0.0f) << "a single kill pays nothing";
        }
        // One ended combo may take just one line, so the second must stay hidden in every case.
        EXPECT_EQ(hud.bonusLines[1]->getColor().a(), 0.0f) << c.kills;
    }
}

// Messages are numbered from 1 in the order of the milestones, and 0 means no praise. Values
// beside a milestone, such as 9, 11, 199 and 201, must give 0.
TEST(ScorePraise, OnlyExactMilestonesEarnAMessage)
{
    const int milestones[] = {10, 25, 50, 70, 100, 200};
    for (int message = 1; message <= 6; ++message)
        EXPECT_EQ(Score::praiseMessage(milestones[message - 1]), message);
    for (int combo : {0, 1, 9, 11, 26, 199, 201, 1000})
        EXPECT_EQ(Score::praiseMessage(combo), 0) << combo;
}

TEST_F(ScoreTest, MoreThanFifteenKillsSpeedTheGameUpOnce)
{
    const float start = fixture.world->targetSpeed;
    // One speed-up multiplies the target speed by 1.043 and holds it to 4.
    const float once = std::min(start * 1.043f, 4.0f);
    struct Case {
        const char* what;
        int calls;
        int killsPerCall;
        float expected;
    };
    // The sixteenth kill triggers it, whether the kills come singly or together. The seventeenth
    // must leave the speed at the same value, not multiply it again.
    const Case cases[] = {
        {"fifteen single kills", 15, 1, start},
        {"the sixteenth single kill", 16, 1, once},
        {"sixteen at once", 1, 16, once},
        {"seventeen single kills", 17, 1, once},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // addKills changes the world's speed, so it is put back before each case; otherwise the
        // speed-ups would pile up.
        fixture.world->targetSpeed = start;
        score.reset();
        for (int call = 0; call < c.calls; ++call)
            score.addKills(c.killsPerCall);
        EXPECT_FLOAT_EQ(fixture.world->targetSpeed, c.expected);
    }
}

TEST_F(ScoreTest, ResetKeepsTheBestScoreOnly)
{
    score.best = 777;
    score.addKills(4);
    score.points = 5;
    score.shots = 3;
    score.hits = 2;
    // Lets time pass so that the clock and the open combo window have something to lose in the
    // reset.
    play(1.0f);
    score.reset();
    EXPECT_EQ(score.best, 777);
    EXPECT_EQ(score.points + score.shots + score.hits + score.kills + score.combo +
                  score.maxCombo + score.speedUpKills + score.timePoints + score.distancePoints,
              0);
    EXPECT_EQ(score.time, 0.0f);
    EXPECT_EQ(score.comboWindow, 0.0f);
}

TEST_F(ScoreTest, PrecisionIsHitsPerShotHeldToOne)
{
    struct Case {
        int hits, shots;
        float expected;
    };
    // No shots count as full precision, which avoids dividing by zero. 30 hits from 20 shots would
    // be 1.5 and are held to 1, and 5 from 20 give 0.25.
    for (const Case& c : {Case{0, 0, 1.0f}, Case{30, 20, 1.0f}, Case{5, 20, 0.25f}}) {
        score.hits = c.hits;
        score.shots = c.shots;
        EXPECT_FLOAT_EQ(score.getPrecision(), c.expected) << c.hits << "/" << c.shots;
    }
}

TEST_F(ScoreTest, DistanceAndTimeBecomePoints)
{
    // Ten units make a point and the fraction is dropped: 1234.9 gives 123 in either direction
    // along z.
    for (double z : {-1234.9, 1234.9}) {
        fixture.world->holder->setPosition(osg::Vec3d(3.0, 4.0, z));
        score.update(0.0f);
        EXPECT_EQ(score.distancePoints, 123) << z;
    }
    // Ten points a second, rounded down: 25.5 becomes 25. The earlier updates of zero seconds
    // added no time.
    score.update(2.55f);
    EXPECT_EQ(score.timePoints, 25);
}

// The best score as the game-over screen leaves it: four little-endian bytes in ".s".
class BestScoreFile : public testing::Test {
protected:
    std::filesystem::path scoreFile() const { return dataHome.path() / "quelon_tolvaran" / ".s"; }
    void write(const std::string& bytes) const
    {
        std::filesystem::create_directories(scoreFile().parent_path());
        writeWholeFile(scoreFile(), bytes);
    }
    int32_t readBest()
    {
        // Must be in place before the Score is built, since its constructor looks for the file.
        const ScopedEnvironment environment("XDG_DATA_HOME", dataHome.path().string());
        return Score(fixture.world).best;
    }

    WorldFixture fixture;
    TempFolder dataHome;
};

TEST_F(BestScoreFile, FourBytesAreTheBestScore)
{
    // Lowest byte first, these make 0x0001E240, which is 123456. The second set is 0x7FFFFFFF, the
    // largest value an int32_t holds.
    write(std::string{'\x40', '\xE2', '\x01', '\x00'});
    EXPECT_EQ(readBest(), 123456);
    write(std::string{'\xFF', '\xFF', '\xFF', '\x7F'});
    EXPECT_EQ(readBest(), 2147483647);
}

// Covers no file at all, a file of two bytes and an empty one. A partial number must not be taken
// for a score.
TEST_F(BestScoreFile, MissingOrShortFileGivesZero)
{
    EXPECT_EQ(readBest(), 0);
    write(std::string{'\x40', '\xE2'});
    EXPECT_EQ(readBest(), 0);
    write("");
    EXPECT_EQ(readBest(), 0);
}

TEST_F(BestScoreFile, NoPerUserFolderGivesZero)
{
    // A plain file stands where the data folder should be, so no folder can be made beneath it.
    // The check on saveFolder confirms this before the Score is built.
    const std::filesystem::path plainFile = dataHome.path() / "plain";
    writeWholeFile(plainFile, "a file where the data folder should be");
    const ScopedEnvironment environment("XDG_DATA_HOME", plainFile.string());
    ASSERT_EQ(Options::saveFolder(), "");
    EXPECT_EQ(Score(fixture.world).best, 0);
}

}  // namespace
