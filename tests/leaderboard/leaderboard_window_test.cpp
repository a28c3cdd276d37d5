/*
 * Plays the game in an X window and follows a lost game through the leaderboard screens. A level
 * full of mines ends the game; from there the tests know a screen by its colours, press keys until
 * a colour comes or goes, and save screenshots on the way. Depending on the test the game meets
 * the server program, no server at all, or one whose reply never ends. The port comes from the
 * settings, so a test is skipped when something already listens there, and two of these tests
 * cannot run side by side on one machine.
 */
#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "../world/level_fixture.h"
#include "board_fixture.h"
#include "leaderboard_settings.h"
#include "support/child_process.h"
#include "support/screen_colours.h"
#include "support/ship_window.h"
#include "support/temp_folder.h"

namespace {

using Clock = std::chrono::steady_clock;

// The screens after a game draw on the pause colour; the leaderboard's own red marks the
// player's row and the status line; the menus' grey marks an answer not selected.
const osg::Vec3f kPauseBlue(85, 170, 255);
const osg::Vec3f kRed(242, 123, 103);
const osg::Vec3f kAnswerGrey(125, 140, 132);
const osg::Vec3f kLight(242, 237, 220);

// A stage-1 level with walls of mines across the whole track: three walls end any game.
std::string deadlyLevel()
{
    constexpr int kWalls = 5;
    // The mines are built apart because their number has to be written ahead of them. Eleven
    // columns by seven rows make 77 a wall and 385 in five walls; the count starts at one, so it
    // ends at 386.
    LevelBytes mines;
    int count = 1;
    for (int wall = 0; wall < kWalls; ++wall)
        for (int x = -30; x <= 30; x += 6)
            for (int y = -18; y <= 18; y += 6) {
                mines.name("Mine").int32(0).int32(0).int32(100).int32(1);
                // The walls stand 400 apart, at z -300, -700 and so on to -1900.
                mines.fixedPose({static_cast<float>(x), static_cast<float>(y), -300.0f - 400.0f * wall}, {1, 1, 1});
                ++count;
            }
    LevelBytes level;
    level.int32(count).rail(40, 4000);
    return level.str() + mines.str() + LevelBytes().trailer(0.49f, 0.44f, 0.52f, 1.0f).str();
}

GameRun::Setup deadlySetup()
{
    GameRun::Setup setup;
    const std::string level = deadlyLevel();
    // The three files are the same, so the walls are met whichever of them the game loads.
    setup.levelFiles = {{"1_1.bin", level}, {"1_2.bin", level}, {"1_3.bin", level}};
    return setup;
}

// Makes a real connection on the loopback address and closes it at once. A running server sees
// each probe as a connection that asks for nothing.
bool somethingListens(int port)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(socket);
    return connected;
}

size_t keep(char* data, size_t size, size_t count, void* text)
{
    // libcurl hands the body over in pieces without a terminator, so each is appended by its
    // length. Returning a number other than the bytes received would make libcurl abort the
    // transfer.
    static_cast<std::string*>(text)->append(data, size * count);
    return size * count;
}

// The server's whole table, as its own page lists it.
std::string serverTable()
{
    std::string body;
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, leaderboard::settings::kBaseUrl);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 5L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, keep);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    // When the transfer fails the body holds what had arrived, perhaps nothing; the caller's loop
    // asks again until its deadline.
    curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    return body;
}

// GoogleTest builds a new object for each test, so each has its own game on the deadly level and
// no score or screen carries over.
class LeaderboardFlight : public ShipWindow, public testing::Test {
protected:
    LeaderboardFlight() : ShipWindow(deadlySetup()) {}

