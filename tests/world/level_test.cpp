/*
 * Builds level files byte by byte, loads them through Level and checks the objects, rail, colour
 * and messages that come out; further tests cover the file name, the timing and the end of a
 * level. LevelLoad::load is the path for nearly all file tests: it writes the bytes to disk, calls
 * Level::load until it is done and leaves the captured stderr in errors. Damaged input must still
 * end the load and keep a usable level, so the tests look at both the message and what was kept.
 * The timing and ending tests need no file and set the world's fields directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "level_fixture.h"
#include "world/effects/fade.h"
#include "world/obj.h"
#include "world/path.h"
#include "world_fixture.h"

namespace {

// A whole scenery record: the type name the level reads first, then the model name and the pose.
LevelBytes& addScenery(LevelBytes& bytes, float z)
{
    return bytes.name("simple").name("data/a.osga/none.ive").fixedPose({0, 0, z}, {1, 1, 1});
}

// Calls load until it answers true; answers the number of calls (0 if it never did).
int callsToLoad(Level& level, const std::string& file)
{
    // The load works in steps and answers false while more is to come. The limit of 100 turns a
    // load that never ends into a failed test instead of a hang.
    for (int calls = 1; calls <= 100; ++calls)
        if (level.load(file))
            return calls;
    return 0;
}

// Each load replaces errors, so a test that loads several files must look at the messages before
// the next load.
class LevelLoad : public testing::Test {
protected:
    // The name matters as well as the bytes, since the stage in it decides whether boss rules
    // apply. A load that never finishes is reported here but still returns the level, so the
    // caller's own checks run too.
    osg::ref_ptr<Level> load(const std::string& bytes, int* calls = nullptr, const std::string& name = "1_1.bin")
    {
        fixture.writeLevel(name, bytes);
        osg::ref_ptr<Level> level = new Level(fixture.world);
        testing::internal::CaptureStderr();
        const int taken = callsToLoad(*level, "level/" + name);
        errors = testing::internal::GetCapturedStderr();
        if (calls)
            *calls = taken;
        EXPECT_GT(taken, 0);
        return level;
    }

    WorldFixture fixture;
    std::string errors;
};

// Five calls for seven records means that at least one call reads several; the single record of
// the next test takes three.
TEST_F(LevelLoad, SevenRecordsTakeFiveCalls)
{
    LevelBytes bytes;
    bytes.int32(7);
    bytes.rail(10, 1000);
    for (int i = 0; i < 6; ++i)
        addScenery(bytes, -100.0f * i);
    bytes.trailer(0.1f, 0.2f, 0.3f, 1.0f);

    int calls = 0;
    osg::ref_ptr<Level> level = load(bytes.str(), &calls);
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(level->getObjects().size(), 6u);  // the rail is a child, not an object
    // The six scenery objects and the rail.
    EXPECT_EQ(level->getNumChildren(), 7u);
    EXPECT_EQ(level->clearColour, osg::Vec4f(0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_EQ(level->railEnd(), osg::Vec3f(0, 0, -1000));
    EXPECT_EQ(errors.find("Level::load"), std::string::npos) << errors;
}

// If the count were taken literally, the rail's name would be read where the trailer belongs. The
// rail end and the colour together show that one record was read and the trailer found after it.
TEST_F(LevelLoad, ACountOfZeroStillReadsOneRecord)
{
    LevelBytes bytes;
    bytes.int32(0);
    bytes.rail(5, 500);
    bytes.trailer(0, 0, 0, 1);
    int calls = 0;
    osg::ref_ptr<Level> level = load(bytes.str(), &calls);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(level->railEnd(), osg::Vec3f(0, 0, -500));
    EXPECT_EQ(level->clearColour, osg::Vec4f(0, 0, 0, 1));
}

// A trailer of another name is no damage: the colour stays as it was and nothing is reported.
TEST_F(LevelLoad, AnotherTrailerKeepsTheDefaultColour)
{
    LevelBytes bytes;
    bytes.int32(1);
    bytes.rail(5, 500);
    bytes.name("something_else");
    osg::ref_ptr<Level> level = load(bytes.str());
    EXPECT_EQ(level->clearColour, Level::kDefaultClearColour);
    EXPECT_EQ(errors.find("Level::load"), std::string::npos) << errors;
}

TEST_F(LevelLoad, DamagedFilesEndTheLoadWithOneLineKeepingWhatWasRead)
{
    LevelBytes whole;
    whole.int32(3);
    whole.rail(8, 800);
    addScenery(whole, -10);
    addScenery(whole, -20);
    // A fixed pose ends in 24 bytes of position and scale. Cutting off 20 leaves just the x of the
    // last object's position, so the file ends in the middle of its pose.
    const std::string withoutTrailer = whole.str();

    // The gigabyte length is written as two halves, -1 below and 0 above, which makes 4294967295
    // with four characters following. The half count needs its explicit size of 2, or the string
    // would stop at the zero byte.
    const struct {
        const char* title;
        std::string bytes;
        std::size_t objectsKept;
    } cases[] = {
        // The record being read when the file ended stays, as read so far.
        {"truncated inside a record", withoutTrailer.substr(0, withoutTrailer.size() - 20), 2},
        {"truncated before the trailer", withoutTrailer, 2},
        {"a name length of gigabytes", LevelBytes().int32(3).int32(-1).int32(0).str() + "path", 0},
        {"only half a count", std::string("\x02\x00", 2), 0},
    };
    for (const auto& c : cases) {
        osg::ref_ptr<Level> level = load(c.bytes);
        EXPECT_EQ(level->getObjects().size(), c.objectsKept) << c.title;
        EXPECT_NE(errors.find("Level::load : level/1_1.bin"), std::string::npos) << c.title << ": " << errors;
    }
}

// The very first call must answer true, or a caller that repeats load until it is done would never
// get past a missing file.
TEST_F(LevelLoad, AMissingFileEndsAtOnceWithOneLine)
{
    osg::ref_ptr<Level> level = new Level(fixture.world);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(level->load("level/9_9.bin"));
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("level/9_9.bin cannot be opened"), std::string::npos) << errors;
    EXPECT_TRUE(level->getObjects().empty());
    EXPECT_EQ(level->railEnd(), osg::Vec3f(0, 0, 0));
}

TEST_F(LevelLoad, ALevelWithoutARailSaysSoAndHasLengthZero)
{
    LevelBytes bytes;
    bytes.int32(1);
    addScenery(bytes, -10);
    bytes.trailer(0, 0, 0, 1);
    osg::ref_ptr<Level> level = load(bytes.str());
    EXPECT_NE(errors.find("has no keyframed rail"), std::string::npos) << errors;
    EXPECT_EQ(level->railEnd(), osg::Vec3f(0, 0, 0));
}

// The limit holds for each axis: 100000 on either side of zero is kept, 100001 is not, and neither
// is NaN or infinity. One bad coordinate discards the whole end point, so the length becomes 0
// even where z alone would do.
TEST_F(LevelLoad, ARailEndingOutOfReachSaysSoAndHasLengthZero)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        osg::Vec3f end;
        bool kept;
    } cases[] = {
        {{0, 0, -99999}, true}, {{-100000, 0, 100000}, true},
        {{0, 0, nan}, false},   {{0, 0, -1e30f}, false}, {{0, 0, -inf}, false},
        {{0, 0, 100001}, false}, {{nan, 0, -5000}, false}, {{0, 2e5f, -5000}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.end.x() << " " << c.end.y() << " " << c.end.z());
        LevelBytes bytes;
        bytes.int32(1).railTo(10, c.end).trailer(0, 0, 0, 1);
        osg::ref_ptr<Level> level = load(bytes.str());
        const bool said = errors.find("level/1_1.bin has a rail ending out of reach: its length counts as 0\n") !=
                          std::string::npos;
        // The message and the zero length go together: it appears for refused ends and for no
        // others.
        EXPECT_EQ(said, !c.kept) << errors;
        if (c.kept)
            EXPECT_EQ(level->railEnd(), c.end);
        else
            EXPECT_EQ(level->railEnd(), osg::Vec3f(0, 0, 0));
    }
}

// A boss can arrive when its distance is not negative, its place is finite and the point where it
// comes, z plus distance, is not beyond the rail's end. With the rail ending at -4000, a dragon at
// -4200 with distance 200 comes at exactly -4000 and counts, while one at -4201 comes at -4001 and
// does not. One such boss is enough, and levels of other stages are not asked for one.
TEST_F(LevelLoad, ABossLevelWithoutABossThatCanArriveSaysSoInOneLine)
{
    const float inf = std::numeric_limits<float>::infinity();
    const std::string line = "Level::load : level/7_1.bin is a boss level without a boss that can arrive: "
                             "it ends past its rail's end\n";
    const auto hebi = [](int distance, const osg::Vec3f& place) {
        return LevelBytes().enemy("Hebi", distance, 12, place).str();
    };
    const auto doppel = [](int distance, const osg::Vec3f& place) {
        return LevelBytes().enemy("Doppel", distance, 1, place).str();
    };
    const std::string delaster = LevelBytes().enemy("Delaster", 100, 1, {0, 0, -1000}).str();
    const struct {
        const char* title;
        std::string objects;
        int count;
        const char* file;
        bool said;
    } cases[] = {
        {"a dragon that comes", hebi(200, {0, 0, -3600}), 1, "7_1.bin", false},
        {"a twin-core that comes", doppel(150, {0, 0, -3700}), 1, "7_1.bin", false},
        {"its point just at the rail's end", hebi(200, {0, 0, -4200}), 1, "7_1.bin", false},
        {"one of two comes", hebi(-5, {0, 0, -3600}) + doppel(150, {0, 0, -3700}), 2, "7_1.bin", false},
        {"a dragon with a negative distance", hebi(-200, {0, 0, -3600}), 1, "7_1.bin", true},
        {"a twin-core with a negative distance", doppel(-1, {0, 0, -3700}), 1, "7_1.bin", true},
        {"a dragon at z -1e5", hebi(200, {0, 0, -1e5f}), 1, "7_1.bin", true},
        {"a twin-core at z -inf", doppel(150, {0, 0, -inf}), 1, "7_1.bin", true},
        {"a dragon at x inf", hebi(200, {inf, 0, -3600}), 1, "7_1.bin", true},
        {"its point beyond the rail's end", hebi(200, {0, 0, -4201}), 1, "7_1.bin", true},
        {"no boss", delaster, 1, "7_1.bin", true},
        {"cut off before its boss", "", 1, "7_1.bin", true},
        {"no boss in a stage-1 level", delaster, 1, "1_1.bin", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // A rail of 4000 and a piece of scenery before the objects of the case.
        LevelBytes bytes;
        // The count covers the rail and the scenery too, hence the 2.
        bytes.int32(c.count + 2).rail(20, 4000).name("simple").name("").fixedPose({0, 0, -100}, {1, 1, 1});
        // The case without objects gets no trailer either, so its file promises three records and
        // ends after two.
        const std::string trailer = c.objects.empty() ? "" : LevelBytes().trailer(0, 0, 0, 1).str();
        load(bytes.str() + c.objects + trailer, nullptr, c.file);
        const std::size_t at = errors.find(line);
        EXPECT_EQ(at != std::string::npos, c.said) << errors;
        // The second search starts just past the first hit, so a line reported twice fails.
        EXPECT_TRUE(at == std::string::npos || errors.find(line, at + 1) == std::string::npos) << errors;
    }
}

TEST(LevelName, StageDecidesBossAndSpeedCap)
{
    const struct {
        const char* file;
        bool boss;
        float cap;
    } cases[] = {
        {"level/0.bin", false, 4.0f},   {"level/1_2.bin", false, 4.0f}, {"level/2_1.bin", false, 3.5f},
        {"level/3_3.bin", false, 2.5f}, {"level/4_1.bin", false, 4.0f}, {"level/5_2.bin", false, 4.0f},
        {"level/6_2.bin", false, 1.0f}, {"level/7_1.bin", true, 2.0f},  {"level/7_2.bin", true, 2.0f},
    };
    for (const auto& c : cases) {
        // Built without a world: reading the name must not need one.
        osg::ref_ptr<Level> level = new Level(nullptr);
        level->parseName(c.file);
        EXPECT_EQ(level->boss, c.boss) << c.file;
        EXPECT_EQ(level->speedCap, c.cap) << c.file;
    }
}

// Covers the two speeds at work here: timeToReach counts the speed factor in, the scroll step does
// not.
TEST(LevelTiming, TimeToReachAndScrollStep)
{
    WorldFixture fixture;
    World& world = *fixture.world;
    osg::ref_ptr<Level> level = new Level(&world);
    world.scrollSpeed = 100.0f;
    world.speedFactor = 2.0f;
    world.holder->setPosition(osg::Vec3d(0, 0, -50));
    level->setPosition(osg::Vec3d(0, 0, -10));

    // The point lies 100 units ahead of the player along -z.
    EXPECT_FLOAT_EQ(level->timeToReach({0, 0, -140}), 0.5f);
    EXPECT_FLOAT_EQ(level->timeToReach({0, 0, 0}), 0.0f);  // already passed
    // 100 * 0.01 is 1, without the speed factor of 2; the level moves along -z.
    EXPECT_EQ(level->getScrollStep(0.01f), osg::Vec3f(0, 0, -1));

    world.scrollSpeed = 0.0f;
    // A standing world never reaches a point ahead, so the answer is infinite. A point at the
    // player's own z gives 0 even then.
    EXPECT_TRUE(std::isinf(level->timeToReach({0, 0, -140})));
    EXPECT_FLOAT_EQ(level->timeToReach({0, 0, -40}), 0.0f);  // reached, not 0/0
}

TEST(LevelEnd, ABossLevelEndsBehindTheFadeOnceItsBossIsDead)
{
    WorldFixture fixture;
    World& world = *fixture.world;
    osg::ref_ptr<Level> bossLevel = new Level(&world);
    bossLevel->parseName("level/7_2.bin");
    osg::ref_ptr<Level> plainLevel = new Level(&world);
    plainLevel->parseName("level/6_1.bin");
    ASSERT_TRUE(bossLevel->boss);

    EXPECT_FALSE(bossLevel->isFinished());
    world.fade->startSequence(0.5f, 0.5f, 0.5f);
    // Five steps of 0.125 make 0.625 seconds, inside the hold that runs from 0.5 to 1. The step is
    // exact in binary, so the sums hit the phase borders exactly.
    for (int frame = 0; frame < 5; ++frame)
        world.fade->update(0.125f);
    ASSERT_TRUE(world.fade->isHoldPhase());
    EXPECT_FALSE(bossLevel->isFinished()) << "a hold without a dead boss";
    // This level has no rail read and no boss to wait for, so it is finished whatever the fade
    // does.
    EXPECT_TRUE(plainLevel->isFinished());

    // The kill starts a fade of its own. The level is finished only during its hold, in frames 4
    // to 7, and not again afterwards, so whoever asks must ask while the hold lasts.
    bossLevel->onBossKilled();
    EXPECT_TRUE(bossLevel->bossDead);
    for (int frame = 1; frame <= 32; ++frame) {
        world.fade->update(0.125f);
        const float t = frame * 0.125f;
        EXPECT_EQ(bossLevel->isFinished(), t >= 0.5f && t < 1.0f) << t;
        EXPECT_TRUE(plainLevel->isFinished()) << t;
    }

    // A second kill runs the fade into its hold again, so it is the reset alone that makes the
    // level unfinished.
    bossLevel->onBossKilled();
    for (int frame = 0; frame < 5; ++frame)
        world.fade->update(0.125f);
    bossLevel->reset();
    EXPECT_FALSE(bossLevel->isFinished()) << "a reset brings the boss back";
}

}  // namespace
