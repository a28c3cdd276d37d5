// The screen's fetch and submission against the reference leaderboard server: how it ranks,
// what a full table turns away, which names and digests it keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "board_fixture.h"
#include "leaderboard/protocol.h"
#include "leaderboard_settings.h"
#include "world/score.h"

namespace {

using Rows = std::vector<std::string>;

class ReferenceServerBoard : public DialogueTest {
protected:
    // The game's total score as the screen takes it on entering.
    void scoreOf(int points)
    {
        fixture.world->score->points = points;
        fixture.world->score->timePoints = 0;
        fixture.world->score->distancePoints = 0;
    }

    // Enters the screen for this score and runs the update that fetches.
    void fetchFor(int points)
    {
        scoreOf(points);
        enterScreen();
        frame({}, 0.016f);
    }

    // Entries "N1" to "N<count>" posted by the test, scored top, top - step, ...
    void fill(int count, int top, int step, int first = 1)
    {
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(server.post("N" + std::to_string(first + i), top - i * step), 200);
    }

    bool screenSubmits(const std::string& name, const std::string& score)
    {
        testing::internal::CaptureStdout();
        const bool recorded = board->submit(name, score);
        testing::internal::GetCapturedStdout();
        return recorded;
    }

    static int lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }
};

TEST_F(ReferenceServerBoard, ShowsTheRowsAroundTheScoreAsTheServerRanksThem)
{
    fill(10, 1000, 100);  // N1 1000 ... N10 100
    const struct {
        int score;
        Rows rows;
        int playerRow;
        int rank;
    } cases[] = {
        {550,
         {"3. N3 | 800", "4. N4 | 700", "5. N5 | 600", "6. your score | 550", "7. N6 | 500", "8. N7 | 400",
          "9. N8 | 300"},
         3, 6},
        // An equal score ranks after the entry that has it.
        {500,
         {"4. N4 | 700", "5. N5 | 600", "6. N6 | 500", "7. your score | 500", "8. N7 | 400", "9. N8 | 300",
          "10. N9 | 200"},
         3, 7},
        {5000,
         {"1. your score | 5000", "2. N1 | 1000", "3. N2 | 900", "4. N3 | 800", "5. N4 | 700", "6. N5 | 600",
          "7. N6 | 500"},
         0, 1},
        {0,
         {"5. N5 | 600", "6. N6 | 500", "7. N7 | 400", "8. N8 | 300", "9. N9 | 200", "10. N10 | 100",
          "11. your score | 0"},
         6, 11},
        // One row below: the rows above make up for it.
        {150,
         {"5. N5 | 600", "6. N6 | 500", "7. N7 | 400", "8. N8 | 300", "9. N9 | 200", "10. your score | 150",
          "11. N10 | 100"},
         5, 10},
    };
    // One visit after another: each must repaint the rows and their colours of the one before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        fetchFor(c.score);
        EXPECT_EQ(board->state, LeaderBoard::kAskToPost) << status();
        EXPECT_EQ(shownRows(), c.rows);
        EXPECT_EQ(board->playerRow, c.playerRow);
        EXPECT_EQ(board->rank, c.rank);
        EXPECT_EQ(board->rankString, std::to_string(c.rank));
        EXPECT_EQ(board->serverCount, 10);
        EXPECT_EQ(board->minimumScore, 0) << "a table with room takes any score";
        for (int row = 0; row < static_cast<int>(c.rows.size()); ++row)
            EXPECT_EQ(isRed(row), row == c.playerRow) << "row " << row;
        EXPECT_EQ(status(), "");
    }
}

TEST_F(ReferenceServerBoard, AnEmptyTableShowsThePlayerAloneAtRankOne)
{
    fetchFor(4321);
    EXPECT_EQ(board->state, LeaderBoard::kAskToPost);
    EXPECT_EQ(shownRows(), Rows{"1. your score | 4321"});
    EXPECT_TRUE(isRed(0));
    EXPECT_EQ(board->rank, 1);
    EXPECT_EQ(board->serverCount, 0);
    EXPECT_EQ(board->minimumScore, 0);
    EXPECT_EQ(question(), "Do you want to post your score?");
}