    // Polls the window until the condition holds; the last look is kept under the name.
    bool waitFor(const std::function<bool(const osg::Image&)>& condition, double seconds, const std::string& name)
    {
        const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < deadline) {
            Shot shot = session.x.capture(session.window);
            // A capture may come back empty, which counts as not yet. Otherwise a condition that
            // waits for a colour to vanish could be met by a missing picture.
            if (shot && condition(*shot)) {
                session.x.saveScreenshot(session.window, name);
                return true;
            }
            pause(0.1);
        }
        session.x.saveScreenshot(session.window, name);
        return false;
    }
    static bool onPauseColour(const osg::Image& image)
    {
        // More than a third of the window is enough, since text covers part of the blue: at 800 by
        // 600 that is over 160000 pixels.
        return pixelsNear(image, kPauseBlue, 6) > image.s() * image.t() / 3;
    }
    // Red shows both on the player's row and on the status line of a failure, so this alone does
    // not tell a table from a lost connection.
    static bool redShows(const osg::Image& image) { return pixelsNear(image, kRed, 10) > 40; }
    static bool answersShow(const osg::Image& image) { return pixelsNear(image, kAnswerGrey, 8) > 30; }

    // Presses the key until the condition holds, looking a while after each press.
    bool pressUntil(KeySym key, const std::function<bool(const osg::Image&)>& condition, double seconds,
                    const std::string& name)
    {
        const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < deadline) {
            session.x.pressKey(session.window, key);
            // Each press gets 1.5 seconds to show its effect before the next, so the last wait can
            // run past the given time by about that much.
            if (waitFor(condition, 1.5, name))
                return true;
        }
        return false;
    }

    // The right end of the name and its cursor, the cursor's blink included.
    int nameEnd()
    {
        int end = 0;
        // The largest x of five looks wins, so a look that finds the cursor dark cannot shorten
        // the name.
        for (int look = 0; look < 5; ++look) {
            Shot shot = session.x.capture(session.window);
            if (!shot)
                continue;
            const int h = shot->t();
            const int w = shot->s();
            // The search covers a band 30 rows high, from 90 pixels left of the middle to the
            // right edge. Without a light pixel there the result is 0.
            for (int y = h - 380; y < h - 350; ++y)
                for (int x = w / 2 - 90; x < w; ++x) {
                    const unsigned char* p = shot->data(x, y);
                    // The three numbers are those of kLight, with less than 30 of difference
                    // allowed in each channel.
                    if (std::abs(p[0] - 242) < 30 && std::abs(p[1] - 237) < 30 && std::abs(p[2] - 220) < 30)
                        end = std::max(end, x);
                }
            pause(0.1);
        }
        return end;
    }

    // Types one capital, again until the name has grown by it: the entry takes keys only a
    // while after it shows.
    bool typeCapital(KeySym key)
    {
        // Measured once, before the first press, so a letter that shows late still counts on the
        // next try. The looks alone make ten tries last about five seconds.
        const int before = nameEnd();
        for (int tries = 0; tries < 10; ++tries) {
            pressShifted(key);
            if (nameEnd() > before)
                return true;
        }
        return false;
    }
    // The shift goes down and up around the letter as quickly as a typist's, often within
    // one frame of the game.
    void pressShifted(KeySym key)
    {
        session.x.keyDown(session.window, XK_Shift_L);
        session.x.pressKey(session.window, key);
        session.x.keyUp(XK_Shift_L);
    }

    // Flies into the mines until the game-over screen shows.
    void loseAGame(const std::string& screenshot)
    {
        // ASSERT works only in a function that returns nothing, so this helper reports through the
        // test's failures and not through a result.
        ASSERT_NE(session.window, 0u) << session.game.errors();
        ASSERT_TRUE(startGame()) << "the ship never showed";
        ASSERT_TRUE(waitFor(onPauseColour, 120, screenshot)) << "the game was never over";
    }
};

TEST_F(LeaderboardFlight, ALostGameIsPostedUnderATypedNameAndEndsOnTheTitle)
{
    const int port = leaderboard::settings::kPort;
    // The test posts a score, and a server that was there before would take it into its own table.
    if (somethingListens(port))
        GTEST_SKIP() << "a server already listens on port " << port;
    // Declared before the server and so destroyed after it: the folder with the database outlives
    // the process that uses it.
    TempFolder tables;
    ChildProcess::Launch launch;
    launch.program = QUELON_LEADERBOARD_SERVER;
    launch.folder = tables.path().string();
    launch.stderrPath = tables.file("server.err");
    launch.arguments = {"--port", std::to_string(port), "--db", tables.file("table.sqlite")};
    ChildProcess server(launch);
    // The server needs a while to open its port, and the game must not ask before that.
    for (const auto deadline = Clock::now() + std::chrono::seconds(30); !somethingListens(port) && Clock::now() < deadline;)
        pause(0.1);
    ASSERT_TRUE(somethingListens(port)) << readWholeFile(tables.file("server.err"));

    loseAGame("leaderboard_1_game_over");
    ASSERT_TRUE(pressUntil(XK_Return, redShows, 30, "leaderboard_2_table")) << "no table with the player's row";
    ASSERT_TRUE(waitFor(answersShow, 10, "leaderboard_2_table")) << "no question to post";
    // The grey of the unselected answer goes when the question closes, so its absence stands for
    // the name entry.
    ASSERT_TRUE(pressUntil(
        XK_Return, [](const osg::Image& image) { return !answersShow(image); }, 20, "leaderboard_3_name_entry"));

    // Only the first letter is tried repeatedly. Once it shows, the entry takes keys, and the
    // others are pressed once so that none is doubled.
    ASSERT_TRUE(typeCapital(XK_a)) << "the name entry never took a key";
    pressShifted(XK_c);
    pressShifted(XK_e);
    session.x.pressKey(session.window, XK_space);
    session.x.pressKey(session.window, XK_7);
    session.x.saveScreenshot(session.window, "leaderboard_3_name_entry");
    session.x.pressKey(session.window, XK_Return);
    std::string table;
    // The proof is the server's own table. The text sought has a dot and a space before the name
    // and a space after it, so "ACE 77" would not match.
    for (const auto deadline = Clock::now() + std::chrono::seconds(20);
         table.find(". ACE 7 ") == std::string::npos && Clock::now() < deadline;) {
        pause(0.2);
        table = serverTable();
    }
    EXPECT_NE(table.find(". ACE 7 "), std::string::npos) << table;
    session.x.saveScreenshot(session.window, "leaderboard_4_recorded");

    EXPECT_TRUE(pressUntil(
        XK_Shift_L, [](const osg::Image& image) { return !onPauseColour(image); }, 20, "leaderboard_5_title"))
        << "never back on the title";
    EXPECT_TRUE(closeCleanly()) << session.game.errors();
}

