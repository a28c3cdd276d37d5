/*
 * Plays through the real game in an X11 window, from the title into play, to the pause screen,
 * back to the title and out, judging each step by captured pixels. Keys go in through press, and
 * waitFor polls captures until a predicate recognises the screen. Each step starts from the screen
 * the one before it left, so their order is fixed.
 */
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "support/game_window.h"
#include "support/screen_colours.h"
#include "support/test_time.h"

namespace {

using Shot = osg::ref_ptr<osg::Image>;

// Compares one byte in three, the first channel of each three-byte pixel, and counts differences
// above 16. The loop is bounded by the first image's size, so both must be equally large.
int differingPixels(const osg::Image& a, const osg::Image& b)
{
    int count = 0;
    for (unsigned i = 0; i < a.getTotalSizeInBytes(); i += 3)
        count += std::abs(a.data()[i] - b.data()[i]) > 16 ? 1 : 0;
    return count;
}

class GameFlowWindow : public testing::Test {
protected:
    // Returns the first capture that matches, or null once the time is up, which the callers'
    // ASSERT_TRUE turns into a failure.
    Shot waitFor(const std::function<bool(const osg::Image&)>& shows, double seconds)
    {
        const auto deadline = deadlineAfter(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            Shot shot = session.x.capture(session.window);
            if (shot && shows(*shot))
                return shot;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return nullptr;
    }

    // Menus read one key per frame: leave the game a few frames between presses.
    void press(KeySym key)
    {
        session.x.pressKey(session.window, key);
        pause(0.25);
    }
    void pause(double seconds) { std::this_thread::sleep_for(testSeconds(seconds)); }

    GameWindow session;
};

TEST_F(GameFlowWindow, TitlePlayPauseAndBackToTheTitle)
{
    ASSERT_NE(session.window, 0u) << session.game.errors();
    ASSERT_TRUE(waitFor(showsTitle, 120)) << "the title never showed";
    session.x.saveScreenshot(session.window, "flow_1_title");

    press(XK_Return);
    pause(1.0);
    Shot first = session.x.capture(session.window);
    session.x.saveScreenshot(session.window, "flow_2_play");
    pause(1.0);
    Shot later = session.x.capture(session.window);
    session.x.saveScreenshot(session.window, "flow_3_play_later");
    ASSERT_TRUE(first && later);
    EXPECT_FALSE(showsTitle(*later));
    EXPECT_GT(differingPixels(*first, *later), 500) << "the track does not scroll";

    press(XK_Escape);
    ASSERT_TRUE(waitFor(showsPause, 10)) << "the pause screen never showed";
    session.x.saveScreenshot(session.window, "flow_4_pause");

    // Four steps down from the first item reach the fifth, the return to the title.
    for (int i = 0; i < 4; ++i)
        press(XK_Down);
    press(XK_Return);
    ASSERT_TRUE(waitFor(showsTitle, 10)) << "return to title did not come back";
    session.x.saveScreenshot(session.window, "flow_5_title_again");

    session.x.requestClose(session.window);
    // Waiting for the exit first means that the errors read next include those written while
    // closing.
    EXPECT_EQ(session.game.process().waitForExit(30), 0);
    EXPECT_EQ(session.game.errors(), "");
}

}  // namespace
