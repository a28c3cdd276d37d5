/*
 * Drives the game through its window: captures of the title must show laser red, then Return
 * starts play, where space is held in ten bursts before the window is asked to close. The run
 * passes only if the process then exits with 0 and has reported no errors.
 */
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <chrono>
#include <thread>

#include "support/game_window.h"
#include "support/test_time.h"

namespace {

void pause(double seconds)
{
    std::this_thread::sleep_for(testSeconds(seconds));
}

// Pixels of the enemies' red laser glow; nothing in the title's scenery is that red.
int laserPixels(const osg::Image& image)
{
    int count = 0;
    for (int y = 0; y < image.t(); ++y)
        for (int x = 0; x < image.s(); ++x) {
            const unsigned char* p = image.data(x, y);
            // Red alone is not enough: white (255, 255, 255) fails on green and blue, while (230,
            // 40, 30) counts.
            count += p[0] > 200 && p[1] < 90 && p[2] < 90 ? 1 : 0;
        }
    return count;
}

TEST(EnemiesWindow, EnemiesFlyByOnTheTitleAndFireTheirLasers)
{
    GameWindow session;
    ASSERT_NE(session.window, 0u) << session.game.errors();
    ASSERT_TRUE(session.x.waitUntilDrawn(session.window, 120));
    // The highest count of the eight captures decides, so captures that fall between shots do not
    // fail the test.
    int mostLaser = 0;
    for (int i = 0; i < 8; ++i) {
        pause(2.0);
        osg::ref_ptr<osg::Image> shot = session.x.capture(session.window);
        ASSERT_TRUE(shot);
        mostLaser = std::max(mostLaser, laserPixels(*shot));
        session.x.saveScreenshot(session.window, "enemies_title_" + std::to_string(i));
    }
    EXPECT_GT(mostLaser, 100) << "no enemy fired on the title";

    session.x.pressKey(session.window, XK_Return);
    // Firing all the way, sweeping left and right.
    for (int i = 0; i < 10; ++i) {
        session.x.pressKey(session.window, XK_space, 1.2);
        session.x.saveScreenshot(session.window, "enemies_play_" + std::to_string(i));
    }
    session.x.requestClose(session.window);
    EXPECT_EQ(session.game.process().waitForExit(30), 0);
    EXPECT_EQ(session.game.errors(), "");
}

}  // namespace
