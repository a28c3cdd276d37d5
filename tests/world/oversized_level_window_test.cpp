#include <gtest/gtest.h>

#include <string>

#include "level_fixture.h"
#include "support/ship_window.h"

namespace {

// 260 rows of 64 spinning cubes along a first-stage track, 100 units apart and far enough to
// the left that they never sweep the ship's line: 16 640 boxes, more than the collision
// world holds.
std::string crowdedLevel()
{
    constexpr int kRows = 260;
    LevelBytes objects;
    for (int row = 0; row < kRows; ++row) {
        objects.name("ObstacleCube").byte(0).int32(64).int32(0);
        objects.fixedPose({-420.0f, 0.0f, -300.0f - 100.0f * static_cast<float>(row)}, {1, 1, 1});
    }
    LevelBytes level;
    level.int32(kRows + 1).rail(300, 30000);
    return level.str() + objects.str() + LevelBytes().trailer(0.49f, 0.44f, 0.52f, 1.0f).str();
}

GameRun::Setup crowdedSetup()
{
    GameRun::Setup setup;
    const std::string level = crowdedLevel();
    setup.levelFiles = {{"1_1.bin", level}, {"1_2.bin", level}, {"1_3.bin", level}};
    return setup;
}

class OversizedLevel : public ShipWindow, public testing::Test {
protected:
    OversizedLevel() : ShipWindow(crowdedSetup()) {}
};

TEST_F(OversizedLevel, MoreCubesThanTheCollisionWorldHoldsStartPlayWithOneLine)
{
    ASSERT_NE(session.window, 0u) << session.game.errors();
    ASSERT_TRUE(startGame()) << "the ship never showed: " << session.game.errors();
    // Flying on among the rows.
    pause(5);
    ASSERT_TRUE(session.game.process().running()) << session.game.errors();
    EXPECT_GT(shipNow("oversized_level_play").pixels, 20);
    EXPECT_TRUE(closeSaying("Collision::add : the collision world holds its 16384 boxes; the boxes switched on "
                            "beyond them are left out\n"))
        << session.game.errors();
}

}  // namespace
