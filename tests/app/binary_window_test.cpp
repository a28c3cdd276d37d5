/*
 * Runs the game as a process of its own and judges it by its window, exit code and error output.
 */
#include <gtest/gtest.h>

#include "support/game_window.h"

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