TEST_F(LeaderboardFlight, WithoutAServerItSaysSoAndLetsThePlayerGoBack)
{
    const int port = leaderboard::settings::kPort;
    if (somethingListens(port))
        GTEST_SKIP() << "a server listens on port " << port;
    loseAGame("leaderboard_6_game_over");
    session.x.pressKey(session.window, XK_Return);
    // The clock starts at the first Return. The wait below lasts up to 30 seconds, well past the
    // 12 allowed, so a slow failure is told apart from one that never shows.
    const auto asked = Clock::now();
    ASSERT_TRUE(pressUntil(XK_Return, redShows, 30, "leaderboard_7_no_server")) << "no status line";
    EXPECT_LT(Clock::now() - asked, std::chrono::seconds(12)) << "the failure took too long to show";
    ASSERT_TRUE(waitFor(answersShow, 10, "leaderboard_7_no_server")) << "no question to try again";
    EXPECT_TRUE(pressUntil(
        XK_Escape, [](const osg::Image& image) { return !onPauseColour(image); }, 20, "leaderboard_8_title"))
        << "never back on the title";
    EXPECT_TRUE(closeCleanly()) << session.game.errors();
}

TEST_F(LeaderboardFlight, AnEndlessReplyIsGivenUpWithinTheTimeOutAsNoConnection)
{
    const int port = leaderboard::settings::kPort;
    if (somethingListens(port))
        GTEST_SKIP() << "a server listens on port " << port;
    // front() refers into a temporary list that is gone after this statement, so the reply has to
    // be a copy.
    const EndlessReply reply = endlessReplies().front();
    // Here the local server is given the port from the settings, because that is where the game
    // asks.
    PlainServer endless(reply.head, 0.0, reply.block, port);
    loseAGame("leaderboard_9_game_over");
    session.x.pressKey(session.window, XK_Return);
    const auto asked = Clock::now();
    ASSERT_TRUE(pressUntil(XK_Return, redShows, 30, "leaderboard_10_endless_reply")) << "no status line";
    EXPECT_LT(Clock::now() - asked, std::chrono::seconds(12)) << "the failure took too long to show";
    ASSERT_TRUE(waitFor(answersShow, 10, "leaderboard_10_endless_reply")) << "no question to try again";
    // Without a request received, the status line could just as well come from a connection that
    // was never made.
    EXPECT_FALSE(endless.paths().empty()) << "the game never asked";
    const std::filesystem::path body = session.game.userData().path() / "quelon_tolvaran" / "body.out";
    EXPECT_LE(std::filesystem::file_size(body), kMaxReplyBytes);
    EXPECT_TRUE(pressUntil(
        XK_Escape, [](const osg::Image& image) { return !onPauseColour(image); }, 20, "leaderboard_11_title"))
        << "never back on the title";
    EXPECT_TRUE(closeCleanly()) << session.game.errors();
}

TEST_F(LeaderboardFlight, SigtermEndsItCleanlyWhileTheLeaderboardShows)
{
    const int port = leaderboard::settings::kPort;
    if (somethingListens(port))
        GTEST_SKIP() << "a server listens on port " << port;
    loseAGame("leaderboard_12_game_over");
    ASSERT_TRUE(pressUntil(XK_Return, redShows, 30, "leaderboard_13_signalled")) << "no status line";

    // No server runs, so the red seen above is the status line. Left to its default, SIGTERM kills
    // a process without an exit status of its own; the zero expected within five seconds asks for
    // an orderly end.
    kill(session.game.process().pid(), SIGTERM);
    EXPECT_EQ(session.game.process().waitForExit(5), 0);
    EXPECT_EQ(session.game.errors(), "");
}

}  // namespace
