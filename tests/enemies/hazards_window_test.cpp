#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <chrono>
#include <algorithm>
#include <functional>
#include <string>

#include "../world/level_fixture.h"
#include "support/screen_colours.h"
#include "support/ship_window.h"
#include "support/test_time.h"

namespace {

// A door, a snake and a disk along a first-stage track, far enough apart that the fog shows
// one at a time. The door stands 39 to the right so that its switch is on the ship's line; it
// comes first, while nothing has yet knocked the ship off that line.
std::string hazardsLevel()
{
    LevelBytes objects;
    const auto enemy = [&objects](const char* type, int coming, int distance, int parts,
                                  const osg::Vec3f& position) {
        objects.name(type).int32(coming).int32(0).int32(distance).int32(parts);
        objects.fixedPose(position, {1, 1, 1});
    };
    enemy("Tobira", 0, 100, 1, {39, 4, -1000});
    enemy("Snake", 1, 150, 8, {0, 0, -2000});
    enemy("Disk", 0, 100, 1, {0, -9, -3000});
    LevelBytes level;
    level.int32(4).rail(80, 8000);
    return level.str() + objects.str() + LevelBytes().trailer(0.49f, 0.44f, 0.52f, 1.0f).str();
}

GameRun::Setup hazardsSetup()
{
    GameRun::Setup setup;
    const std::string level = hazardsLevel();
    setup.levelFiles = {{"1_1.bin", level}, {"1_2.bin", level}, {"1_3.bin", level}};
    return setup;
}

// Pixels of each hazard's own colour: the snake's green links, the disk's red beam.
int snakeGreen(const osg::Image& shot)
{
    int count = 0;
    for (int y = 0; y < shot.t(); ++y)
        for (int x = 0; x < shot.s(); ++x) {
            const unsigned char* p = shot.data(x, y);
            count += p[1] > 150 && p[1] > p[0] + 60 && p[1] > p[2] + 40 ? 1 : 0;
        }
    return count;
}

int beamRed(const osg::Image& shot)
{
    int count = 0;
    for (int y = 0; y < shot.t(); ++y)
        for (int x = 0; x < shot.s(); ++x) {
            const unsigned char* p = shot.data(x, y);
            count += p[0] > 150 && p[0] > p[1] + 90 && p[0] > p[2] + 60 ? 1 : 0;
        }
    return count;
}

// The door's yellow leaves: how many pixels, and how much of the box round them they fill.
// Closed, the four leaves make one panel; open, they stand in the corners of an empty frame.
struct Leaves {
    int pixels = 0;
    float fill = 0.0f;
};

Leaves doorLeaves(const osg::Image& shot)
{
    Leaves leaves;
    int left = shot.s(), right = -1, bottom = shot.t(), top = -1;
    for (int y = 0; y < shot.t(); ++y)
        for (int x = 0; x < shot.s(); ++x) {
            const unsigned char* p = shot.data(x, y);
            // Bluer than the ship's yellow engines.
            if (p[0] > 170 && p[1] > 160 && p[2] > 115 && p[2] < 160 && p[0] > p[2] + 50) {
                ++leaves.pixels;
                left = std::min(left, x);
                right = std::max(right, x);
                bottom = std::min(bottom, y);
                top = std::max(top, y);
            }
        }
    if (leaves.pixels > 0)
        leaves.fill = static_cast<float>(leaves.pixels) / static_cast<float>((right - left + 1) * (top - bottom + 1));
    return leaves;
}

class HazardFlight : public ShipWindow, public testing::Test {
protected:
    HazardFlight() : ShipWindow(hazardsSetup()) {}

    // Captures until the count has risen to at least enough and fallen back as the hazard goes
    // by, keeping the screenshot that shows most of it; answers the most seen.
    int watchFor(const std::string& screenshot, int (*count)(const osg::Image&), int enough, double seconds)
    {
        int most = 0;
        const auto deadline = deadlineAfter(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            Shot shot = session.x.capture(session.window);
            if (!shot)
                continue;
            const int seen = count(*shot);
            if (seen > most) {
                most = seen;
                session.x.saveScreenshot(session.window, screenshot);
            }
            if (most >= enough && seen < most / 4)
                break;
        }
        return most;
    }

    // Captures until the screen shows what is asked, saving that screenshot when named.
    bool waitForScreen(const std::string& screenshot, const std::function<bool(const osg::Image&)>& shows,
                       double seconds)
    {
        const auto deadline = deadlineAfter(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            Shot shot = session.x.capture(session.window);
            if (!shot || !shows(*shot))
                continue;
            if (!screenshot.empty())
                session.x.saveScreenshot(session.window, screenshot);
            return true;
        }
        return false;
    }

    bool waitForDoor(const std::string& screenshot, bool open, double seconds)
    {
        return waitForScreen(screenshot, [open](const osg::Image& shot) {
            const Leaves leaves = doorLeaves(shot);
            return leaves.pixels > 3000 && (open ? leaves.fill < 0.5f : leaves.fill > 0.7f);
        }, seconds);
    }
};

TEST_F(HazardFlight, ASnakeADiskClosingAndADoorOpeningShowOnTheTrack)
{
    ASSERT_NE(session.window, 0u) << session.game.errors();
    ASSERT_TRUE(startGame()) << "the ship never showed";
    // Holding fire until the door stands close and shut; then its switch, on the ship's line,
    // is shot and the leaves slide apart.
    ASSERT_TRUE(waitForDoor("hazards_door_closed", false, 60)) << "no closed door came near";
    session.x.keyDown(session.window, XK_space);
    EXPECT_TRUE(waitForDoor("hazards_door_open", true, 20)) << "the door never opened";
    // Its green switch light would pass for the snake.
    EXPECT_TRUE(waitForScreen("", [](const osg::Image& shot) {
        return doorLeaves(shot).pixels == 0 && snakeGreen(shot) == 0;
    }, 30)) << "the door never went by";

    // Still firing: the snake's links come down on the ship's line.
    EXPECT_GE(watchFor("hazards_snake", snakeGreen, 1000, 60), 1000) << "no snake came";
    EXPECT_GE(watchFor("hazards_disk", beamRed, 20000, 60), 20000) << "no disk closed with its beam";
    session.x.keyUp(XK_space);
    EXPECT_TRUE(closeCleanly()) << session.game.errors();
}

}  // namespace
