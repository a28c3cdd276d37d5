#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <typeinfo>
#include <vector>

#include "enemies/delaster.h"
#include "enemies/evader.h"
#include "enemies/firecracker.h"
#include "enemies/fish.h"
#include "enemies/marower.h"
#include "enemies/resla.h"
#include "enemies/shinpuu.h"
#include "enemies/wave.h"
#include "enemy_fixture.h"
#include "hero/hud.h"
#include "hero/proj.h"
#include "hero/projectile_system.h"
#include "world/collectible_pool.h"
#include "world/score.h"
#include "world/world.h"

namespace {

using Offsets = std::vector<osg::Vec3f>;

struct Formation {
    int formation, nb, type;
    Offsets offsets;
};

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
        osg::ref_ptr<Wave> wave = new Wave(fixture.level.get(), osg::Matrixd::identity(), f.formation, f.nb, f.type);
        ASSERT_EQ(wave->getEnemies().size(), f.offsets.size());
        for (std::size_t i = 0; i < f.offsets.size(); ++i) {
            const Enemy* enemy = wave->getEnemies()[i];
            EXPECT_EQ(enemy->formationOffset, f.offsets[i]) << "enemy " << i;
            EXPECT_EQ(osg::Vec3f(enemy->getMatrix().getTrans()), f.offsets[i]) << "enemy " << i;
            EXPECT_EQ(enemy->getParent(0), wave.get());
        }
    }
}

TEST(WaveFormations, TheEnemyTypeChoosesTheKind)
{
    EnemyFixture fixture;
    const std::pair<int, const std::type_info*> kinds[] = {
        {1, &typeid(Resla)},   {2, &typeid(Marower)}, {3, &typeid(Firecracker)}, {4, &typeid(Delaster)},
        {5, &typeid(Evader)},  {6, &typeid(Fish)},    {0, &typeid(Shinpuu)},     {7, &typeid(Shinpuu)},
    };
    for (const auto& [type, kind] : kinds) {
        osg::ref_ptr<Wave> wave = new Wave(fixture.level.get(), osg::Matrixd::identity(), 0, 1, type);
        EXPECT_EQ(typeid(*wave->getEnemies().front()), *kind) << type;
    }
}

class WaveTest : public testing::Test {
protected:
    explicit WaveTest(WorldFixture::Data data = WorldFixture::Data::none) : fixture(data) {}

    Wave* wave(int nb, int type, const osg::Vec3f& position = {0, 0, -500})
    {
        auto* created = new Wave(fixture.level.get(), osg::Matrixd::translate(position), 0, nb, type);
        created->coming = 3;
        created->leaving = 4;
        created->distance = 80;
        fixture.level->addChild(created);
        created->reset();
        return created;
    }

    static void shootDown(Enemy* enemy)
    {
        enemy->setVisible(true);
        enemy->setState(kEnemyAttacking);
        enemy->hit(0, 1000);
    }

    int points() const { return fixture.world.world->score->points; }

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
        for (std::size_t i = 0; i < hud.bonusLines.size(); ++i)
            if (hud.bonusUsed[i])
                lines.push_back(hud.bonusLines[i]->getText().createUTF8EncodedString());
        return lines;
    }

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
        EXPECT_EQ(enemy->getNumParents(), 1u);
        EXPECT_EQ(osg::Vec3f(enemy->getMatrix().getTrans()), osg::Vec3f(5, 6, -500) + enemy->formationOffset);
        EXPECT_EQ(enemy->coming, 3);
        EXPECT_EQ(enemy->leaving, 4);
        EXPECT_EQ(enemy->distance, 80);
    }
    // Later resets leave them where they are.
    three->reset();
    EXPECT_EQ(osg::Vec3f(three->getEnemies().front()->getMatrix().getTrans()), osg::Vec3f(-5, 6, -500));
}

TEST_F(WaveTest, ThreeDelasterShotDownPayOneHundredAndFifty)
{
    Wave* three = wave(3, 4);
    three->update(0.01f);
    for (Enemy* enemy : three->getEnemies())
        shootDown(enemy);
    EXPECT_EQ(points(), 150);
    three->update(0.01f);
    EXPECT_TRUE(three->isCompleted());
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
    const osg::Vec3f farthest = three->getEnemies()[1]->deathPosition;
    for (const Enemy* enemy : three->getEnemies())
        ASSERT_GE(enemy->deathPosition.z(), farthest.z());
    ASSERT_LT(farthest.z(), three->getEnemies()[2]->deathPosition.z());
    EXPECT_TRUE(floatingStars().empty());
    EXPECT_EQ(waveLines(), 0u);

    three->update(0.01f);
    EXPECT_EQ(points(), 300);
    const std::vector<const Collectible*> stars = floatingStars();
    ASSERT_EQ(stars.size(), 1u);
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
    for (const Proj* p : gun->getPool())
        if (p->isActive())
            shot = p;
    ASSERT_TRUE(shot);
    for (Enemy* enemy : two->getEnemies())
        shootDown(enemy);
    two->update(0.01f);
    ASSERT_TRUE(two->isCompleted());
    const osg::Vec3d before = shot->getPosition();
    two->update(0.1f);
    EXPECT_GT((shot->getPosition() - before).length(), 1.0);
}

}  // namespace
