/*
 * Builds enemy waves in a fixture level and checks where their enemies stand, which counts are
 * accepted and what a wave pays once its enemies are shot down. The first tests construct waves
 * directly or read them from binary records and YAML, then compare the results with tables and
 * captured stderr lines. The later tests share a fixture whose helper adds a wave to the level and
 * resets it, which moves the enemies from the wave to the level. They then kill enemies and call
 * the wave's update, since the wave bonus is paid there and not at the kill. Score, floating stars
 * and HUD lines are read back from the fixture's world.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "enemies/kinds/delaster.h"
#include "enemies/kinds/evader.h"
#include "enemies/kinds/firecracker.h"
#include "enemies/kinds/fish.h"
#include "enemies/kinds/marower.h"
#include "enemies/kinds/resla.h"
#include "enemies/kinds/shinpuu.h"
#include "enemies/wave.h"
#include "enemy_fixture.h"
#include "hero/hud/hud.h"
#include "hero/weapons/proj.h"
#include "hero/weapons/projectile_system.h"
#include "world/level_fixture.h"
#include "world/score.h"
#include "world/stars/collectible_pool.h"
#include "world/world.h"

namespace {

using Offsets = std::vector<osg::Vec3f>;

// One table row: the arguments given to the Wave constructor and the offset expected for each
// enemy, in the order the wave holds them.
struct Formation {
    int formation, nb, type;
    Offsets offsets;
};

// Rows of formations 0 and 1 are centred on the wave: four enemies 5 apart stand at -7.5, -2.5,
// 2.5 and 7.5. In formation 1 the type sets the gap, 5 for type 1 and 11 for type 2. Formations 4
// and 5 aren't symmetrical for even counts: of four enemies the second pair stands at x 7.5 and
// 12.5, not 2.5 and 7.5. Formations 7 and 8 place all but the last enemy as 4 and 5 would, and the
// last one at y 10 or -10. In 6 and 9 the enemies share the wave's own point.
const Formation kFormations[] = {
    {0, 3, 1, {{-10, 0, 0}, {0, 0, 0}, {10, 0, 0}}},
    {0, 3, 2, {{-10, 0, 0}, {0, 0, 0}, {10, 0, 0}}},
    {1, 4, 1, {{0, -7.5f, 0}, {0, -2.5f, 0}, {0, 2.5f, 0}, {0, 7.5f, 0}}},
    {1, 4, 2, {{0, -16.5f, 0}, {0, -5.5f, 0}, {0, 5.5f, 0}, {0, 16.5f, 0}}},
    {2, 3, 4, {{-5, 5, 0}, {0, 0, 0}, {5, -5, 0}}},
    {3, 3, 4, {{5, 5, 0}, {0, 0, 0}, {-5, -5, 0}}},
    {4, 5, 4, {{-10, 10, -10}, {-5, 5, -5}, {0, 0, 0}, {5, 5, -5}, {10, 10, -10}}},
    {4, 4, 4, {{-7.5f, 7.5f, -7.5f}, {-2.5f, 2.5f, -2.5f}, {7.5f, 2.5f, -2.5f}, {12.5f, 7.5f, -7.5f}}},
    {5, 5, 4, {{-10, -10, 10}, {-5, -5, 5}, {0, 0, 0}, {5, -5, 5}, {10, -10, 10}}},
    {5, 4, 4, {{-7.5f, -7.5f, 7.5f}, {-2.5f, -2.5f, 2.5f}, {7.5f, -2.5f, 2.5f}, {12.5f, -7.5f, 7.5f}}},
    {7, 6, 4, {{-10, 10, -10}, {-5, 5, -5}, {0, 0, 0}, {5, 5, -5}, {10, 10, -10}, {0, 10, 0}}},
    {8, 6, 4, {{-10, -10, 10}, {-5, -5, 5}, {0, 0, 0}, {5, -5, 5}, {10, -10, 10}, {0, -10, 0}}},
    {7, 2, 4, {{0, 0, 0}, {0, 10, 0}}},
    {7, 3, 4, {{-2.5f, 2.5f, -2.5f}, {7.5f, 2.5f, -2.5f}, {0, 10, 0}}},
    {6, 3, 4, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
    {9, 2, 4, {{0, 0, 0}, {0, 0, 0}}},
};

TEST(WaveFormations, EveryFormationPlacesItsEnemies)
{
    EnemyFixture fixture;
    for (const Formation& f : kFormations) {
        SCOPED_TRACE("formation " + std::to_string(f.formation) + " of " + std::to_string(f.nb));
        // With an identity pose the enemy's matrix translation must equal its offset, so both can
        // be compared with the same table value.
        osg::ref_ptr<Wave> wave = new Wave(fixture.level.get(), osg::Matrixd::identity(), f.formation, f.nb, f.type);
        // This has to stop the test on a mismatch, because the loop below indexes the enemies by
        // the table's length.
        ASSERT_EQ(wave->getEnemies().size(), f.offsets.size());
        for (std::size_t i = 0; i < f.offsets.size(); ++i) {
            const Enemy* enemy = wave->getEnemies()[i];
            EXPECT_EQ(enemy->formationOffset, f.offsets[i]) << "enemy " << i;
            EXPECT_EQ(osg::Vec3f(enemy->getMatrix().getTrans()), f.offsets[i]) << "enemy " << i;
            // Before the first reset the enemies are still children of the wave itself.
            EXPECT_EQ(enemy->getParent(0), wave.get());
        }
    }
}

TEST(WaveFormations, TheEnemyTypeChoosesTheKind)
{
    EnemyFixture fixture;
    // Types 1 to 6 each have their own class. The values just outside that range, 0 and 7, both
    // give a Shinpuu.
    const std::pair<int, const std::type_info*> kinds[] = {
        {1, &typeid(Resla)},   {2, &typeid(Marower)}, {3, &typeid(Firecracker)}, {4, &typeid(Delaster)},
        {5, &typeid(Evader)},  {6, &typeid(Fish)},    {0, &typeid(Shinpuu)},     {7, &typeid(Shinpuu)},
    };
    for (const auto& [type, kind] : kinds) {
        osg::ref_ptr<Wave> wave = new Wave(fixture.level.get(), osg::Matrixd::identity(), 0, 1, type);
        // Dereferencing the pointer makes typeid report the dynamic class of the enemy. Comparing
        // pointers would give the same Enemy type for each row.
        EXPECT_EQ(typeid(*wave->getEnemies().front()), *kind) << type;
    }
}

// How many lines of the output begin with the prefix.
int linesStartingWith(const std::string& output, const std::string& prefix)
{
    std::istringstream lines(output);
    int count = 0;
    // Searching backwards from position 0 can match only at the start of the line, so a prefix
    // that appears further along isn't counted.
    for (std::string line; std::getline(lines, line);)
        count += line.rfind(prefix, 0) == 0 ? 1 : 0;
    return count;
}

TEST(WaveCount, ACountNoFormationCanPlaceBuildsNoneWithOneLineWhereverItIsRead)
{
    struct Case {
        int asked;
        std::size_t built;
    };
    // The limit itself is accepted and one more is refused outright, not clamped: a count above
    // the limit builds 0 enemies. Zero also builds none, but is a valid request and so writes no
    // line.
    const Case cases[] = {{INT_MAX, 0}, {100000, 0}, {Wave::kMaxEnemies + 1, 0}, {INT_MIN, 0}, {-1, 0},
                          {Wave::kMaxEnemies, Wave::kMaxEnemies}, {6, 6}, {0, 0}};
    EnemyFixture fixture;
    for (const Case& c : cases) {
        for (int formation : {0, 4, 7}) {
            SCOPED_TRACE(testing::Message() << c.asked << " in formation " << formation);
            // The field order must match what readRecord consumes: formation, count and enemy type
            // come first, and the 150 just before the pose is read back below as the distance.
            const std::string record = LevelBytes()
                                           .int32(formation)
                                           .int32(c.asked)
                                           .int32(4)
                                           .int32(1)
                                           .int32(9)
                                           .int32(150)
                                           .fixedPose({0, 8, -350}, {1, 1, 1})
                                           .str();
            const std::string yaml = "{formation: " + std::to_string(formation) + ", nb: " + std::to_string(c.asked) +
                                     ", enemy_type: 4, position: [0, 8, -350], orientation: [0, 0, 0, 1], "
                                     "scale: [1, 1, 1]}";
            osg::ref_ptr<Wave> fromRecord = new Wave(fixture.level.get(), osg::Matrixd::identity());
            osg::ref_ptr<Wave> fromYaml = new Wave(fixture.level.get(), osg::Matrixd::identity());
            // The capture spans all three ways of building the wave, so a refused count must give
            // three lines, one from each.
            testing::internal::CaptureStderr();
            std::istringstream in(record);
            fromRecord->readRecord(in);
            fromYaml->readYaml(YAML::Load(yaml));
            osg::ref_ptr<Wave> built = new Wave(fixture.level.get(), osg::Matrixd::identity(), formation, c.asked, 4);
            const std::string errors = testing::internal::GetCapturedStderr();

            // The stream must still be good after the read, showing that a refused count neither
            // fails it nor runs past the end of the record.
            EXPECT_TRUE(in);
            for (const Wave* wave : {fromRecord.get(), fromYaml.get(), built.get()}) {
                EXPECT_EQ(wave->getEnemies().size(), c.built);
                EXPECT_EQ(wave->getNumChildren(), c.built);
                // The stored count follows what was built, so a refused INT_MAX leaves nb at 0 and
                // can't be used later as a loop bound.
                EXPECT_EQ(wave->nb, static_cast<int>(c.built));
            }
            // The rest of the record is read all the same.
            EXPECT_EQ(fromRecord->distance, 150);
            EXPECT_EQ(osg::Vec3f(fromRecord->getMatrix().getTrans()), osg::Vec3f(0, 8, -350));
            const bool placeable = c.asked >= 0 && c.asked <= Wave::kMaxEnemies;
            EXPECT_EQ(linesStartingWith(errors, "Wave::createEnemies : " + std::to_string(c.asked) + " enemies asked for"),
                      placeable ? 0 : 3)
                << errors;
            // The static function applies the same limit by itself. It runs after the capture has
            // ended, so it has no part in the line count above.
            EXPECT_EQ(Wave::formationOffsets(formation, c.asked, 4).size(), c.built);
        }
    }
}

TEST(WaveCount, AHugeCountInALevelFileLeavesTheRestOfTheLevelWhole)
{
    WorldFixture world;
    // The bad wave comes first, so the good wave, the rail and the trailer come out right only if
    // the reader skips none of the bad wave's remaining fields.
    world.writeLevel("1_1.bin", LevelBytes()
                                    .int32(3)
                                    .name("Wave")
                                    .int32(0)
                                    .int32(INT_MAX)
                                    .int32(4)
                                    .int32(1)
                                    .int32(9)
                                    .int32(150)
                                    .fixedPose({0, 0, -350}, {1, 1, 1})
                                    .name("Wave")
                                    .int32(0)
                                    .int32(3)
                                    .int32(4)
                                    .int32(1)
                                    .int32(9)
                                    .int32(150)
                                    .fixedPose({0, 0, -650}, {1, 1, 1})
                                    .rail(52, 5200)
                                    .trailer(0.5f, 0.5f, 0.5f, 1)
                                    .str());
    osg::ref_ptr<Level> level = new Level(world.world);
    testing::internal::CaptureStderr();
    int calls = 0;
    // Loading may take several calls, each returning false until the level is done. The limit of
    // ten keeps the test from hanging if it never finishes.
    while (calls < 10 && !level->load("level/1_1.bin"))
        ++calls;
    const std::string errors = testing::internal::GetCapturedStderr();
    // Both objects must exist before they are indexed and cast below; the static casts do no check
    // of their own.
    ASSERT_EQ(level->getObjects().size(), 2u);
    EXPECT_TRUE(static_cast<Wave*>(level->getObjects()[0])->getEnemies().empty());
    EXPECT_EQ(static_cast<Wave*>(level->getObjects()[1])->getEnemies().size(), 3u);
    EXPECT_TRUE(level->path);
    EXPECT_EQ(level->clearColour, osg::Vec4f(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(linesStartingWith(errors, "Wave::createEnemies : "), 1) << errors;
    EXPECT_EQ(linesStartingWith(errors, "Level::load : "), 0) << errors;
}

// Shared base for the tests that play a wave. The constructor argument chooses which data the
// world is given, none by default, and a derived fixture can ask for more.
class WaveTest : public testing::Test {
protected:
    explicit WaveTest(WorldFixture::Data data = WorldFixture::Data::none) : fixture(data) {}

    // Returns a wave in formation 0, ready to be updated, with its enemies spread along x around
    // the position. The level holds the reference, so the raw pointer stays valid while the
    // fixture keeps the level and the wave remains in it.
    Wave* wave(int nb, int type, const osg::Vec3f& position = {0, 0, -500})
    {
        auto* created = new Wave(fixture.level.get(), osg::Matrixd::translate(position), 0, nb, type);
        // These are set before the reset because it passes them on to the enemies.
        created->coming = 3;
        created->leaving = 4;
        created->distance = 80;
        fixture.level->addChild(created);
        created->reset();
        return created;
    }

    // Makes the enemy visible and attacking, then deals 1000 damage in one hit. Each Delaster
    // killed this way adds 50 points.
    static void shootDown(Enemy* enemy)
    {
        enemy->setVisible(true);
        enemy->setState(kEnemyAttacking);
        enemy->hit(0, 1000);
    }

    int points() const { return fixture.world.world->score->points; }

    // The pool keeps its stars whatever their state, so the floating ones are picked out by state.
    // The returned pointers don't own the stars.
    std::vector<const Collectible*> floatingStars() const
    {
        std::vector<const Collectible*> found;
        for (const auto& star : fixture.world.world->collectibles->collectibles_)
            if (star->state_ == Collectible::kFloating)
                found.push_back(star.get());
        return found;
    }

    std::vector<std::string> hudLines() const
    {
        const Hud& hud = *fixture.world.world->hud;
        std::vector<std::string> lines;
        // The two arrays run in parallel: a text counts only while its slot is marked as used, so
        // stale text is left out.
        for (std::size_t i = 0; i < hud.bonusLines.size(); ++i)
            if (hud.bonusUsed[i])
                lines.push_back(hud.bonusLines[i]->getText().createUTF8EncodedString());
        return lines;
    }

    // Counts by prefix, so other bonus lines on the HUD don't matter and a wave line with an
    // unexpected amount is still noticed.
    std::size_t waveLines() const
    {
        std::size_t count = 0;
        for (const std::string& line : hudLines())
            count += line.rfind("wave +", 0) == 0;
        return count;
    }

    EnemyFixture fixture;
};

// The wave's prize is a real star, with its models and labels.
class WaveDrop : public WaveTest {
protected:
    WaveDrop() : WaveTest(WorldFixture::Data::runFolder) {}
};

TEST_F(WaveTest, TheFirstResetHandsTheEnemiesToTheLevelAtTheirPlaces)
{
    Wave* three = wave(3, 4, {5, 6, -500});
    for (Enemy* enemy : three->getEnemies()) {
        EXPECT_EQ(enemy->getParent(0), fixture.level.get());
        // A single parent shows that the enemy was taken off the wave and not just added to the
        // level as well, which would draw it twice.
        EXPECT_EQ(enemy->getNumParents(), 1u);
        EXPECT_EQ(osg::Vec3f(enemy->getMatrix().getTrans()), osg::Vec3f(5, 6, -500) + enemy->formationOffset);
        EXPECT_EQ(enemy->coming, 3);
        EXPECT_EQ(enemy->leaving, 4);
        EXPECT_EQ(enemy->distance, 80);
    }
    // Later resets leave them where they are.
    three->reset();
    // The wave's x of 5 plus the first offset of -10 gives -5. Applying the offset again at the
    // second reset would give a different place.
    EXPECT_EQ(osg::Vec3f(three->getEnemies().front()->getMatrix().getTrans()), osg::Vec3f(-5, 6, -500));
}

TEST_F(WaveTest, ThreeDelasterShotDownPayOneHundredAndFifty)
{
    Wave* three = wave(3, 4);
    three->update(0.01f);
    for (Enemy* enemy : three->getEnemies())
        shootDown(enemy);
    // Three kills at 50 points each. The wave's own 150 is still missing, as no update has run
    // since the kills.
    EXPECT_EQ(points(), 150);
    three->update(0.01f);
    EXPECT_TRUE(three->isCompleted());
    // The update adds the wave bonus of 150 to the 150 from the kills.
    EXPECT_EQ(points(), 300);
    // The prize falls from the kill farthest along the track.
    EXPECT_FLOAT_EQ(three->dropPoint.z(), -500.0f);
    three->update(0.01f);
    EXPECT_EQ(points(), 300);
    // A new pass of the level pays again.
    three->reset();
    EXPECT_FALSE(three->isCompleted());
}

TEST_F(WaveDrop, ThreeKillsPayOnceWriteTheLineAndDropOneStarAheadOfTheFarthest)
{
    Wave* three = wave(3, 4);
    three->update(0.01f);
    // Killed at different depths: the second farthest along the track.
    const osg::Vec3f places[] = {{3, 4, -520}, {-6, 2, -560}, {8, -5, -540}};
    for (std::size_t i = 0; i < 3; ++i) {
        Enemy* enemy = three->getEnemies()[i];
        enemy->setMatrix(osg::Matrixd::translate(places[i]));
        shootDown(enemy);
    }
    // Taken from the recorded death position and not from the table, since the star is placed from
    // what the enemy stored when it died. Farther along the track means a smaller z.
    const osg::Vec3f farthest = three->getEnemies()[1]->deathPosition;
    for (const Enemy* enemy : three->getEnemies())
        ASSERT_GE(enemy->deathPosition.z(), farthest.z());
    // The strict comparison rules out a tie, so a wave that simply used its last kill would drop
    // the star in the wrong place.
    ASSERT_LT(farthest.z(), three->getEnemies()[2]->deathPosition.z());
    EXPECT_TRUE(floatingStars().empty());
    EXPECT_EQ(waveLines(), 0u);

    three->update(0.01f);
    EXPECT_EQ(points(), 300);
    const std::vector<const Collectible*> stars = floatingStars();
    ASSERT_EQ(stars.size(), 1u);
    // The star appears 100 units beyond the farthest kill: a death at z -560 would put it at z
    // -660.
    EXPECT_EQ(osg::Vec3f(stars.front()->getMatrix().getTrans()), farthest - osg::Vec3f(0, 0, 100));
    const std::vector<std::string> lines = hudLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "wave +150"), 1) << testing::PrintToString(lines);
    EXPECT_EQ(waveLines(), 1u);

    // Once paid, it pays, writes and drops nothing more.
    for (int i = 0; i < 20; ++i)
        three->update(0.01f);
    EXPECT_EQ(points(), 300);
    EXPECT_EQ(floatingStars().size(), 1u);
    EXPECT_EQ(waveLines(), 1u);
}

// A lone enemy gives the 50 points of its kill but no bonus, star or line, and the wave isn't
// marked completed even though all its enemies are dead.
TEST_F(WaveTest, OneEnemyNeverPays)
{
    Wave* one = wave(1, 4);
    shootDown(one->getEnemies().front());
    one->update(0.01f);
    EXPECT_FALSE(one->isCompleted());
    EXPECT_EQ(points(), 50);
    EXPECT_TRUE(floatingStars().empty());
    EXPECT_EQ(waveLines(), 0u);
}

TEST_F(WaveTest, APassedEnemyNeverPaysAndTheWaveKeepsUpdating)
{
    Wave* two = wave(2, 4);
    shootDown(two->getEnemies()[0]);
    // This enemy is gone without being killed, so the wave has no enemies left to fight but one
    // kill too few. The ten updates check that the bonus doesn't arrive late either.
    two->getEnemies()[1]->leaveScene();
    for (int i = 0; i < 10; ++i)
        two->update(0.01f);
    EXPECT_FALSE(two->isCompleted());
    EXPECT_EQ(points(), 50);
    EXPECT_TRUE(floatingStars().empty());
    EXPECT_EQ(waveLines(), 0u);
}

TEST_F(WaveTest, ShotsOfACompletedWaveFlyOnUntilTheyAreGone)
{
    Wave* two = wave(2, 4);
    for (Enemy* enemy : two->getEnemies()) {
        enemy->setVisible(true);
        enemy->fireLaser();
    }
    ProjectileSystem* gun = two->getEnemies()[0]->laserGun;
    const Proj* shot = nullptr;
    // Picks an active shot from the pool; if several are active, the last one found is followed.
    for (const Proj* p : gun->getPool())
        if (p->isActive())
            shot = p;
    ASSERT_TRUE(shot);
    for (Enemy* enemy : two->getEnemies())
        shootDown(enemy);
    two->update(0.01f);
    ASSERT_TRUE(two->isCompleted());
    // The position is copied before the update, so the distance flown can be measured afterwards.
    const osg::Vec3d before = shot->getPosition();
    // The wave has already paid and completed here, so any movement comes from an update that
    // still drives the shots. A step of 0.1 must carry the shot more than one unit.
    two->update(0.1f);
    EXPECT_GT((shot->getPosition() - before).length(), 1.0);
}

}  // namespace
