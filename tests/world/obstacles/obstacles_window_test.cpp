#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "support/screen_colours.h"
#include "support/ship_window.h"
#include "support/test_time.h"
#include "world/level_fixture.h"

namespace {

// One of each obstacle kind along a first-stage track over its white sea, a thousand units
// apart so that the fog shows one at a time, each clear of the ship's line. Each is told on
// screen by a colour of its lit model that nothing else in the level shows in that amount.
struct Showpiece {
    const char* kind;
    osg::Vec3f position;
    float scale;
    bool movable;
    int num;
    osg::Vec3f colour;
    int tolerance;
    int enough;  // pixels of that colour once it is close
};

const Showpiece kShowpieces[] = {
    {"Ob2", {0, 0, -1000}, 5, false, 1, {248, 168, 56}, 12, 5000},          // orange frame
    {"ObArrow", {-18, 0, -2000}, 5, true, 1, {104, 152, 168}, 12, 1500},    // cyan passage
    {"Fuusha", {30, 0, -3000}, 1.2f, true, 1, {250, 250, 250}, 6, 5000},    // white blades
    {"ObstacleCube", {-34, 4, -4000}, 1.5f, false, 5, {250, 250, 250}, 6, 5000},
    {"Daisu", {0, 0, -5000}, 0.8f, true, 1, {248, 232, 120}, 12, 5000},     // yellow blocks
    {"ObTunnel", {0, 0, -6000}, 1, false, 1, {236, 236, 250}, 6, 5000},     // pale walls
    {"Ob1", {26, 8, -7000}, 10, false, 1, {200, 200, 216}, 6, 1000},        // grey-blue cube
};
constexpr std::size_t kCount = std::size(kShowpieces);

std::string showcaseLevel()
{
    LevelBytes objects;
    int count = 1;
    for (float z = -250.0f; z > -8000.0f; z -= 500.0f, ++count)
        objects.name("Sea").name("").fixedPose({0, -46.5f, z}, {1.6f, 1, 1});
    for (const Showpiece& piece : kShowpieces) {
        objects.name(piece.kind).byte(piece.movable ? 1 : 0).int32(piece.num).int32(0);
        objects.fixedPose(piece.position, {piece.scale, piece.scale, piece.scale});
        ++count;
    }
    LevelBytes level;
    level.int32(count).rail(80, 8000);
    return level.str() + objects.str() + LevelBytes().trailer(0.49f, 0.44f, 0.52f, 1.0f).str();
}

GameRun::Setup showcaseSetup()
{
    GameRun::Setup setup;
    const std::string level = showcaseLevel();
    setup.levelFiles = {{"1_1.bin", level}, {"1_2.bin", level}, {"1_3.bin", level}};
    return setup;
}

class ObstacleFlight : public ShipWindow, public testing::Test {
protected:
    ObstacleFlight() : ShipWindow(showcaseSetup()) {}
};

TEST_F(ObstacleFlight, EachKindAndTheSeaShowOnTheTrack)
{
    ASSERT_NE(session.window, 0u) << session.game.errors();
    ASSERT_TRUE(startGame()) << "the ship never showed";

    Shot start = session.x.capture(session.window);
    ASSERT_TRUE(start);
    session.x.saveScreenshot(session.window, "obstacles_sea");
    // The white sea fills most of the lower half.
    EXPECT_GT(pixelsNear(*start, {228, 228, 228}, 14, 0, 0, 1, 0.5f), start->s() * start->t() / 5);

    // The pieces come in order: wait for each to come close and go by, keeping the
    // screenshot that shows most of it.
    std::size_t current = 0;
    int most = 0;
    // The whole track: a loaded machine draws it at a fraction of its speed.
    const auto deadline = deadlineAfter(480);
    while (current < kCount && std::chrono::steady_clock::now() < deadline) {
        Shot shot = session.x.capture(session.window);
        if (!shot)
            continue;
        const Showpiece& piece = kShowpieces[current];
        const int seen = pixelsNear(*shot, piece.colour, piece.tolerance);
        if (seen > most) {
            most = seen;
            session.x.saveScreenshot(session.window, std::string("obstacles_") + piece.kind);
        }
        if (most >= piece.enough && seen < most / 4) {
            ++current;
            most = 0;
        }
    }
    EXPECT_EQ(current, kCount) << (current < kCount ? kShowpieces[current].kind : "")
                               << " never came close and went by (most pixels " << most << ")";
    EXPECT_TRUE(closeCleanly()) << session.game.errors();
}

}  // namespace
