/*
 * Loads the real levels and compares what they hold with a table of counts, writes enemies and
 * waves out and reads them back, and checks that the snakes, doors and bosses of the real stages
 * can be played. The record tests work on objects in an EnemyFixture and need no real level. The
 * StageHazards tests each load all the stages anew. Those that need a level in play show and reset
 * it first and deactivate it before going on to the next.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <vector>

#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include "enemies/behaviours/coming_behavior.h"
#include "enemies/behaviours/out_of_screen_leaving.h"
#include "enemies/behaviours/teleport_arrival.h"
#include "enemies/bosses/doppel.h"
#include "enemies/bosses/hebi.h"
#include "enemies/bosses/hebi_small.h"
#include "enemies/door/amado.h"
#include "enemies/door/suicchi.h"
#include "enemies/door/tobira.h"
#include "enemies/enemy.h"
#include "enemies/kinds/delaster.h"
#include "enemies/kinds/resla.h"
#include "enemies/snake/snake.h"
#include "enemies/snake/snake_small.h"
#include "enemies/wave.h"
#include "enemy_fixture.h"
#include "hero/hero.h"
#include "world/collision/collision.h"
#include "world/collision/collision_box.h"
#include "world/obstacles/obstacle.h"
#include "world/world.h"

namespace {

// Serves both for a row of the table and for the result of count, which leaves the name empty.
// waveEnemies is the sum over all waves of a level, not the size of one.
struct LevelCount {
    const char* name;
    int enemies, waves, waveEnemies;
};

// What the level sources under assets/levels place.
const LevelCount kLevels[] = {
    {"0", 4, 7, 26},     {"1_1", 7, 5, 11},   {"1_2", 10, 3, 9},   {"1_3", 8, 4, 9},    {"2_1", 9, 7, 22},
    {"2_2", 11, 7, 19},  {"3_1", 12, 8, 34},  {"3_2", 13, 6, 27},  {"3_3", 9, 12, 50},  {"4_1", 18, 10, 41},
    {"4_2", 22, 9, 38},  {"5_1", 33, 8, 37},  {"5_2", 41, 8, 29},  {"6_1", 32, 15, 67}, {"6_2", 29, 13, 56},
    {"6_3", 41, 10, 36}, {"7_1", 5, 2, 10},   {"7_2", 2, 4, 14},
};

// Walks only the level's own object list and asks each wave for its enemies. The two numbers stay
// apart: the first row has 4 enemies but 26 in waves, so a wave's enemies do not stand in that
// list themselves.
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
    // Loading reports trouble on stderr. Only messages that name Level::load count as a failure
    // here; other output is tolerated, and all of it is shown when the check fails.
    testing::internal::CaptureStderr();
    fixture.loadEverything();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors.find("Level::load"), std::string::npos) << errors;

    std::vector<const Level*> levels;
    for (const World::Stage& stage : fixture.world->getStages())
        for (const osg::ref_ptr<Level>& level : stage)
            levels.push_back(level.get());
    // The title level belongs to no stage. It is put in front to match the table, whose first row
    // is "0".
    levels.insert(levels.begin(), fixture.world->getTitleLevel());
    // The loop pairs levels and rows by position, so with unequal counts it would compare the
    // wrong ones or run past the table.
    ASSERT_EQ(levels.size(), std::size(kLevels));
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const LevelCount& expected = kLevels[i];
        // The name shows that the order agrees as well: the row "1_2" must meet "level/1_2.bin".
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
    // setComing and setLeaving choose a behaviour object besides storing the number. The checks
    // after reading look at both, since a record that brought back only the numbers would leave
    // the enemy arriving in the default way.
    written->setComing(8);
    written->setLeaving(5);
    // Differs from the default distance of 100, so a reader that skipped the field would be
    // noticed.
    written->distance = 140;
    written->parts = 3;
    auto* read = dynamic_cast<Delaster*>(fixture.readBack(written.get()));
    // Null when the record came back as another type, or not at all.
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
    // The path begins at 0.5 s and not at 0, so keys whose times were shifted or renumbered on the
    // way would show up in the first time.
    path->insert(0.5, osg::AnimationPath::ControlPoint(osg::Vec3d(1, 2, -300)));
    path->insert(2.0, osg::AnimationPath::ControlPoint(osg::Vec3d(5, 2, -350)));
    written->setAnimationPath(path);
    auto* read = dynamic_cast<Resla*>(fixture.readBack(written.get()));
    ASSERT_TRUE(read && read->getAnimationPath());
    EXPECT_EQ(read->getAnimationPath()->getTimeControlPointMap().size(), 2u);
    EXPECT_EQ(read->getAnimationPath()->getFirstTime(), 0.5);
    // The enemy was written with an identity matrix. Once read, it stands at the first key of its
    // path.
    EXPECT_EQ(osg::Vec3f(read->getMatrix().getTrans()), osg::Vec3f(1, 2, -300));
}

TEST(EnemyRecords, AWaveRecordReadsBackTheSameWithItsEnemies)
{
    EnemyFixture fixture;
    // The last three arguments are the formation, the number of enemies and the enemy type, as the
    // checks below read them back.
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
    // The loop below indexes both waves up to three, so a shorter one has to end the test here.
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
    // The casts give both pointers the one type that the braced list needs.
    for (Obj* written : {static_cast<Obj*>(enemy.get()), static_cast<Obj*>(wave.get())}) {
        YAML::Emitter out;
        written->writeYaml(out);
        const YAML::Node node = YAML::Load(out.c_str());
        EXPECT_EQ(node["type"].as<std::string>(), written->getType());
        // A fresh object from the factory holds the defaults, so whatever matches afterwards came
        // from the YAML or was a default in the first place.
        osg::ref_ptr<Obj> read = fixture.level->createObject(written->getType());
        read->readYaml(node);
        std::ostringstream first, second;
        // Comparing the two binary records covers each field that a record carries, without naming
        // them one by one.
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

// The real stages, each level set up as the chain sets it up: shown at the origin and reset.
class StageHazards : public testing::Test {
protected:
    // Loading may write to stderr. The text is caught and dropped to keep it out of the test
    // output, because the level loading test already looks at it.
    StageHazards()
    {
        testing::internal::CaptureStderr();
        fixture.loadEverything();
        testing::internal::GetCapturedStderr();
    }

    // Finds objects by dynamic_cast, so objects of derived classes are returned too. Only the
    // level's own list is searched, not the enemies inside waves.
    template <class Kind>
    static std::vector<Kind*> all(const Level* level)
    {
        std::vector<Kind*> found;
        for (Obj* obj : level->getObjects())
            if (auto* kind = dynamic_cast<Kind*>(obj))
                found.push_back(kind);
        return found;
    }

    // Not an override of SetUp, which GoogleTest would run by itself: a test calls this for one
    // level at a time.
    static void setUp(Level* level)
    {
        level->setNodeMask(1);
        level->setPosition(osg::Vec3d());
        level->reset();
    }

    // The counterpart of setUp. Every level is shown at the same origin, so one has to be out of
    // play before the next is set up in its place.
    static void takeDown(Level* level)
    {
        level->deactivate();
        level->setNodeMask(0);
    }

    // Whether a box's bounds meet the rectangle of x and y, whatever its depth.
    static bool meets(const CollisionBox* box, float halfWidth, float halfHeight)
    {
        btVector3 low, high;
        // The bounds are aligned to the axes, so a turned box is measured by the larger upright
        // box around it.
        box->getCollisionShape()->getAabb(box->getWorldTransform(), low, high);
        // Bounds that only touch do not meet. A box from x 3 to 7 misses a rectangle of half width
        // 2, since 3 is not below 2; one from 1 to 7 passes the test in x.
        return low.x() < halfWidth && high.x() > -halfWidth && low.y() < halfHeight && high.y() > -halfHeight;
    }

    WorldFixture fixture{WorldFixture::Data::runFolder};
};

TEST_F(StageHazards, DisksSnakesAndDoorsStandInStagesThreeToSix)
{
    const std::vector<World::Stage>& stages = fixture.world->getStages();
    // Stages are indexed from zero, so 2 to 5 are the stages three to six. The message adds the
    // one back.
    for (std::size_t stage = 2; stage < 6; ++stage) {
        std::map<std::string, int> kinds;
        for (const osg::ref_ptr<Level>& level : stages[stage])
            for (Obj* obj : level->getObjects())
                ++kinds[obj->getType()];
        // Counted over a whole stage, so a kind may be absent from some of its levels. One that is
        // nowhere in the stage reads as 0 from the map and fails.
        for (const char* kind : {"Disk", "Snake", "Tobira"})
            EXPECT_GT(kinds[kind], 0) << kind << " in stage " << stage + 1;
    }
}

TEST_F(StageHazards, EverySnakeArrivesWithItsLinksOpenToShots)
{
    int snakes = 0;
    for (const World::Stage& stage : fixture.world->getStages())
        for (const osg::ref_ptr<Level>& level : stage) {
            setUp(level.get());
            for (Snake* snake : all<Snake>(level.get())) {
                ++snakes;
                ASSERT_TRUE(snake->getComingBehavior());
                // Starts the arrival directly, without flying the player up to each snake. The
                // links' boxes must be in the collision world as soon as it has started.
                snake->getComingBehavior()->start(snake);
                ASSERT_FALSE(snake->segments.empty()) << level->getName();
                // A weaving arrival keeps the boxes out of the world, so a snake left at the
                // default coming type 11 would fail here.
                for (const osg::ref_ptr<SnakeSmall>& link : snake->segments)
                    EXPECT_TRUE(fixture.world->collision->contains(link->getBoxes().front()))
                        << level->getName() << ": a snake arriving with coming type " << snake->coming
                        << " cannot be hit";
            }
            takeDown(level.get());
        }
    // Without a lower limit the test would also pass if no snake were found at all.
    EXPECT_GT(snakes, 10);
}

TEST_F(StageHazards, EveryDoorsSwitchCanBeShotAndTheOpenDoorClearsTheWay)
{
    const HeroProperties& ship = fixture.world->hero->properties;
    // Shots leave from the ship's centre, which stays within the bounds; its body reaches further.
    const float centreX = static_cast<float>(ship.boundX), centreY = static_cast<float>(ship.boundY);
    // The furthest the ship's body reaches from the middle of the track: the limit of its centre
    // plus half its own size.
    const float bodyX = centreX + ship.bodyHalfExtents.x(), bodyY = centreY + ship.bodyHalfExtents.y();
    int doors = 0;
    for (const World::Stage& stage : fixture.world->getStages())
        for (const osg::ref_ptr<Level>& level : stage) {
            setUp(level.get());
            for (Tobira* door : all<Tobira>(level.get())) {
                ++doors;
                ASSERT_EQ(door->switches.size(), 1u);
                Suicchi* lightSwitch = door->switches.front();
                // Measured against the limits of the centre and not of the body, because a shot
                // cannot start further out than the centre can go.
                EXPECT_TRUE(meets(lightSwitch->getBoxes().front(), centreX, centreY))
                    << level->getName() << ": the switch lies beyond the ship's shots";
                bool blocks = false;
                // One closed leaf across the ship's body at the middle of the track is enough; the
                // leaves need not all cover it.
                for (Amado* leaf : door->leaves)
                    blocks = blocks || meets(leaf->getBoxes().front(), ship.bodyHalfExtents.x(), ship.bodyHalfExtents.y());
                EXPECT_TRUE(blocks) << level->getName() << ": the closed door leaves the middle of the track open";

                // A hit of no damage has to be enough to work the switch.
                lightSwitch->hit(0, 0);
                // Three seconds for the leaves to move aside.
                for (int i = 0; i < 300; ++i)
                    door->update(0.01f);
                // Now each leaf has to clear the larger rectangle, everything the body can cover
                // with the centre at its limits, so the ship need not keep to the middle to get
                // through.
                for (Amado* leaf : door->leaves)
                    EXPECT_FALSE(meets(leaf->getBoxes().front(), bodyX, bodyY))
                        << level->getName() << ": an open leaf still stands in the ship's way";
            }
            takeDown(level.get());
        }
    EXPECT_GE(doors, 4);
}

TEST_F(StageHazards, EachBossLevelHoldsItsBossAmongEscortsAndObstacles)
{
    // The seventh stage. Its size is checked first because both levels are taken from it by index.
    const World::Stage& bossStage = fixture.world->getStages()[6];
    ASSERT_EQ(bossStage.size(), 2u);
    const Level* dragonLevel = bossStage[0].get();
    const Level* twinCoreLevel = bossStage[1].get();
    ASSERT_EQ(dragonLevel->getName(), "level/7_1.bin");
    const std::vector<Hebi*> dragons = all<Hebi>(dragonLevel);
    ASSERT_EQ(dragons.size(), 1u);
    int legs = 0;
    // The segments differ in type. Exactly two along the whole dragon have to be legs, however
    // long it is.
    for (const auto& segment : dragons.front()->segments)
        legs += segment->partType == HebiSmall::kLeg ? 1 : 0;
    EXPECT_EQ(legs, 2) << "a dragon of " << dragons.front()->segments.size() << " segments";
    // Nearer, its swings between the attacks carry it behind the player, where it is passed.
    EXPECT_GE(dragons.front()->distance, 150);
    EXPECT_EQ(all<Doppel>(twinCoreLevel).size(), 1u);
    // A dragon belongs only in the first of the two levels.
    EXPECT_TRUE(all<Hebi>(twinCoreLevel).empty());
    for (const Level* level : {dragonLevel, twinCoreLevel}) {
        EXPECT_GE(all<Obstacle>(level).size(), 3u) << level->getName();
        EXPECT_GE(all<Enemy>(level).size(), 2u) << level->getName() << ": escorts";
    }
}

}  // namespace
