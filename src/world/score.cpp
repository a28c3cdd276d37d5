/*
 * Counts the events of one game and turns them into points. addKills extends the combo and reopens
 * its time window; update runs the window down and pays the bonus when it closes. Time and
 * distance points are worked out afresh in each update, while points accumulates.
 */
#include "world/score.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "app/options.h"
#include "hero/hud/hud.h"
#include "world/record_io.h"
#include "world/world.h"

namespace {

constexpr int32_t kComboBonusPerKill = 10000;
// The game speeds up when more kills than this have come since the last speed-up.
constexpr int32_t kKillsPerSpeedUp = 15;

}  // namespace

Score::Score(World* world) : world(world)
{
    const std::string folder = Options::saveFolder();
    if (folder.empty())
        return;
    std::ifstream in(folder + ".s", std::ios::binary);
    if (!in)
        return;
    // A file cut short holds no score: readInt32 leaves it 0.
    best = record::readInt32(in);
}

// best stays, as it spans games.
void Score::reset()
{
    timePoints = 0;
    distancePoints = 0;
    points = 0;
    hits = 0;
    kills = 0;
    time = 0.0f;
    combo = 0;
    maxCombo = 0;
    comboWindow = 0.0f;
    shots = 0;
    speedUpKills = 0;
}

int Score::praiseMessage(int combo)
{
    static constexpr int kMilestones[] = {10, 25, 50, 70, 100, 200};
    const auto* found = std::find(std::begin(kMilestones), std::end(kMilestones), combo);
    // Position in the list plus one: 10 gives 1, 25 gives 2, 200 gives 6.
    return found == std::end(kMilestones) ? 0 : static_cast<int>(found - kMilestones) + 1;
}

void Score::addKills(int n)
{
    comboWindow = kComboWindow;
    combo += n;
    kills += n;
    if (const int message = praiseMessage(combo))
        world->hud->showMessage(message);
    maxCombo = std::max(maxCombo, combo);
    speedUpKills += n;
    // The 16th kill since the last speed-up triggers the next; kills beyond it in the same call
    // are not carried over.
    if (speedUpKills > kKillsPerSpeedUp) {
        speedUpKills = 0;
        world->increaseSpeed();
    }
}

void Score::update(float dt)
{
    time += dt;
    if (comboWindow <= 0.0f) {
        combo = 0;
    } else {
        comboWindow -= dt;
        if (comboWindow <= 0.0f) {
            // A single kill pays nothing; a combo of 4 pays 40000.
            if (combo > 1) {
                const int32_t bonus = combo * kComboBonusPerKill;
                points += bonus;
                world->hud->addBonusMessage(Hud::kComboBonus, bonus);
            }
            comboWindow = 0.0f;
            combo = 0;
        }
    }
    // Play runs along -z, hence the absolute value: z = -1234.5 gives 123 points, and 12.34
    // seconds give 123 as well.
    const float travelled = std::trunc(std::fabs(world->getPlayerPosition().z()));
    distancePoints = static_cast<int32_t>(travelled * 0.1f);
    timePoints = static_cast<int32_t>(time * 10.0f);
}

uint32_t Score::total() const
{
    return static_cast<uint32_t>(points) + static_cast<uint32_t>(timePoints) + static_cast<uint32_t>(distancePoints);
}

float Score::getPrecision() const
{
    if (shots == 0)
        return 1.0f;
    // Other objects write both counters, so the quotient is held in range even if hits run ahead
    // of shots.
    return std::clamp(static_cast<float>(hits) / static_cast<float>(shots), 0.0f, 1.0f);
}
