#pragma once

#include <cstdint>

class World;

// Points and statistics of one game, and the best score of all games (the ".s" file in the
// per-user folder). Other game objects add to points, hits and shots directly.
class Score {
public:
    // Kills less than this many seconds apart make one combo.
    static constexpr float kComboWindow = 2.5f;

    explicit Score(World* world);

    void reset();
    void addKills(int n);
    void update(float dt);
    // Hits per shot, 0..1; 1 before the first shot.
    float getPrecision() const;
    // The game's score as the game-over screen and the leaderboard take it: points, time and
    // distance points, added as unsigned 32-bit values.
    uint32_t total() const;
    // The praise message a combo of exactly this size earns, 0 for none.
    static int praiseMessage(int combo);

    int32_t best = 0;
    int32_t timePoints = 0;
    int32_t distancePoints = 0;
    int32_t points = 0;
    int32_t hits = 0;
    int32_t kills = 0;
    float time = 0.0f;
    int32_t combo = 0;
    int32_t maxCombo = 0;
    float comboWindow = 0.0f;
    World* world;
    int32_t shots = 0;
    int32_t speedUpKills = 0;
};