TEST_F(ReferenceServerBoard, AFullTableTurnsAwayOnlyAScoreThatCannotEnterIt)
{
    fill(99, 1000, 10);  // N1 1000 ... N99 20
    fetchFor(5);
    EXPECT_EQ(board->rank, 100);
    EXPECT_EQ(board->serverCount, 99);
    EXPECT_EQ(board->state, LeaderBoard::kAskToPost) << "99 entries: any score enters";
    EXPECT_EQ(board->minimumScore, 0);

    fill(1, 10, 0, 100);  // N100 10: the table is full
    // The score the message names does enter: one more than the lowest.
    fetchFor(11);
    EXPECT_EQ(board->rank, 100);
    EXPECT_EQ(board->serverCount, 100);
    EXPECT_EQ(board->minimumScore, 11);
    EXPECT_EQ(board->state, LeaderBoard::kAskToPost) << "rank 100 enters a full table";

    const std::string tooLow =
        "Reach the score 11 to enter the leaderboard.\n\nPress any key to go the title screen...";
    // Equal to the lowest is not enough: the new score would rank behind it.
    for (int score : {10, 5}) {
        SCOPED_TRACE(score);
        fetchFor(score);
        EXPECT_EQ(board->rank, 101);
        EXPECT_EQ(board->minimumScore, 11);
        ASSERT_EQ(board->state, LeaderBoard::kTooLow);
        EXPECT_EQ(message(), tooLow);
        EXPECT_EQ(board->messageText->getPosition(), board->messageLowPosition);
        EXPECT_TRUE(shown(board->messageGeode.get()));
        EXPECT_FALSE(shown(board->questionGeode.get()));
        EXPECT_FALSE(shown(board->answerMenu.get()));
        EXPECT_EQ(shownRows(), (Rows{"95. N95 | 60", "96. N96 | 50", "97. N97 | 40", "98. N98 | 30", "99. N99 | 20",
                                     "100. N100 | 10", "101. your score | " + std::to_string(score)}));
        EXPECT_TRUE(isRed(6));
    }

    // Any key leaves, but only half a second after the message showed.
    press(SDLK_LSHIFT, 0, 0.49f);
    EXPECT_EQ(current(), "leaderboard");
    frame({}, 0.02f);
    EXPECT_EQ(current(), "leaderboard") << "the early key was not kept";
    press(SDLK_LSHIFT);
    EXPECT_EQ(current(), "outgame_menu");
    EXPECT_EQ(lines(server.listing()), 100) << "nothing was posted";
}

TEST_F(ReferenceServerBoard, NamesAreRecordedAsTypedSpacesAndTheEmptyNameIncluded)
{
    scoreOf(700);
    const std::string names[] = {"ACE PILOT", "", " lead", "trail ", "two  spaces", "ABCDEFGHIJ0123456789"};
    for (const std::string& name : names) {
        SCOPED_TRACE("\"" + name + "\"");
        enterNameEntry();
        waitOutNameEntry();
        for (int i = 0; i < 20; ++i)
            press(SDLK_BACKSPACE);
        type(name);
        ASSERT_EQ(nameShown(), name);
        press(SDLK_RETURN);
        ASSERT_EQ(board->state, LeaderBoard::kRecorded);
        EXPECT_EQ(rankText(board->playerRow), board->rankString + ". " + name);
    }
    // Equal scores rank in the order they came.
    std::string expected;
    for (std::size_t i = 0; i < std::size(names); ++i)
        expected += std::to_string(i + 1) + ". " + names[i] + " 700\n";
    EXPECT_EQ(server.listing(), expected);

    // The fetch brings the names back as they were typed.
    fetchFor(800);
    EXPECT_EQ(shownRows(), (Rows{"1. your score | 800", "2. ACE PILOT | 700", "3.  | 700", "4.  lead | 700",
                                 "5. trail  | 700", "6. two  spaces | 700", "7. ABCDEFGHIJ0123456789 | 700"}));
}

TEST_F(ReferenceServerBoard, TheServerTakesTheScreensDigestAndRefusesAnyOther)
{
    using namespace leaderboard::settings;
    const auto digestOf = [](const std::string& name, const std::string& score) {
        return leaderboard::digest(name, score, kSalt, kDigestMultiplier, kDigestAddend);
    };
    ASSERT_TRUE(screenSubmits("ACE PILOT", "5000"));
    EXPECT_EQ(server.listing(), "1. ACE PILOT 5000\n");

    const struct {
        const char* what;
        std::string digest;
    } forged[] = {
        {"another score", digestOf("ACE PILOT", "5001")},
        {"another name", digestOf("ACE PILOD", "5000")},
        {"the name in other case", digestOf("ace pilot", "5000")},
        {"the name without its space", digestOf("ACEPILOT", "5000")},
        {"the screen's digest of another submission", board->digest("ACE PILOT", "4999")},
    };
    for (const auto& f : forged)
        EXPECT_EQ(server.post(f.digest, "ACE PILOT", 6000), 403) << f.what;
    EXPECT_EQ(server.listing(), "1. ACE PILOT 5000\n") << "no refused post was kept";
    // The test's own post with the right digest goes in: the refusals were the digest's.
    EXPECT_EQ(server.post(digestOf("ACE PILOT", "6000"), "ACE PILOT", 6000), 200);
    EXPECT_EQ(server.listing(), "1. ACE PILOT 6000\n2. ACE PILOT 5000\n");
}

TEST_F(ReferenceServerBoard, ASecondIdenticalPostSucceedsAndIsStoredOnce)
{
    EXPECT_TRUE(screenSubmits("ACE 7", "1234"));
    EXPECT_TRUE(screenSubmits("ACE 7", "1234"));
    EXPECT_EQ(server.listing(), "1. ACE 7 1234\n");

    // The same again through the dialogue, on a second visit with the name remembered.
    scoreOf(1234);
    enterNameEntry();
    waitOutNameEntry();
    type("ACE 7");
    press(SDLK_RETURN);
    ASSERT_EQ(board->state, LeaderBoard::kRecorded);
    frame({}, 0.5f);
    press(SDLK_RETURN);
    ASSERT_EQ(current(), "outgame_menu");
    enterNameEntry();
    EXPECT_EQ(nameShown(), "ACE 7");
    waitOutNameEntry();
    press(SDLK_RETURN);
    EXPECT_EQ(board->state, LeaderBoard::kRecorded);
    EXPECT_EQ(server.listing(), "1. ACE 7 1234\n");
}

}  // namespace
