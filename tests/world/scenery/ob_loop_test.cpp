/*
 * Checks a piece of scenery whose body leaps ahead along the track once the player has left it
 * behind, and the ways such an object is read and written. The movement tests build a record in
 * memory, read it into a level, place the player and run an update, then compare the body's world
 * position. The player has to be moved before the update, since that is when the distance is
 * judged. The remaining tests cover model names, damaged bytes, a whole level file with a sea in
 * it, and the round trip from YAML to record and back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include <osg/Material>

#include "scenery_fixture.h"
#include "world/record_io.h"
#include "world/scenery/ob_loop.h"
#include "world/scenery/sea.h"

namespace {

// The object's type name is not part of these bytes; it goes to read separately. The 0 byte marks
// a single fixed pose, where a 1 would be followed by a count of timed poses, as in the YAML test
// below.
LevelBytes loopRecord(const std::string& model, const osg::Quat& rotation, const osg::Vec3f& position,
                      const osg::Vec3f& scale)
{
    LevelBytes bytes;
    bytes.name(model).byte(0).quat(rotation.x(), rotation.y(), rotation.z(), rotation.w());
    bytes.vec3(position).vec3(scale);
    return bytes;
}

// An empty model name leaves the body without children, so the movement tests need no model from
// the archive.
LevelBytes loopAt(const osg::Vec3f& position, const osg::Vec3f& scale = {1, 1, 1})
{
    return loopRecord("", osg::Quat(), position, scale);
}

bool isFinite(const osg::Vec3d& v)
{
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

using ObLoopTest = SceneryTest;

TEST_F(ObLoopTest, TheBodyJumpsOnceThePlayerIs1100UnitsPastIt)
{
    osg::ref_ptr<Level> level = loadLevel("loops.bin");
    ObLoop* loop = read<ObLoop>(*level, "obloop", loopAt({0, 0, -500}));
    ASSERT_TRUE(loop);
    EXPECT_EQ(loop->getType(), "obloop");
    level->reset();

    // The limit is strict and counts from where the body is now, not from its recorded place. From
    // -500 it lies at -1600, where the body still stays, and -1601 sends it to -3500. The next
    // limit is then -4600, so -4599 changes nothing and -4601 brings -6500.
    const struct {
        float playerZ;
        double bodyZ;
    } steps[] = {
        {-1599.0f, -500}, {-1600.0f, -500}, {-1601.0f, -3500}, {-4599.0f, -3500}, {-4601.0f, -6500},
    };
    for (const auto& step : steps) {
        movePlayerTo(step.playerZ);
        level->update(0.01f);
        expectNear(worldPoint(loop->body_), {0, 0, step.bodyZ});
    }

    // A reset undoes both jumps at once and puts the body back at its recorded place.
    level->reset();
    expectNear(worldPoint(loop->body_), {0, 0, -500});
}

TEST_F(ObLoopTest, TheJumpIs3000UnitsAlongTheTrackWhateverTheRotationAndScale)
{
    const osg::Vec3d x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    // The body's position is local to the loop's matrix, so 3000 world units have to be converted
    // through its rotation and scale. Stretched by 2 along z, the local step is 1500. After the
    // quarter turn about y, the track runs along the body's local x, where the stretch along its
    // own z has no effect and the step stays 3000 long.
    const struct {
        const char* title;
        osg::Quat rotation;
        osg::Vec3f position;
        osg::Vec3f scale;
        float levelZ;
    } cases[] = {
        {"unrotated and unscaled", osg::Quat(), {0, 0, -500}, {1, 1, 1}, 0},
        {"stretched along z", osg::Quat(), {3, 4, -500}, {1, 1, 2}, 0},
        {"rolled about z and stretched along z", osg::Quat(0.5, z), {0, 0, -500}, {1, 1, 3}, 0},
        {"a quarter turn about y, stretched along its own z", osg::Quat(osg::PI_2, y), {10, -20, -500}, {1, 1, 2}, 0},
        {"tilted about x, scaled unevenly", osg::Quat(0.3, x), {5, 5, -200}, {2, 0.5f, 4}, 0},
        {"in a level placed further on", osg::Quat(), {0, 0, -500}, {1, 1, 1}, -2000},
    };
    int index = 0;
    for (const auto& c : cases) {
        osg::ref_ptr<Level> level = loadLevel("loops_" + std::to_string(index++) + ".bin", c.levelZ);
        ObLoop* loop = read<ObLoop>(*level, "obloop", loopRecord("", c.rotation, c.position, c.scale));
        ASSERT_TRUE(loop) << c.title;
        level->reset();
        // Taken from the scene, so the same check fits every case, including the level that is
        // itself moved along the track.
        const osg::Vec3d start = worldPoint(loop->body_);
        ASSERT_TRUE(isFinite(start)) << c.title;

        // One unit short of the limit here and one unit beyond it below, which leaves room for
        // rounding in the rotated and scaled matrices. For a start at -500 the two stops are -1599
        // and -1601.
        movePlayerTo(static_cast<float>(start.z()) - 1099.0f);
        level->update(0.01f);
        expectNear(worldPoint(loop->body_), start);

        movePlayerTo(static_cast<float>(start.z()) - 1101.0f);
        level->update(0.01f);
        SCOPED_TRACE(c.title);
        expectNear(worldPoint(loop->body_), start + osg::Vec3d(0, 0, -3000));
    }
}

TEST_F(ObLoopTest, AtMostOneJumpPerUpdate)
{
    osg::ref_ptr<Level> level = loadLevel("loops.bin");
    ObLoop* loop = read<ObLoop>(*level, "obloop", loopAt({0, 0, -500}));
    ASSERT_TRUE(loop);
    // Far enough for 33 jumps, yet each update may make only one: the body goes to -3500, -6500
    // and -9500.
    movePlayerTo(-100000.0f);
    for (int update = 1; update <= 3; ++update) {
        level->update(0.01f);
        expectNear(worldPoint(loop->body_), {0, 0, -500.0 - 3000.0 * update});
    }
}

TEST_F(ObLoopTest, NoJumpWithoutAUsableWorldMatrix)
{
    // A scale of 0 makes the matrix singular, so a world distance cannot be turned into a local
    // one; the hidden cases set a node mask of 0 on the level or the body. In all of them the
    // player is far past the limit, so only the matrix can hold the jump back.
    const struct {
        const char* title;
        osg::Vec3f scale;
        bool hideLevel;
        bool hideBody;
    } cases[] = {
        {"a scale of 0 along z", {1, 1, 0}, false, false},
        {"a scale of 0", {0, 0, 0}, false, false},
        {"a hidden level", {1, 1, 1}, true, false},
        {"a hidden body", {1, 1, 1}, false, true},
    };
    for (const auto& c : cases) {
        osg::ref_ptr<Level> level = loadLevel("loops.bin");
        ObLoop* loop = read<ObLoop>(*level, "obloop", loopAt({0, 0, -500}, c.scale));
        ASSERT_TRUE(loop) << c.title;
        level->setNodeMask(c.hideLevel ? 0u : ~0u);
        loop->body_->setNodeMask(c.hideBody ? 0u : ~0u);
        movePlayerTo(-100000.0f);
        level->update(0.01f);
        EXPECT_EQ(loop->body_->getPosition(), osg::Vec3d()) << c.title;
        EXPECT_TRUE(isFinite(loop->body_->getPosition())) << c.title;
    }
}

TEST_F(ObLoopTest, RecordModelNamesMapIntoTheArchive)
{
    // A name ends up inside data/a.osga with the extension .ive, whichever of the two it lacked.
    // highBits fills the upper half of the stored name length and must not affect the read. A
    // model that the archive does not hold still gets both groups, with the filled one empty; only
    // an empty name gives none.
    const struct {
        const char* stored;
        std::uint32_t highBits;
        const char* loaded;
        unsigned int groups;
        bool model;
    } cases[] = {
        {"data/rock_a.osg", 0, "data/a.osga/rock_a.ive", 2, true},
        {"data/a.osga/rock_a.osg", 0, "data/a.osga/rock_a.ive", 2, true},
        {"data/a.osga/rock_a.ive", 0xDEADBEEFu, "data/a.osga/rock_a.ive", 2, true},
        {"data/rock.osg", 0, "data/a.osga/rock.ive", 2, false},
        {"data/a.osga/rock.osg", 0, "data/a.osga/rock.ive", 2, false},
        {"", 0, "", 0, false},
    };
    for (const auto& c : cases) {
        osg::ref_ptr<Level> level = loadLevel("loops.bin");
        LevelBytes record;
        record.name(c.stored, c.highBits).fixedPose({0, 0, -42}, {1, 1, 1});
        // Starts at the opposite of what is expected, so a read that never sets it fails the test.
        // The damaged records below do the same with true.
        bool intact = false;
        ObLoop* loop = read<ObLoop>(*level, "obloop", record, &intact);
        ASSERT_TRUE(loop) << c.stored;
        EXPECT_TRUE(intact) << c.stored;
        EXPECT_EQ(loop->getModelFile(), c.loaded) << c.stored;
        EXPECT_EQ(loop->getMatrix().getTrans(), osg::Vec3d(0, 0, -42)) << c.stored;
        ASSERT_EQ(loop->body_->getNumChildren(), c.groups) << c.stored;
        // Without groups there is no child to look at below.
        if (c.groups == 0)
            continue;
        // The filled copy, then the outline in black.
        EXPECT_EQ(loop->body_->getChild(0)->asGroup()->getNumChildren(), c.model ? 1u : 0u) << c.stored;
        const auto* outline = loop->body_->getChild(1)->getStateSet();
        ASSERT_TRUE(outline) << c.stored;
        const auto* material =
            dynamic_cast<const osg::Material*>(outline->getAttribute(osg::StateAttribute::MATERIAL));
        ASSERT_TRUE(material) << c.stored;
        EXPECT_EQ(material->getEmission(osg::Material::FRONT), osg::Vec4(0, 0, 0, 1)) << c.stored;
    }
}

TEST_F(ObLoopTest, ADamagedRecordEndsTheReadAndLoadsNothing)
{
    // The first two lengths promise more characters than follow. The third record stops after the
    // rotation, with position and scale absent. The object is still created each time, but it
    // keeps the identity matrix: a partly read transform is not applied.
    const struct {
        const char* title;
        std::string bytes;
    } cases[] = {
        {"a name of 4000 characters, five there", LevelBytes().int32(4000).int32(0).str() + "short"},
        {"a name of 20 characters, ten there", LevelBytes().int32(20).int32(0).str() + "data/rock_"},
        {"a transform cut short", LevelBytes().name("").byte(0).quat(0, 0, 0, 1).str()},
    };
    for (const auto& c : cases) {
        osg::ref_ptr<Level> level = loadLevel("loops.bin");
        bool intact = true;
        LevelBytes record;
        record.chars(c.bytes);
        ObLoop* loop = read<ObLoop>(*level, "obloop", record, &intact);
        ASSERT_TRUE(loop) << c.title;
        EXPECT_FALSE(intact) << c.title;
        EXPECT_EQ(loop->body_->getNumChildren(), 0u) << c.title;
        EXPECT_EQ(loop->getMatrix(), osg::Matrixd::identity()) << c.title;
    }
}

TEST_F(ObLoopTest, TheFactoryMakesLoopsAndSeasFromALevelFile)
{
    LevelBytes bytes;
    // The count includes the path record, which does not become an object: three records give two
    // objects.
    bytes.int32(3);
    bytes.name("path").fixedPose({0, 0, 0}, {1, 1, 1});
    bytes.name("obloop").name("data/rock_a.osg").fixedPose({0, 0, -500}, {1, 1, 1});
    bytes.name("Sea").name("").fixedPose({0, -40, -1000}, {1, 1, 1});
    bytes.trailer(0, 0, 0, 1);
    writeWholeFile(fixture.folder.path() / "factory_5_1.bin", bytes.str());
    osg::ref_ptr<Level> level = new Level(&world);
    testing::internal::CaptureStderr();
    bool done = false;
    // Loading may take several calls and reports true when it is finished. The cap of ten turns a
    // load that never finishes into a failed check instead of an endless loop.
    for (int call = 0; call < 10 && !done; ++call)
        done = level->load("factory_5_1.bin");
    // Ends the capture before the first assertion that could leave the test early.
    const std::string errors = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(done);
    EXPECT_EQ(errors.find("damaged"), std::string::npos) << errors;
    ASSERT_EQ(level->getObjects().size(), 2u);
    auto* loop = dynamic_cast<ObLoop*>(level->getObjects()[0]);
    auto* sea = dynamic_cast<Sea*>(level->getObjects()[1]);
    ASSERT_TRUE(loop);
    ASSERT_TRUE(sea);
    EXPECT_EQ(loop->getModelFile(), "data/a.osga/rock_a.ive");
    EXPECT_EQ(sea->getType(), "Sea");
    EXPECT_EQ(sea->getMatrix().getTrans(), osg::Vec3d(0, -40, -1000));

    // The next level's update moves only its sea: the loop stays put far behind the player.
    world.sceneGroup->addChild(level);
    movePlayerTo(-100000.0f);
    level->updateSea(0.5f);
    EXPECT_FLOAT_EQ(sea->phase_, 0.5f);
    EXPECT_EQ(loop->body_->getPosition(), osg::Vec3d());

    // The copy belongs to the same level as its source and stands at the same place.
    osg::ref_ptr<Obj> copy = sea->clone();
    auto* seaCopy = dynamic_cast<Sea*>(copy.get());
    ASSERT_TRUE(seaCopy);
    EXPECT_EQ(seaCopy->level_, level.get());
    EXPECT_EQ(seaCopy->getMatrix(), sea->getMatrix());
}

TEST_F(ObLoopTest, TheYamlFormCompilesToARecordThatReadsBackTheSame)
{
    osg::ref_ptr<Level> level = loadLevel("yaml_5_1.bin");
    // The frame keys are times, written as doubles behind a 1 byte and the number of frames.
    // Frames that give no scale are written with 1, 1, 1.
    const struct {
        const char* source;
        std::string record;
    } cases[] = {
        {"{type: obloop, model: data/a.osga/rock_a.ive, orientation: [0, 0, 0, 1], position: [1, 2, -300], "
         "scale: [1, 1, 2]}",
         LevelBytes().name("obloop").name("data/a.osga/rock_a.ive").fixedPose({1, 2, -300}, {1, 1, 2}).str()},
        {"{type: obloop, model: '', frames: {0: {position: [0, 0, -100], orientation: [0, 0, 0, 1]}, "
         "5: {position: [0, 0, -600], orientation: [0, 0, 0, 1]}}}",
         LevelBytes()
             .name("obloop")
             .name("")
             .byte(1)
             .int32(2)
             .f64(0).quat(0, 0, 0, 1).vec3({0, 0, -100}).vec3({1, 1, 1})
             .f64(5).quat(0, 0, 0, 1).vec3({0, 0, -600}).vec3({1, 1, 1})
             .str()},
        {"{type: Sea, model: '', orientation: [0, 0, 0, 1], position: [0, -40, -1000], scale: [1, 1, 1]}",
         LevelBytes().name("Sea").name("").fixedPose({0, -40, -1000}, {1, 1, 1}).str()},
    };
    for (const auto& c : cases) {
        const YAML::Node node = YAML::Load(c.source);
        const std::string type = node["type"].as<std::string>();
        osg::ref_ptr<Obj> compiled = level->createObject(type);
        ASSERT_TRUE(compiled) << c.source;
        compiled->readYaml(node);
        std::ostringstream out;
        compiled->writeRecord(out);
        EXPECT_EQ(out.str(), c.record) << c.source;

        // writeRecord puts the type name first, but readRecord expects it to be gone already, so
        // it has to be taken off the stream here.
        std::istringstream in(out.str());
        EXPECT_EQ(record::readName(in), type);
        osg::ref_ptr<Obj> read = level->createObject(type);
        read->readRecord(in);
        EXPECT_TRUE(in) << c.source;
        // Nothing may be left over. A failed stream would give end of file here too, so this check
        // means something only together with the one before it.
        EXPECT_EQ(in.peek(), std::char_traits<char>::eof()) << c.source;
        EXPECT_EQ(read->getModelFile(), compiled->getModelFile()) << c.source;
        EXPECT_EQ(read->getMatrix(), compiled->getMatrix()) << c.source;
        // Only the presence of a path is compared; its times and poses are covered by the second
        // writing, which has to match byte for byte.
        EXPECT_EQ(read->getAnimationPath() != nullptr, compiled->getAnimationPath() != nullptr) << c.source;
        std::ostringstream again;
        read->writeRecord(again);
        EXPECT_EQ(again.str(), out.str()) << c.source;
    }

    // Model, orientation and scale are all absent here, and the read has to throw instead of
    // making an object with defaults.
    osg::ref_ptr<Obj> loop = level->createObject("obloop");
    EXPECT_THROW(loop->readYaml(YAML::Load("{type: obloop, position: [0, 0, 0]}")), YAML::Exception);
}

}  // namespace
