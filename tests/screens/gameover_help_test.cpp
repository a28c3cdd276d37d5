/*
 * Tests the screen that ends a game, with its statistics and saved best score, and the help page.
 * The GameOver tests fill the world's Score and then change to "gameover", in that order, because
 * the lines and the file are made from the counts on entering. The HelpPage tests open the page
 * through a menu and follow the stack of screens back. Both screens ignore keys for their first
 * half second, which the tests pass with chosen frame times instead of real waiting.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/options.h"
#include "screen_fixture.h"
#include "screens/gameover.h"
#include "screens/help.h"
#include "screens/ingame.h"
#include "screens/ingame_menu.h"
#include "screens/outgame_menu.h"
#include "support/temp_folder.h"
#include "world/score.h"
#include "world/world.h"

namespace {

// The ".s" file as the format gives it: four bytes, little-endian.
std::string bestScoreBytes(std::uint32_t score)
{
    // The lowest byte comes first: 804 is 0x324, so the file holds 24 03 00 00 in hexadecimal.
    return std::string{static_cast<char>(score & 0xFF), static_cast<char>((score >> 8) & 0xFF),
                       static_cast<char>((score >> 16) & 0xFF), static_cast<char>((score >> 24) & 0xFF)};
}

class GameOver : public ScreensTest {
protected:
    // The folder has to exist beforehand: tests put files into it, and listing it would throw if
    // it were absent when nothing has been saved.
    GameOver() { std::filesystem::create_directories(bestFile().parent_path()); }

    // The screen entered after a game with these counts.
    void endGame(int32_t points, int32_t timePoints, int32_t distancePoints)
    {
        // The score shown is the sum of the three counts: 500, 83 and 221, used throughout, make
        // 804.
        Score& s = score();
        s.points = points;
        s.timePoints = timePoints;
        s.distancePoints = distancePoints;
        ingame->changeState("gameover");
    }
    Score& score() const { return *ingame->getWorld()->score; }
    Gameover& screen() const { return *dynamic_cast<Gameover*>(ingame->findState("gameover")); }
    std::vector<std::string> lines() const { return textsOf(*screen().getMenu()); }
    std::filesystem::path bestFile() const { return fixture.folder.path() / "user" / "quelon_tolvaran" / ".s"; }
};

TEST_F(GameOver, ShowsTheGamesStatistics)
{
    Score& s = score();
    s.time = 83.4521f;
    s.maxCombo = 12;
    s.kills = 57;
    // 87346 hits of 100000 shots are 87.346 %, expected as 87.34: the figure is cut after two
    // decimals, since rounding would give 87.35.
    s.shots = 100000;
    s.hits = 87346;
    endGame(500, 83, 221);
    EXPECT_EQ(lines(), (std::vector<std::string>{"", "", "score : 804", "time : 83.4521", "precision : 87.34%",
                                                 "biggest combo : 12", "enemies shot down : 57", ""}));
    EXPECT_EQ(screen().getMenu()->getNodeMask(), 1u);
    EXPECT_EQ(screen().getTextGeode()->getNodeMask(), 1u);
    EXPECT_EQ(ingame->getWorld()->sceneGroup->getNodeMask(), 0u);

    // No shots at all count as 100 % and must not divide by zero. More hits than shots, 30 of 20,
    // would be 150 % and are held at 100 %.
    const struct {
        int32_t shots, hits;
        const char* line;
    } precisions[] = {{0, 0, "precision : 100%"}, {20, 5, "precision : 25%"}, {20, 30, "precision : 100%"}};
    for (const auto& c : precisions) {
        s.shots = c.shots;
        s.hits = c.hits;
        // Changing to the state that is already on top enters it again, which builds the lines
        // from the new counts.
        ingame->changeState("gameover");
        EXPECT_EQ(lines()[4], c.line);
    }
}

TEST_F(GameOver, OnlyABetterScoreIsSavedAndItReplacesTheFileWhole)
{
    // In the last case the sum is 2147483951, which as a signed 32-bit number would be
    // -2147483345: it would lose against 2000000000 and never be saved.
    const struct {
        const char* name;
        int32_t best;
        int32_t points;
        bool saved;
        std::uint32_t total;
    } cases[] = {
        {"equal is not better", 804, 500, false, 804},
        {"one more is", 803, 500, true, 804},
        {"beyond 2^31, compared and written unsigned", 2000000000, INT_MAX, true, 2147483647u + 304u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the file of the case before, its existence afterwards depends on this case
        // alone.
        std::filesystem::remove(bestFile());
        score().best = c.best;
        endGame(c.points, 83, 221);
        EXPECT_EQ(lines()[2], "score : " + std::to_string(c.total));
        EXPECT_EQ(std::filesystem::exists(bestFile()), c.saved);
        if (c.saved) {
            EXPECT_EQ(readWholeFile(bestFile()), bestScoreBytes(c.total));
            // The best score is kept in a signed field, so the large total has to be read back as
            // unsigned to compare equal.
            EXPECT_EQ(static_cast<std::uint32_t>(score().best), c.total);
        }
        // Counts the entries of the folder: a temporary file left next to the saved one would make
        // it two.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(bestFile().parent_path()),
                                std::filesystem::directory_iterator{}),
                  c.saved ? 1 : 0)
            << "nothing left beside the file";
    }
}

TEST_F(GameOver, AWriteThatFailsLeavesTheOldFileWhole)
{
    writeWholeFile(bestFile(), bestScoreBytes(700));
    // Where the new file would be written stands a folder.
    std::filesystem::create_directory(bestFile().string() + ".new");
    score().best = 700;
    // 804 beats the stored 700, so a save is attempted and fails on the folder in its way. The old
    // bytes survive because they are not touched until the new file is complete.
    endGame(500, 83, 221);
    EXPECT_EQ(readWholeFile(bestFile()), bestScoreBytes(700));
    EXPECT_EQ(score().best, 804) << "the game's best is raised first";
}

TEST_F(GameOver, WithoutAPerUserFolderNothingIsSavedNorRaised)
{
    // A file where the folder should be: the folder cannot be had.
    std::filesystem::remove_all(fixture.folder.path() / "user");
    writeWholeFile(fixture.folder.path() / "user", "not a folder");
    // An empty path is how the options report that there is no folder; this makes sure the setup
    // above had that effect.
    ASSERT_EQ(Options::saveFolder(), "");
    score().best = 0;
    endGame(500, 83, 221);
    // 804 would beat 0, yet the best stays: with no folder the raise is skipped too, unlike after
    // a write that fails.
    EXPECT_EQ(score().best, 0);
}

TEST_F(GameOver, InputLeadsToTheLeaderboardOnlyFromHalfASecondOn)
{
    endGame(500, 83, 221);
    frame({}, 0.2f);
    frame({}, 0.2f);
    // The key's frame has no length, so it is judged at exactly 0.4 s. The next frame brings the
    // sum to 0.5 s, where a key already counts.
    anyKeyFrame(0.0f);
    EXPECT_EQ(stack(), "gameover") << "0.4 s after entering";
    frame({}, 0.1f);
    // The leaderboard's first frame would talk to the server: the change is what counts here.
    anyKeyFrame(0.0f);
    EXPECT_EQ(stack(), "leaderboard");
    EXPECT_EQ(screen().getTextGeode()->getNodeMask(), 0u);
}

TEST_F(GameOver, TheCursorBlinksTwoHundredMillisecondsOffThenOn)
{
    endGame(500, 83, 221);
    // The times lie close around each change: off at 199 and on at 202, on at 398 and off at 402,
    // off at 600 and on at 603.
    const struct {
        float after;  // milliseconds since entering
        const char* cursor;
    } steps[] = {{1, ""}, {150, ""}, {199, ""}, {202, "_"}, {300, "_"}, {398, "_"}, {402, ""}, {600, ""}, {603, "_"}};
    float now = 0.0f;
    for (const auto& step : steps) {
        // The table holds times since entering in milliseconds, while the call takes the seconds
        // passed since the last one: from 199 to 202 it gets 0.003.
        screen().blinkCursor((step.after - now) / 1000.0f);
        now = step.after;
        EXPECT_EQ(textOf(screen().getCursor()), step.cursor) << step.after << " ms";
    }
}

class HelpPage : public ScreensTest {
protected:
    Help& help() const { return *dynamic_cast<Help*>(ingame->findState("help")); }
    std::string text() const
    {
        return textOf(dynamic_cast<const osgText::Text*>(help().getTextGeode()->getDrawable(0)));
    }
    // Opens the help from the menu of the screen on top, whose fourth item it is.
    void openHelp()
    {
        // The three steps are counted from the first item, so the menu must have that one selected
        // when this is called.
        for (int i = 0; i < 3; ++i)
            frame({MENU_DOWN});
        frame({MENU_CONFIRM});
    }
};

TEST_F(HelpPage, TellsWhatEachStarIsFor)
{
    openHelp();
    ASSERT_EQ(stack(), "outgame_menu help");
    const std::string page = text();
    // Searching backwards from position 0 can match only there, so this tests how the page begins.
    EXPECT_EQ(page.rfind("Welcome to quelon.\n\nHere is the basic information you'll need to play.\n", 0), 0u);
    // The line breaks on both sides make each entry match a whole line, not part of a longer one.
    for (const char* line : {"\nPurple stars for score.\n", "\nBlue stars for laser upgrade.\n",
                             "\nGreen stars for missile stock upgrade.\n", "\nYellow stars to replenish your shield.\n"})
        EXPECT_NE(page.find(line), std::string::npos) << line;
    const std::string end = "joypad!\n\n\nPress a key to go back to the title screen.";
    // A page shorter than this ending would make the subtraction wrap round, and substr would
    // throw instead of comparing.
    EXPECT_EQ(page.substr(page.size() - end.size()), end);
    EXPECT_EQ(help().getTextGeode()->getNodeMask(), 1u);
    EXPECT_EQ(ingame->getWorld()->sceneGroup->getNodeMask(), 0u);
}

TEST_F(HelpPage, AKeyFromHalfASecondOnGoesBackToTheTitleOrThePauseMenu)
{
    auto* title = dynamic_cast<OutgameMenu*>(ingame->findState("outgame_menu"));
    openHelp();
    // 0.45 s is just too early; the 0.05 s further down completes the half second.
    frame({}, 0.45f);
    anyKeyFrame(0.0f);
    EXPECT_EQ(stack(), "outgame_menu help");
    frame({}, 0.05f);
    anyKeyFrame(0.0f);
    EXPECT_EQ(stack(), "outgame_menu");
    EXPECT_EQ(title->getMenu()->getNodeMask(), 1u);
    // The help hid the scene on opening, so closing it has to show the scene again as well as the
    // menu.
    EXPECT_EQ(ingame->getWorld()->sceneGroup->getNodeMask(), 1u);

    // Over the pause menu.
    ASSERT_EQ(title->getMenu()->getSelectedText(), "play");
    frame({MENU_CONFIRM});
    frame({MENU_ESCAPE});
    ASSERT_EQ(stack(), "play ingame_menu");
    openHelp();
    ASSERT_EQ(stack(), "play ingame_menu help");
    frame({}, 0.5f);
    anyKeyFrame(0.0f);
    // The help goes back to whichever screen lies beneath it, here the pause menu with the game
    // still under it.
    EXPECT_EQ(stack(), "play ingame_menu");
    auto* pause = dynamic_cast<IngameMenu*>(ingame->findState("ingame_menu"));
    EXPECT_EQ(pause->getMenu()->getNodeMask(), 1u);
    EXPECT_EQ(help().getTextGeode()->getNodeMask(), 0u);
}

}  // namespace
