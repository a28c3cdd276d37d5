/*
 * Feeds one built level through the fuzz reader under several stage bytes, then judges each run by
 * what it wrote to stderr and by where it left the player in the shared world.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "../world/level_fixture.h"
#include "in_run_folder.h"
#include "readers.h"
#include "world/world.h"

namespace {

class LevelReader : public testing::Test, public InRunFolder {};

TEST_F(LevelReader, ItsFirstByteNamesTheStageAndTheLevelIsFlownPastItsFarthestObject)
{
    // A rail of 3000 and, bossless, an enemy that acts 4400 units in.
    LevelBytes level;
    // The rail ends at 3000, so a player left beyond z -4400 shows that the flight goes on past
    // the rail to reach the enemy.
    level.int32(2).rail(30, 3000).enemy("Delaster", 100, 1, {0, 0, -4500}).trailer(0.2f, 0.3f, 0.4f, 1.0f);
    const struct {
        std::uint8_t stage;
        bool boss;
    } cases[] = {{1, false}, {7, true}, {15, true}, {0, false}, {6, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.stage));
        const std::string input = std::string(1, static_cast<char>(c.stage)) + level.str();
        testing::internal::CaptureStderr();
        fuzz::fuzzLevelFile(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
        const std::string errors = testing::internal::GetCapturedStderr();
        // Byte 15 reports just as 7 does, so both end up at stage 7, and this level has no boss to
        // give it.
        EXPECT_EQ(errors.find("7_1.bin is a boss level without a boss that can arrive") != std::string::npos,
                  c.boss)
            << errors;
        EXPECT_EQ(errors.find("ends early"), std::string::npos) << errors;
        EXPECT_LT(fuzz::sharedWorld().getPlayerPosition().z(), -4400.0f);
    }
    // An empty input names no stage and holds no level.
    EXPECT_NO_THROW(fuzz::fuzzLevelFile(nullptr, 0));
}

}  // namespace
