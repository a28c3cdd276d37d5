#include <gtest/gtest.h>

#include "support/game_run.h"
#include "support/x_display.h"

TEST(QuelonBinary, OpensItsWindowAndEndsCleanlyWhenClosed)
{
    XDisplay x;
    ASSERT_TRUE(x.isOpen()) << "no X display";
    GameRun game;
    const Window window = x.waitForWindow("Quelon", 60);
    ASSERT_NE(window, 0u) << game.errors();
    ASSERT_TRUE(x.waitUntilDrawn(window, 30));
    x.saveScreenshot(window, "startup");

    x.requestClose(window);
    EXPECT_EQ(game.process().waitForExit(30), 0);
    EXPECT_EQ(game.errors(), "");
}

TEST(QuelonBinary, ReportsSdlThatCannotStart)
{
    GameRun game({{{"DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", "x11"}}, {}});
    EXPECT_EQ(game.process().waitForExit(30), 1);
    const std::string errors = game.errors();
    const std::string prefix = "Unable to init SDL: ";
    EXPECT_EQ(errors.rfind(prefix, 0), 0u) << errors;
    EXPECT_GT(errors.size(), prefix.size() + 1) << "SDL's own text is missing";
}
