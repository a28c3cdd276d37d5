/*
 * Runs the real game against a prepared options file and checks the window it opens, its exit and
 * that file afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "support/game_run.h"
#include "support/x_display.h"

TEST(QuelonBinary, OpensItsWindowAtTheSavedSize)
{
    XDisplay x;
    ASSERT_TRUE(x.isOpen()) << "no X display";
    TempFolder dataHome;
    const std::filesystem::path folder = dataHome.path() / "quelon_tolvaran";
    std::filesystem::create_directory(folder);
    // Everything on, windowed, no name, the third size (900 x 500).
    const std::string saved{1, 1, 1, 0, 0, 2};
    // Has to be in place before the game starts, since the size is read at start-up.
    writeWholeFile(folder / "options", saved);

    GameRun game({{{"XDG_DATA_HOME", dataHome.path().string()}}, {}, {}, {}});
    const Window window = x.waitForWindow("Quelon", 60);
    ASSERT_NE(window, 0u) << game.errors();
    // Capturing waits for the first drawing, as a window can exist before it shows anything.
    ASSERT_TRUE(x.waitUntilDrawn(window, 120));
    osg::ref_ptr<osg::Image> shot = x.capture(window);
    EXPECT_EQ(shot->s(), 900);
    EXPECT_EQ(shot->t(), 500);

    x.requestClose(window);
    EXPECT_EQ(game.process().waitForExit(30), 0);
    // Read only after the game has ended, so a write during shutdown would be noticed.
    EXPECT_EQ(readWholeFile(folder / "options"), saved) << "nothing is saved at exit";
}
