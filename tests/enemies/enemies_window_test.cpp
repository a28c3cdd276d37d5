#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <chrono>
#include <thread>

#include "support/game_window.h"

namespace {

void pause(double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

TEST(EnemiesWindow, TitleAndFirstStageShowEnemies)
{
    GameWindow session;
    ASSERT_NE(session.window, 0u) << session.game.errors();
    ASSERT_TRUE(session.x.waitUntilDrawn(session.window, 120));
    for (int i = 0; i < 6; ++i) {
        pause(4.0);
        session.x.saveScreenshot(session.window, "enemies_title_" + std::to_string(i));
    }
    session.x.pressKey(session.window, XK_Return);
    for (int i = 0; i < 8; ++i) {
        pause(2.5);
        session.x.saveScreenshot(session.window, "enemies_play_" + std::to_string(i));
    }
    session.x.requestClose(session.window);
    EXPECT_EQ(session.game.process().waitForExit(30), 0);
}

}  // namespace
