#include <gtest/gtest.h>

#include <sstream>

#include "enemies/delaster.h"
#include "enemies/enemy.h"
#include "enemies/out_of_screen_leaving.h"
#include "enemies/resla.h"
#include "enemies/teleport_arrival.h"
#include "enemies/wave.h"
#include "enemy_fixture.h"
#include "world/world.h"

namespace {

struct LevelCount {
    const char* name;
    int enemies, waves, waveEnemies;
};

// What the level sources under assets/levels place.
const LevelCount kLevels[] = {
    {"0", 4, 7, 26},     {"1_1", 7, 5, 11},   {"1_2", 10, 3, 9},   {"1_3", 8, 4, 9},    {"2_1", 9, 7, 22},
    {"2_2", 11, 7, 19},  {"3_1", 10, 8, 34},  {"3_2", 11, 6, 27},  {"3_3", 7, 12, 50},  {"4_1", 15, 10, 41},
    {"4_2", 18, 9, 38},  {"5_1", 29, 8, 37},  {"5_2", 37, 8, 29},  {"6_1", 27, 15, 67}, {"6_2", 24, 13, 56},
    {"6_3", 36, 10, 36}, {"7_1", 4, 2, 10},   {"7_2", 1, 4, 14},
};

LevelCount count(const Level* level)
{
    LevelCount counted{"", 0, 0, 0};
    for (Obj* obj : level->getObjects()) {
        if (dynamic_cast<Enemy*>(obj))
            ++counted.enemies;
        if (auto* wave = dynamic_cast<Wave*>(obj)) {
            ++counted.waves;
            counted.waveEnemies += static_cast<int>(wave->getEnemies().size());
        }
    }
    return counted;
}

TEST(RealLevels, LoadWithTheirEnemiesAndWaves)
{
    WorldFixture fixture(WorldFixture::Data::runFolder);
    testing::internal::CaptureStderr();
    fixture.loadEverything();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors.find("Level::load"), std::string::npos) << errors;

    std::vector<const Level*> levels;
    for (const World::Stage& stage : fixture.world->getStages())
        for (const osg::ref_ptr<Level>& level : stage)
            levels.push_back(level.get());
    levels.insert(levels.begin(), fixture.world->getTitleLevel());
    ASSERT_EQ(levels.size(), std::size(kLevels));
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const LevelCount& expected = kLevels[i];
        EXPECT_EQ(levels[i]->getName(), std::string("level/") + expected.name + ".bin");
        const LevelCount counted = count(levels[i]);
        EXPECT_EQ(counted.enemies, expected.enemies) << expected.name;
        EXPECT_EQ(counted.waves, expected.waves) << expected.name;
        EXPECT_EQ(counted.waveEnemies, expected.waveEnemies) << expected.name;
    }
}

TEST(EnemyRecords, AnEnemyRecordReadsBackTheSame)
{
    EnemyFixture fixture;
    osg::ref_ptr<Delaster> written = new Delaster(fixture.level.get(), osg::Matrixd::translate(4, -3, -900));
    written->setComing(8);
    written->setLeaving(5);
    written->distance = 140;
    written->parts = 3;
    auto* read = dynamic_cast<Delaster*>(fixture.readBack(written.get()));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->coming, 8);
    EXPECT_TRUE(dynamic_cast<TeleportArrival*>(read->getComingBehavior()));
    EXPECT_EQ(read->leaving, 5);
    EXPECT_TRUE(dynamic_cast<OutOfScreenLeaving*>(read->getLeavingBehavior()));
    EXPECT_EQ(read->distance, 140);
    EXPECT_EQ(read->parts, 3);
    EXPECT_EQ(osg::Vec3f(read->getMatrix().getTrans()), osg::Vec3f(4, -3, -900));
}

TEST(EnemyRecords, AKeyframedEnemyKeepsItsPath)
{
    EnemyFixture fixture;
    osg::ref_ptr<Resla> written = new Resla(fixture.level.get(), osg::Matrixd::identity());
    osg::ref_ptr<osg::AnimationPath> path = new osg::AnimationPath;
    path->insert(0.5, osg::AnimationPath::ControlPoint(osg::Vec3d(1, 2, -300)));
    path->insert(2.0, osg::AnimationPath::ControlPoint(osg::Vec3d(5, 2, -350)));
    written->setAnimationPath(path);
    auto* read = dynamic_cast<Resla*>(fixture.readBack(written.get()));
    ASSERT_TRUE(read && read->getAnimationPath());
    EXPECT_EQ(read->getAnimationPath()->getTimeControlPointMap().size(), 2u);
    EXPECT_EQ(read->getAnimationPath()->getFirstTime(), 0.5);
    EXPECT_EQ(osg::Vec3f(read->getMatrix().getTrans()), osg::Vec3f(1, 2, -300));
}

TEST(EnemyRecords, AWaveRecordReadsBackTheSameWithItsEnemies)
{
    EnemyFixture fixture;
    osg::ref_ptr<Wave> written = new Wave(fixture.level.get(), osg::Matrixd::translate(10, 0, -700), 7, 3, 1);
    written->coming = 2;
    written->leaving = 9;
    written->distance = 120;
    auto* read = dynamic_cast<Wave*>(fixture.readBack(written.get()));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->formation, 7);
    EXPECT_EQ(read->nb, 3);
    EXPECT_EQ(read->enemy_type, 1);
    EXPECT_EQ(read->coming, 2);
    EXPECT_EQ(read->leaving, 9);
    EXPECT_EQ(read->distance, 120);
    EXPECT_EQ(osg::Vec3f(read->getMatrix().getTrans()), osg::Vec3f(10, 0, -700));
    ASSERT_EQ(read->getEnemies().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(read->getEnemies()[i]->formationOffset, written->getEnemies()[i]->formationOffset);
}

TEST(EnemyRecords, TheYamlFormsReadBackTheSame)
{
    EnemyFixture fixture;
    osg::ref_ptr<Delaster> enemy = new Delaster(fixture.level.get(), osg::Matrixd::translate(4, -3, -900));
    enemy->setComing(9);
    enemy->setLeaving(1);
    enemy->distance = 160;
    osg::ref_ptr<Wave> wave = new Wave(fixture.level.get(), osg::Matrixd::translate(0, 5, -400), 4, 5, 4);
    wave->coming = 8;
    wave->distance = 130;
    for (Obj* written : {static_cast<Obj*>(enemy.get()), static_cast<Obj*>(wave.get())}) {
        YAML::Emitter out;
        written->writeYaml(out);
        const YAML::Node node = YAML::Load(out.c_str());
        EXPECT_EQ(node["type"].as<std::string>(), written->getType());
        osg::ref_ptr<Obj> read = fixture.level->createObject(written->getType());
        read->readYaml(node);
        std::ostringstream first, second;
        written->writeRecord(first);
        read->writeRecord(second);
        EXPECT_EQ(first.str(), second.str()) << written->getType();
    }
    // Absent keys leave the defaults; a value that is no number is refused.
    osg::ref_ptr<Obj> bare = fixture.level->createObject("Delaster");
    bare->readYaml(YAML::Load("{position: [0, 0, -100], orientation: [0, 0, 0, 1], scale: [1, 1, 1]}"));
    EXPECT_EQ(static_cast<Enemy*>(bare.get())->distance, 100);
    EXPECT_THROW(bare->readYaml(YAML::Load("{coming: left}")), YAML::Exception);
}

}  // namespace
