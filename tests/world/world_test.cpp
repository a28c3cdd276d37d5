/*
 * Tests World through a WorldFixture: loading in steps, the difficulty, the player position, the
 * scene graph it builds and what it leaves behind when deleted. The loading tests call a step
 * function until it returns true and count the calls. The level files are tiny ones written by the
 * test, while the teardown test plays on the run folder's data.
 */
#include <gtest/gtest.h>

#include <osg/observer_ptr>

#include "level_fixture.h"
#include "world_fixture.h"

namespace {

const char* const kStageFiles[] = {"1_1.bin", "1_2.bin", "1_3.bin", "2_1.bin", "2_2.bin", "3_1.bin",
                                   "3_2.bin", "3_3.bin", "4_1.bin", "4_2.bin", "5_1.bin", "5_2.bin",
                                   "6_1.bin", "6_2.bin", "6_3.bin", "7_1.bin", "7_2.bin"};

// A level of one record: its rail, as long as the given length.
std::string railOnly(float length)
{
    LevelBytes bytes;
    bytes.int32(1).rail(1, length);
    return bytes.trailer(0, 0, 0, 1).str();
}

TEST(WorldLoading, LevelsLoadOneStepPerCallInFileOrder)
{
    WorldFixture fixture;
    float length = 1000.0f;
    // Each file gets its own rail length, 1010, 1020 and so on up to 1170, so a level's rail end
    // tells which file it was loaded from.
    for (const char* file : kStageFiles)
        fixture.writeLevel(file, railOnly(length += 10.0f));
    fixture.writeLevel("0.bin", railOnly(3000.0f));
    World& world = *fixture.world;

    // Names, cursor, per stage one call at each end and per level one creating call and the
    // three of its load, then the title level's creation and its load.
    const int expectedCalls = 1 + 1 + 7 * 2 + 17 * (1 + 3) + 1 + 3;
    int calls = 0;
    // The call that returns true is not counted by the loop, hence calls + 1 below; the sum above
    // comes to 88. The limit of 1000 stops a loader that never finishes.
    while (!world.loadLevelsStep() && calls < 1000)
        ++calls;
    EXPECT_EQ(calls + 1, expectedCalls);
    EXPECT_TRUE(world.loadLevelsStep());

    std::vector<std::size_t> sizes;
    float expectedLength = 1000.0f;
    for (const World::Stage& stage : world.getStages()) {
        sizes.push_back(stage.size());
        for (const osg::ref_ptr<Level>& level : stage) {
            // The rail runs along -z, and the expected length grows by 10 per level in step with
            // the writing loop, so a level out of order fails here.
            EXPECT_EQ(level->railEnd().z(), -(expectedLength += 10.0f)) << level->getName();
            EXPECT_EQ(level->getNodeMask(), 0u);
            EXPECT_TRUE(world.sceneGroup->containsNode(level.get()));
        }
    }
    EXPECT_EQ(sizes, (std::vector<std::size_t>{3, 2, 3, 2, 2, 3, 2}));
    ASSERT_NE(world.getTitleLevel(), nullptr);
    EXPECT_EQ(world.getTitleLevel()->getName(), "level/0.bin");
    EXPECT_EQ(world.getTitleLevel()->getNodeMask(), 0u);
}

TEST(WorldLoading, ResourcesAreDoneWithTheDestroySound)
{
    WorldFixture fixture;
    World& world = *fixture.world;
    testing::internal::CaptureStderr();  // no sound files here: the audio reports them
    // Collision, ship, four music steps, then the destroy sound.
    for (int call = 1; call < 7; ++call)
        EXPECT_FALSE(world.loadResourcesStep()) << call;
    EXPECT_TRUE(world.loadResourcesStep());
    EXPECT_TRUE(world.loadResourcesStep());
    testing::internal::GetCapturedStderr();
}

TEST(World, DifficultyIsTheSpeedFactorHeldToTheCap)
{
    WorldFixture fixture;
    World& world = *fixture.world;
    world.speedFactor = 3.0f;
    EXPECT_EQ(world.getDifficulty(), 3.0f);  // no level yet
    osg::ref_ptr<Level> level = new Level(&world);
    level->speedCap = 2.5f;
    world.currentLevel = level.get();
    EXPECT_EQ(world.getDifficulty(), 2.5f);
    world.speedFactor = 1.5f;
    EXPECT_EQ(world.getDifficulty(), 1.5f);
    // Taken off again so that the world is not destroyed with this hand-made level as its current
    // one.
    world.currentLevel = nullptr;
}

TEST(World, PlayerPositionIsTheHolders)
{
    WorldFixture fixture;
    fixture.world->holder->setPosition(osg::Vec3d(1.5, -2.25, -1234.5));
    // The values are exact in float as well as double, so plain equality holds.
    EXPECT_EQ(fixture.world->getPlayerPosition(), osg::Vec3f(1.5f, -2.25f, -1234.5f));
}

TEST(World, HangsItsGroupsUnderTheViewersScene)
{
    WorldFixture fixture;
    osg::Group* scene = fixture.viewer->getSceneData()->asGroup();
    ASSERT_EQ(scene->getNumChildren(), 1u);
    osg::Group* top = scene->getChild(0)->asGroup();
    ASSERT_EQ(top->getNumChildren(), 2u);
    EXPECT_EQ(top->getChild(0), fixture.world->sceneGroup.get());
    EXPECT_EQ(top->getChild(1), fixture.world->overlayGroup.get());
}

// In the middle of a game, with boxes of its levels and of the ship in the collision world.
TEST(World, DestroyedItLeavesTheViewersSceneAndFreesItsLevelsAndGroups)
{
    WorldFixture fixture(WorldFixture::Data::runFolder);
    testing::internal::CaptureStdout();
    fixture.loadEverything();
    fixture.world->startGame();
    for (int frame = 0; frame < 60; ++frame)
        fixture.world->update(0.016f);
    ASSERT_NE(fixture.world->currentLevel, nullptr);
    // Observers do not keep their objects alive and turn invalid when these are freed. A ref_ptr
    // here would hold the level and make the checks below fail.
    const osg::observer_ptr<Level> level = fixture.world->currentLevel;
    const osg::observer_ptr<osg::Group> sceneGroup = fixture.world->sceneGroup.get();
    const osg::observer_ptr<osg::Group> overlayGroup = fixture.world->overlayGroup.get();

    delete fixture.world;
    // Cleared because the fixture's destructor deletes this pointer too; deleting null does
    // nothing.
    fixture.world = nullptr;
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(fixture.viewer->getSceneData()->asGroup()->getNumChildren(), 0u);
    EXPECT_FALSE(level.valid());
    EXPECT_FALSE(sceneGroup.valid());
    EXPECT_FALSE(overlayGroup.valid());
}

}  // namespace
