#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/screen_colours.h"
#include "support/ship_window.h"
#include "support/test_time.h"
#include "world/level_fixture.h"

namespace {

// A stage of its own for every level but the bosses': a short empty rail, so that the chain
// reaches the seventh stage within seconds.
std::string shortLevel()
{
    LevelBytes level;
    level.int32(1).rail(1, 60);
    return level.str() + LevelBytes().trailer(0.49f, 0.44f, 0.52f, 1.0f).str();
}

std::string runLevel(const std::string& name)
{
    std::ifstream in(std::filesystem::path(QUELON_RUN_DIR) / "level" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Both boss levels are the one of the given boss, so that the seventh stage brings it.
GameRun::Setup bossSetup(const std::string& bossLevel)
{
    GameRun::Setup setup;
    setup.program = QUELON_MARKSMAN_BINARY;
    for (const char* name : {"1_1", "1_2", "1_3", "2_1", "2_2", "3_1", "3_2", "3_3", "4_1", "4_2", "5_1",
                             "5_2", "6_1", "6_2", "6_3"})
        setup.levelFiles[std::string(name) + ".bin"] = shortLevel();
    const std::string boss = runLevel(bossLevel + ".bin");
    setup.levelFiles["7_1.bin"] = boss;
    setup.levelFiles["7_2.bin"] = boss;
    return setup;
}

// The stages before the last as above; both boss levels a rail of 1500 in a green of their
// own, with a dragon that can never come, its distance being negative.
GameRun::Setup neverComingBossSetup()
{
    GameRun::Setup setup;
    for (const char* name : {"1_1", "1_2", "1_3", "2_1", "2_2", "3_1", "3_2", "3_3", "4_1", "4_2", "5_1",
                             "5_2", "6_1", "6_2", "6_3"})
        setup.levelFiles[std::string(name) + ".bin"] = shortLevel();
    LevelBytes boss;
    boss.int32(2).rail(15, 1500).enemy("Hebi", -200, 12, {0, 0, -300});
    const std::string level = boss.str() + LevelBytes().trailer(0.1f, 0.6f, 0.2f, 1.0f).str();
    setup.levelFiles["7_1.bin"] = level;
    setup.levelFiles["7_2.bin"] = level;
    return setup;
}

class NeverComingBoss : public ShipWindow, public testing::Test {
protected:
    NeverComingBoss() : ShipWindow(neverComingBossSetup()) {}

    // Captures until most of the sky above the ship is the colour, saving that screenshot.
    bool waitForSky(const osg::Vec3f& colour, const std::string& screenshot, double seconds)
    {
        const auto deadline = deadlineAfter(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            Shot shot = session.x.capture(session.window);
            if (!shot)
                continue;
            const int area = shot->s() * 4 / 10 * (shot->t() / 4);
            if (pixelsNear(*shot, colour, 10, 0.3f, 0.55f, 0.7f, 0.8f) > area / 2) {
                session.x.saveScreenshot(session.window, screenshot);
                return true;
            }
        }
        return false;
    }
};

// Loaded all the same, the boss level says so, ends once the player is past its rail, and the
// first stage follows in its own colour.
TEST_F(NeverComingBoss, ItsLevelEndsPastItsRailAndTheFirstStageFollows)
{
    ASSERT_NE(session.window, 0u) << session.game.errors();
    ASSERT_TRUE(startGame()) << "the ship never showed";
    ASSERT_TRUE(waitForSky({26, 153, 51}, "boss_never_coming_level", 120)) << "no boss level came";
    EXPECT_TRUE(waitForSky({125, 112, 133}, "boss_never_coming_after", 60)) << "the boss level never ended";
    std::string said;
    for (const char* name : {"7_1", "7_2"})
        said += std::string("Level::load : level/") + name +
                ".bin is a boss level without a boss that can arrive: it ends past its rail's end\n";
    EXPECT_TRUE(closeSaying(said)) << session.game.errors();
}

class BossFight : public ShipWindow, public testing::TestWithParam<const char*> {
protected:
    BossFight() : ShipWindow(bossSetup(GetParam())) {}

    // Waits for a line of the marksman, saving a screenshot as it comes.
    bool waitForLine(const std::string& line, const std::string& screenshot, double seconds)
    {
        const auto deadline = deadlineAfter(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            if (session.game.output().find("marksman: " + line + "\n") != std::string::npos) {
                session.x.saveScreenshot(session.window, screenshot);
                return true;
            }
            pause(0.05);
        }
        return false;
    }
};

// The boss comes in the seventh stage, attacks, loses its weak points to the marksman's hits
// and dies; its level then ends and the first stage follows.
TEST_P(BossFight, TheBossAttacksDiesAndTheFirstStageFollows)
{
    const std::string level = GetParam();
    const std::string boss = level == "7_1" ? "Hebi" : "Doppel";
    ASSERT_NE(session.window, 0u) << session.game.errors();
    ASSERT_TRUE(startGame()) << "the ship never showed";
    session.x.keyDown(session.window, XK_space);

    ASSERT_TRUE(waitForLine(boss + " state 2", "boss_" + level + "_arrived", 300)) << session.game.output();
    // Its attacks, a screenshot every few seconds until the marksman's first hit.
    for (int i = 0; i < 3; ++i) {
        pause(1.2);
        session.x.saveScreenshot(session.window, "boss_" + level + "_attacking_" + std::to_string(i));
    }
    ASSERT_TRUE(waitForLine(boss + " state 5", "boss_" + level + "_dying", 400)) << session.game.output();
    pause(0.3);
    session.x.saveScreenshot(session.window, "boss_" + level + "_dying_later");
    ASSERT_TRUE(waitForLine(boss + " state 6", "boss_" + level + "_exploded", 30)) << session.game.output();
    EXPECT_TRUE(waitForLine("level level/1_1.bin", "boss_" + level + "_after", 30) ||
                waitForLine("level level/1_2.bin", "boss_" + level + "_after", 1) ||
                waitForLine("level level/1_3.bin", "boss_" + level + "_after", 1))
        << "the first stage did not follow: " << session.game.output();
    session.x.keyUp(XK_space);
    EXPECT_TRUE(closeCleanly()) << session.game.errors();
}

INSTANTIATE_TEST_SUITE_P(BothBosses, BossFight, testing::Values("7_1", "7_2"));

}  // namespace
