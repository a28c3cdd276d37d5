#include <gtest/gtest.h>

#include <sched.h>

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
    EXPECT_EQ(errors.rfind(prefix, 0), 0u) << errors;
    EXPECT_GT(errors.size(), prefix.size() + 1) << "SDL's own text is missing";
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
