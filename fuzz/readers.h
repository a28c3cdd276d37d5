#pragma once

#include <cstddef>
#include <cstdint>

// Each function hands its bytes to one reader of outside input as the game reads that file,
// then uses what was read as the game does. The fuzzers call them, and the regression tests
// replay every input that once found a fault. A reader's documented refusal (the YAML
// library's exception for a damaged "keyconfig") is taken as the answer; anything else that
// escapes is a fault.
//
// They run in the game's run folder (data/, level/, property/). The first call makes a
// scratch folder for the files it writes and points XDG_DATA_HOME at a per-user folder in
// it; the readers that need a world share one for the life of the process, as the game does.
class World;

namespace fuzz {

// The world the level and ship readers fly in, loaded as the loading screen loads it on first
// use and, like the game's, never destroyed.
World& sharedWorld();

// A stage's number in one byte (modulo 8: 0 the title's, 7 a boss level), then a level file
// written under that stage's name, loaded step by step and flown through as a game's first
// level, past its farthest object and its rail's end, the ship's shield kept full.
void fuzzLevelFile(const std::uint8_t* data, std::size_t size);
// "property/hero.bin", then a few frames of a game flown with that tuning.
void fuzzHeroProperties(const std::uint8_t* data, std::size_t size);
// An action file, then every action played through as an arrival plays it.
void fuzzActionFile(const std::uint8_t* data, std::size_t size);
// "options" in the per-user folder, then the settings it gives.
void fuzzOptions(const std::uint8_t* data, std::size_t size);
// "keyconfig", then the bindings at work on the keyboard, the menus and the controls screen.
void fuzzKeyconfig(const std::uint8_t* data, std::size_t size);
// ".s", the best score, then the HUD that shows it.
void fuzzBestScore(const std::uint8_t* data, std::size_t size);
// The leaderboard server's reply, then the board and the dialogue built from it.
void fuzzLeaderboardReply(const std::uint8_t* data, std::size_t size);

struct Reader {
    // Also the folder of its kept inputs under fuzz/regressions/.
    const char* name;
    void (*read)(const std::uint8_t* data, std::size_t size);
};

inline constexpr Reader kReaders[] = {
    {"level", fuzzLevelFile},
    {"hero_properties", fuzzHeroProperties},
    {"action", fuzzActionFile},
    {"options", fuzzOptions},
    {"keyconfig", fuzzKeyconfig},
    {"best_score", fuzzBestScore},
    {"leaderboard_reply", fuzzLeaderboardReply},
};

}  // namespace fuzz
