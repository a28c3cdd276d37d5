/*
 * Plays the real game in an X window and checks that settings made with the keyboard last and take
 * effect. The single test runs two games one after the other over the same data folder: the first
 * picks a window size, the second must open at that size and then moves the laser to another key.
 * Progress is followed from outside, by polling screen captures and the saved files until they
 * show the expected state or the time is up. The laser is judged by counting its pixels ahead of
 * the ship.
 */
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "../world/level_fixture.h"
#include "support/screen_colours.h"
#include "support/ship_window.h"
#include "support/test_time.h"

namespace {

// An empty straight first stage.
GameRun::Setup emptyStage(const std::string& dataHome)
{
    LevelBytes level;
    level.int32(1).rail(80, 8000);
    const std::string bytes = level.str() + LevelBytes().trailer(0.49f, 0.44f, 0.52f, 1.0f).str();
    GameRun::Setup setup;
    setup.environment = {{"XDG_DATA_HOME", dataHome}};
    setup.levelFiles = {{"1_1.bin", bytes}, {"1_2.bin", bytes}, {"1_3.bin", bytes}};
    return setup;
}

// The screens over the title hide its dark bands.
bool showsScreenOverTitle(const osg::Image& image)
{
    return !showsTitle(image);
}

class SettingsWindow : public testing::Test {
protected:
    void start()
    {
        // The new game is built before the assignment drops the old one, so the first game must
        // have exited before a second call if the two are not to run side by side.
        ship = std::make_unique<ShipWindow>(emptyStage(dataHome.path().string()));
        ASSERT_NE(window(), 0u) << ship->session.game.errors();
        ASSERT_TRUE(waitForScreen(showsTitle, 120)) << "the title never showed";
    }
    Window window() const { return ship->session.window; }
    XDisplay& x() const { return ship->session.x; }

