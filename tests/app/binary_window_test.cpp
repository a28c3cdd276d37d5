#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <sched.h>
#include <signal.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/game_window.h"
#include "support/scoped_environment.h"
#include "support/screen_colours.h"
#include "support/temp_folder.h"
#include "support/test_time.h"

namespace {

void pause(double seconds)
{
    std::this_thread::sleep_for(testSeconds(seconds));
}

bool waitUntilShows(XDisplay& x, Window window, const std::function<bool(const osg::Image&)>& shows,
                    double seconds)
{
    for (const auto deadline = deadlineAfter(seconds); std::chrono::steady_clock::now() < deadline; pause(0.1)) {
        osg::ref_ptr<osg::Image> shot = x.capture(window);
        if (shot && shows(*shot))
            return true;
    }
    return false;
}

bool showsAnotherScreen(const osg::Image& image)
{
    return !showsTitle(image);
}

// Menus read one key per frame: the game gets a few frames between presses. A shift, which no
// screen reads, goes first: a key that arrives with the window's focus counts as held, not as
// pressed.
void pressKeys(XDisplay& x, Window window, const std::vector<KeySym>& keys)
{
    std::vector<KeySym> all{XK_Shift_L};
    all.insert(all.end(), keys.begin(), keys.end());
    for (KeySym key : all) {
        x.pressKey(window, key);
        pause(0.3);
    }
}

// An X server of the test's own, which the test can take away from under the game.
class OwnDisplay {
public:
    OwnDisplay()
        : server_({QUELON_XVFB, folder_.path().string(), {}, folder_.file("number"), folder_.file("errors"),
                   {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}})
    {
        // The server writes its display number once it takes connections.
        for (const auto deadline = deadlineAfter(30); std::chrono::steady_clock::now() < deadline; pause(0.05)) {
            const std::string number = readWholeFile(folder_.file("number"));
            if (!number.empty() && number.back() == '\n') {
                name_ = ":" + number.substr(0, number.size() - 1);
                break;
            }
        }
    }

    const std::string& name() const { return name_; }
    bool stop()
    {
        kill(server_.pid(), SIGTERM);
        return server_.waitForExit(30).has_value();
    }

private:
    TempFolder folder_;
    ChildProcess server_;
    std::string name_;
};

}  // namespace

TEST(QuelonBinary, OpensItsWindowAndEndsCleanlyWhenClosed)
{
    GameWindow session;
    ASSERT_TRUE(session.x.isOpen()) << "no X display";
    ASSERT_NE(session.window, 0u) << session.game.errors();
    ASSERT_TRUE(session.x.waitUntilDrawn(session.window, 120));
    session.x.saveScreenshot(session.window, "startup");

    session.x.requestClose(session.window);
    EXPECT_EQ(session.game.process().waitForExit(30), 0);
    EXPECT_EQ(session.game.errors(), "");
}

TEST(QuelonBinary, ReportsSdlThatCannotStart)
{
    GameRun game({{{"DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", "x11"}}, {}, {}, {}});
    EXPECT_EQ(game.process().waitForExit(30), 1);
    const std::string errors = game.errors();
    const std::string prefix = "Unable to init SDL: ";
    // Searching backwards from position 0 can match only at the start, so this is a starts-with
    // test.
    EXPECT_EQ(errors.rfind(prefix, 0), 0u) << errors;
    // One character more, such as a line end, is not enough.
    EXPECT_GT(errors.size(), prefix.size() + 1) << "SDL's own text is missing";
}

TEST(QuelonBinary, EndsAtOnceWithAnErrorWhenItsDisplayGoesAway)
{
    const struct {
        const char* screen;
        std::vector<KeySym> keys;
        bool (*shows)(const osg::Image&);
    } cases[] = {{"title", {}, showsTitle}, {"play", {XK_Return}, showsAnotherScreen}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        OwnDisplay display;
        ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
        ScopedEnvironment onIt("DISPLAY", display.name());
        GameRun game;
        {
            // The test's own connection goes first: Xlib would end the test with it.
            XDisplay x;
            ASSERT_TRUE(x.isOpen());
            const Window window = x.waitForWindow("Quelon", 60);
            ASSERT_NE(window, 0u) << game.errors();
            ASSERT_TRUE(waitUntilShows(x, window, showsTitle, 120)) << "the title never showed";
            pressKeys(x, window, c.keys);
            ASSERT_TRUE(waitUntilShows(x, window, c.shows, 30));
            x.saveScreenshot(window, std::string("display_lost_on_") + c.screen);
        }
        ASSERT_TRUE(display.stop());

        EXPECT_EQ(game.process().waitForExit(5), 1) << game.errors();
        EXPECT_NE(game.errors().find("ApplicationSDL : the connection to the display is lost\n"), std::string::npos)
            << game.errors();
    }
}

TEST(QuelonBinary, SigtermAndSigintEndItCleanlyOnEveryScreen)
{
    const struct {
        const char* screen;
        int signal;
        // From the title; none for the loading screen, which comes before it.
        std::vector<KeySym> keys;
        bool (*shows)(const osg::Image&);
    } cases[] = {
        {"loading", SIGINT, {}, nullptr},
        {"title", SIGTERM, {}, showsTitle},
        {"controls", SIGINT, {XK_Down, XK_Return}, showsAnotherScreen},
        {"options", SIGTERM, {XK_Down, XK_Down, XK_Return}, showsAnotherScreen},
        {"help", SIGINT, {XK_Down, XK_Down, XK_Down, XK_Return}, showsAnotherScreen},
        {"play", SIGTERM, {XK_Return}, showsAnotherScreen},
        {"pause", SIGINT, {XK_Return, XK_Escape}, showsPause},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        GameWindow session;
        ASSERT_NE(session.window, 0u) << session.game.errors();
        if (c.shows) {
            ASSERT_TRUE(waitUntilShows(session.x, session.window, showsTitle, 120)) << "the title never showed";
            pressKeys(session.x, session.window, c.keys);
            ASSERT_TRUE(waitUntilShows(session.x, session.window, c.shows, 30));
        }
        session.x.saveScreenshot(session.window, std::string("signal_on_") + c.screen);

        kill(session.game.process().pid(), c.signal);
        EXPECT_EQ(session.game.process().waitForExit(5), 0);
        EXPECT_EQ(session.game.errors(), "");
    }
}

// Realising a one-thread viewer holds the calling thread to one core, and every thread started
// after it inherits that: a context made then would rasterise on one core. The game's main
// thread stays free to run wherever the test itself may.
TEST(QuelonBinary, ItsMainThreadMayRunOnEveryCoreOnceItDraws)
{
    GameWindow session;
    ASSERT_NE(session.window, 0u) << session.game.errors();
    ASSERT_TRUE(session.x.waitUntilDrawn(session.window, 120));
    cpu_set_t own, game;
    ASSERT_EQ(sched_getaffinity(0, sizeof own, &own), 0);
    ASSERT_EQ(sched_getaffinity(session.game.process().pid(), sizeof game, &game), 0);
    EXPECT_TRUE(CPU_EQUAL(&own, &game)) << "the game may run on " << CPU_COUNT(&game) << " of "
                                        << CPU_COUNT(&own) << " cores";

    session.x.requestClose(session.window);
    EXPECT_EQ(session.game.process().waitForExit(30), 0);
}
