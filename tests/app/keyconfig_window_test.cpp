/*
 * Starts the game with damaged key settings and checks its exit code and error output.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/game_run.h"

// A "keyconfig" that opens but does not read ends the game at start-up with the YAML
// library's message.
TEST(QuelonKeyconfig, DamagedFileEndsTheGameWithItsMessage)
{
    // Holds the entries between "left" and "start", so each case can leave out or spoil one of
    // those two.
    const std::string rest =
        "right: [0, 275, true]\ndown: [0, 274, true]\nup: [0, 273, true]\n"
        "laser: [0, 32, true]\nmissile: [0, 99, true]\ndash_left: [0, 115, true]\n"
        "dash_right: [0, 100, true]\nlean_left: [0, 119, true]\nlean_right: [0, 101, true]\n";
    const std::pair<const char*, std::string> cases[] = {
        {"start missing", "left: [0, 276, true]\n" + rest},
        {"invalid YAML", "left: [0, 276, true\n" + rest + "start: [0, 13, true]\n"},
    };
    const std::string prefix = "Main : An exception has occured: ";
    for (const auto& [what, keyconfig] : cases) {
        GameRun game({{}, {{"keyconfig", keyconfig}}, {}, {}});
        EXPECT_EQ(game.process().waitForExit(60), 1) << what;
        const std::string errors = game.errors();
        // Searching backwards from position 0 can only match at the very start, so this is a
        // starts-with test.
        EXPECT_EQ(errors.rfind(prefix, 0), 0u) << what << ": " << errors;
        // The extra 1 keeps the prefix followed by a lone line end from passing.
        EXPECT_GT(errors.size(), prefix.size() + 1) << what << ": the library's text is missing";
    }
}