    bool waitForScreen(const std::function<bool(const osg::Image&)>& shows, double seconds)
    {
        // A capture that fails counts as not shown yet and is tried again at the next poll.
        return waitUntil([&] {
            Shot shot = x().capture(window());
            return shot && shows(*shot);
        }, seconds);
    }
    static bool waitUntil(const std::function<bool()>& done, double seconds)
    {
        // The deadline is looked at only between checks, so a slow check can carry the wait past
        // it.
        const auto deadline = deadlineAfter(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    static std::string fileText(const std::filesystem::path& path)
    {
        return std::filesystem::exists(path) ? readWholeFile(path) : "";
    }

    // Menus read one key per frame: leave the game a few frames between presses.
    void press(KeySym key)
    {
        x().pressKey(window(), key);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }

    // Climbs until the ship flies high, where its shots show between it and the horizon.
    Spot climb()
    {
        Spot spot;
        x().keyDown(window(), XK_Down);
        // More than 20 ship pixels are asked for, so a few stray ones do not pass as the ship. In
        // a window 576 high the ship must be above 345.6.
        waitUntil([&] {
            Shot shot = x().capture(window());
            spot = shot ? findShip(*shot) : Spot{};
            return shot && spot.pixels > 20 && spot.y > 0.6f * static_cast<float>(shot->t());
        }, 30);
        x().keyUp(XK_Down);
        // After a timeout this is the last sighting, or an empty spot if the last capture failed,
        // so the caller checks its pixel count.
        return spot;
    }

    // The most laser pixels seen ahead of the ship while the key is held for a few seconds.
    int laserWhileHolding(KeySym key, const std::string& screenshot)
    {
        int most = 0;
        x().keyDown(window(), key);
        const auto deadline = deadlineAfter(4);
        while (std::chrono::steady_clock::now() < deadline) {
            Shot shot = x().capture(window());
            const int seen = shot ? laserPixelsBelow(*shot, findShip(*shot)) : 0;
            // Shots come and go between captures, so the highest count is kept. The screenshot is
            // replaced at each new maximum and is not written at all when no laser pixel is seen.
            if (seen > most) {
                most = seen;
                x().saveScreenshot(window(), screenshot);
            }
        }
        x().keyUp(key);
        return most;
    }

    // Both games get this folder, which is how the second finds what the first saved. It is
    // declared before the ship so that it is destroyed after it.
    TempFolder dataHome;
    std::unique_ptr<ShipWindow> ship;
};

TEST_F(SettingsWindow, TheSavedWindowSizeOpensTheNextGameAndFireFollowsItsNewKey)
{
    const std::filesystem::path options = dataHome.path() / "quelon_tolvaran" / "options";
    start();
    {
        Shot shot = x().capture(window());
        ASSERT_TRUE(shot);
        // Nothing has been saved yet, so this is the default size, index 0 in the options file.
        EXPECT_EQ(shot->s(), 800);
        EXPECT_EQ(shot->t(), 450);
    }

    // Title: down twice to "options"; there, up wraps to "resolution", right steps the sizes.
    press(XK_Down);
    press(XK_Down);
    press(XK_Return);
    ASSERT_TRUE(waitForScreen(showsScreenOverTitle, 30)) << "no options screen";
    x().saveScreenshot(window(), "settings_1_options");
    press(XK_Up);
    for (int index = 1; index <= 4; ++index) {
        press(XK_Right);
        // Waiting for each index in the file before the next press keeps a slow frame from
        // swallowing a step. The bytes are music, fx and shield on, fullscreen off, a name of
        // length 0, then the index, which ends at 4 for 1024x576.
        ASSERT_TRUE(waitUntil([&] { return fileText(options) == std::string{1, 1, 1, 0, 0, static_cast<char>(index)}; },
                              30))
            << "size " << index << " never saved";
    }
    x().saveScreenshot(window(), "settings_2_options_1024x576");
    press(XK_Escape);
    ASSERT_TRUE(waitForScreen(showsTitle, 30)) << "escape did not go back to the title";
    // On the title the same key ends the program. Its exit is awaited before the second game
    // starts.
    press(XK_Escape);
    EXPECT_EQ(ship->session.game.process().waitForExit(30), 0) << ship->session.game.errors();

    start();
    {
        Shot shot = x().capture(window());
        ASSERT_TRUE(shot);
        EXPECT_EQ(shot->s(), 1024) << "the saved size opens the next game";
        EXPECT_EQ(shot->t(), 576);
    }

    // Title: down to "controls"; there, down four times to "laser", Return, then "f".
    const std::filesystem::path keyconfig = ship->session.game.workingFolder().path() / "keyconfig";
    press(XK_Down);
    press(XK_Return);
    ASSERT_TRUE(waitForScreen(showsScreenOverTitle, 30)) << "no controls screen";
    for (int i = 0; i < 4; ++i)
        press(XK_Down);
    // Return makes the row wait for a key, and the next key pressed becomes its binding.
    press(XK_Return);
    x().saveScreenshot(window(), "settings_3_controls_waiting");
    press(XK_f);
    // 102 is the character code of "f". The file is polled because the game writes it in its own
    // time.
    ASSERT_TRUE(waitUntil([&] { return fileText(keyconfig).find("laser: [0, 102, true]") != std::string::npos; },
                          30))
        << fileText(keyconfig);
    x().saveScreenshot(window(), "settings_4_controls_laser_on_f");
    press(XK_Escape);
    ASSERT_TRUE(waitForScreen(showsTitle, 30));

    ASSERT_TRUE(ship->startGame()) << "the ship never showed";
    const Spot high = climb();
    ASSERT_GT(high.pixels, 20) << "the ship never climbed";
    Shot quiet = x().capture(window());
    ASSERT_TRUE(quiet);
    // The scene may hold pixels that pass for laser, so a picture without fire gives the baseline.
    // With 40 counted here, space has to stay below 140 and "f" has to go above it. Space is tried
    // first, before "f" has put any shots in the air.
    const int before = laserPixelsBelow(*quiet, high);
    EXPECT_LT(laserWhileHolding(XK_space, "settings_5_space_fires_nothing"), before + 100)
        << "space no longer fires";
    EXPECT_GT(laserWhileHolding(XK_f, "settings_6_f_fires"), before + 100) << "f fires";
    EXPECT_TRUE(ship->closeCleanly()) << ship->session.game.errors();
}

}  // namespace
