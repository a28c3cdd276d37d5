/*
 * Checks how level objects read their pose and model name from binary records and from YAML, and
 * how they write records back. Most tests build the input with LevelBytes, read it into a Path or
 * ObjScribe and compare the resulting matrix, animation path or stream state. The model name tests
 * put a callback in place of the scene-graph reader, so they see which files would be asked for
 * without loading one. The last two tests cover node masks, which decide what is shown and what
 * can be targeted.
 */
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <vector>

#include <osg/Group>
#include <osgDB/Registry>

#include "level_fixture.h"
#include "standing_target.h"
#include "world/obj.h"
#include "world/obj_scribe.h"
#include "world/path.h"
#include "world/scenery/ob_loop.h"

namespace {

// OSG multiplies a row vector from the left, so the matrix stands on the right of the point.
osg::Vec3f transformed(const Obj& obj, const osg::Vec3f& point)
{
    return osg::Vec3f(osg::Vec3d(point) * obj.getMatrix());
}

// Compares with a tolerance because the poses pass through quaternions and float conversions.
void expectNear(const osg::Vec3f& actual, const osg::Vec3f& expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-5f);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-5f);
    EXPECT_NEAR(actual.z(), expected.z(), 1e-5f);
}

TEST(TransformBlock, FixedPoseScalesThenRotatesThenTranslates)
{
    std::istringstream in(LevelBytes().fixedPose({1, 2, 3}, {2, 2, 2}).str());
    osg::ref_ptr<Path> path = new Path(osg::Matrixd::identity());
    path->readRecord(in);
    ASSERT_TRUE(in);
    expectNear(transformed(*path, {0, 0, 0}), {1, 2, 3});
    // Scaled first, (1, 0, 0) becomes (2, 0, 0) and then moves to (3, 2, 3). Moving first would
    // give (4, 4, 6).
    expectNear(transformed(*path, {1, 0, 0}), {3, 2, 3});
    // A fixed pose leaves no animation path, which is how it differs from a keyframed one.
    EXPECT_EQ(path->getAnimationPath(), nullptr);
}

TEST(TransformBlock, KeyframesPlaceAtTheFirstKeyIgnoreScaleAndDoNotLoop)
{
    // Sine and cosine of 45 degrees, which as a quaternion's y and w make a turn of 90 degrees.
    const double half = std::sqrt(0.5);
    LevelBytes bytes;
    bytes.byte(1).int32(2);
    bytes.f64(0).quat(0, half, 0, half).vec3({4, 5, 6}).vec3({9, 9, 9});
    bytes.f64(5).quat(0, 0, 0, 1).vec3({0, 0, -100}).vec3({9, 9, 9});
    std::istringstream in(bytes.str());
    osg::ref_ptr<Path> path = new Path(osg::Matrixd::identity());
    path->readRecord(in);
    ASSERT_TRUE(in);
    ASSERT_NE(path->getAnimationPath(), nullptr);
    EXPECT_EQ(path->getAnimationPath()->getTimeControlPointMap().size(), 2u);
    EXPECT_EQ(path->getAnimationPath()->getLoopMode(), osg::AnimationPath::NO_LOOPING);
    // A quarter turn about y maps -z to -x; the stored scale of 9 has no effect.
    expectNear(transformed(*path, {0, 0, -1}), {3, 5, 6});
    osg::Vec3f end;
    ASSERT_TRUE(path->lastPoint(end));
    expectNear(end, {0, 0, -100});
}

// Zero keyframes are valid input. The path exists but is empty, so code that takes its last point
// must heed the false from lastPoint.
TEST(TransformBlock, NoKeyframesLeaveTheMatrixAndAnEmptyPath)
{
    std::istringstream in(LevelBytes().byte(1).int32(0).str());
    const osg::Matrixd before = osg::Matrixd::translate(7, 8, 9);
    osg::ref_ptr<Path> path = new Path(before);
    path->readRecord(in);
    EXPECT_EQ(path->getMatrix(), before);
    ASSERT_NE(path->getAnimationPath(), nullptr);
    EXPECT_TRUE(path->getAnimationPath()->empty());
    osg::Vec3f end;
    EXPECT_FALSE(path->lastPoint(end));
}

TEST(TransformBlock, AKeyframeCountTheFileCannotHoldFailsTheRead)
{
    // A keyframe takes 64 bytes, so this count stands for 64 GiB while only 8 bytes follow. The
    // read has to fail, and no half-filled path may be left on the object.
    std::istringstream in(LevelBytes().byte(1).int32(1 << 30).f64(0).str());
    osg::ref_ptr<Path> path = new Path(osg::Matrixd::identity());
    path->readRecord(in);
    EXPECT_FALSE(in);
    EXPECT_EQ(path->getAnimationPath(), nullptr);
}

// The name has 13 characters. If the upper half of the length counted, the second round would ask
// for far more than the stream holds and the read would fail.
TEST(ObjRecord, HighBitsOfANameLengthAreIgnored)
{
    for (std::uint32_t high : {0u, 0xDEADBEEFu}) {
        std::istringstream in(LevelBytes().name("data/none.osg", high).fixedPose({0, 0, 0}, {1, 1, 1}).str());
        osg::ref_ptr<ObjScribe> scribe = new ObjScribe;
        scribe->readRecord(in);
        EXPECT_TRUE(in) << high;
        EXPECT_EQ(scribe->getModelFile(), "data/a.osga/none.ive") << high;
    }
}

TEST(ObjRecord, ANameLongerThanTheFileFailsTheRead)
{
    // The length says 4000 characters; five follow.
    std::istringstream in(LevelBytes().int32(4000).int32(0).str() + "short");
    osg::ref_ptr<ObjScribe> scribe = new ObjScribe;
    scribe->readRecord(in);
    EXPECT_FALSE(in);
    // A name that could not be read must not lead to a model, so no child is added.
    EXPECT_EQ(scribe->getNumChildren(), 0u);
}

// The extension becomes .ive and the archive is put in front, but only once: a name that already
// lies in it keeps its folder.
TEST(ObjRecord, ModelNamesMapIntoTheArchive)
{
    const struct {
        const char* stored;
        const char* loaded;
    } cases[] = {
        {"data/rock.osg", "data/a.osga/rock.ive"},
        {"data/a.osga/rock.osg", "data/a.osga/rock.ive"},
        {"data/a.osga/rock.ive", "data/a.osga/rock.ive"},
        {"data/x.ive", "data/a.osga/x.ive"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ObjScribe::archiveModelName(c.stored), c.loaded) << c.stored;
}

// Stands in for the scene-graph reader while it lives: keeps the names asked for, finds none.
class ReadNames : public osgDB::ReadFileCallback {
public:
    osgDB::ReaderWriter::ReadResult readNode(const std::string& file, const osgDB::Options*) override
    {
        // Noted before the answer, so a request counts though it finds nothing.
        asked.push_back(file);
        return osgDB::ReaderWriter::ReadResult::FILE_NOT_FOUND;
    }
    std::vector<std::string> asked;
};

// What one reader of level objects asked the scene-graph reader for.
struct Asked {
    std::string reader;
    std::vector<std::string> names;
};

// Runs one name through five readers of level objects and records what each asks for. The callback
// sits in the process-wide registry, so it stays in force for everything read while the test
// lives.
class ModelNames : public testing::Test {
protected:
    ModelNames() { osgDB::Registry::instance()->setReadFileCallback(reader.get()); }
    // The registry outlives the test; a callback left in it would make later tests find no models.
    ~ModelNames() override { osgDB::Registry::instance()->setReadFileCallback(nullptr); }

    // Each reader of a model name in a level record or a level source, given the name.
    std::vector<Asked> read(const std::string& name)
    {
        testing::internal::CaptureStderr();
        std::vector<Asked> asked;
        const auto note = [&](const std::string& what, Obj* obj, bool record) {
            // Emptied for each reader, so the names noted belong to that reader alone.
            reader->asked.clear();
            if (record) {
                std::istringstream in(LevelBytes().name(name).fixedPose({1, 2, 3}, {1, 1, 1}).str());
                obj->readRecord(in);
                EXPECT_TRUE(in) << what;
            } else {
                YAML::Node node = YAML::Load("{position: [1, 2, 3], orientation: [0, 0, 0, 1], scale: [1, 1, 1]}");
                node["model"] = name;
                obj->readYaml(node);
            }
            // The rest of the record is read all the same.
            expectNear(transformed(*obj, {0, 0, 0}), {1, 2, 3});
            asked.push_back({what, reader->asked});
        };
        // The temporary ref_ptr lives until the call returns, which keeps the object alive while
        // note works on the raw pointer.
        note("Obj record", osg::ref_ptr<Obj>(new Obj(osg::Matrixd::identity())).get(), true);
        note("simple record", osg::ref_ptr<Obj>(new ObjScribe).get(), true);
        note("obloop record", osg::ref_ptr<Obj>(new ObLoop(nullptr, osg::Matrixd::identity())).get(), true);
        note("Obj yaml", osg::ref_ptr<Obj>(new Obj(osg::Matrixd::identity())).get(), false);
        note("simple yaml", osg::ref_ptr<Obj>(new ObjScribe).get(), false);
        errors = testing::internal::GetCapturedStderr();
        return asked;
    }

    // Counts reports by line, with the quoted name and the words after it on the same line. A name
    // holding a line break counts only if the report does not break with it.
    int reports() const
    {
        std::istringstream lines(errors);
        int count = 0;
        for (std::string line; std::getline(lines, line);)
            count += std::regex_search(line, std::regex("^[a-z]+::readModel : \".*\" is no model of the data set")) ? 1 : 0;
        return count;
    }

    osg::ref_ptr<ReadNames> reader = new ReadNames;
    std::string errors;
};

TEST_F(ModelNames, TheDataSetsModelsReachTheReader)
{
    for (const std::string name : {"data/a.osga/building_a.ive", "data/a.osga/disk.osg", "data/fuusha2.osg",
                                   "data/a.osga/Rock-2_b.ive"}) {
        SCOPED_TRACE(name);
        const std::string mapped = ObjScribe::archiveModelName(name);
        for (const Asked& asked : read(name)) {
            // The scenery records map their names into the archive.
            const bool maps = asked.reader == "simple record" || asked.reader == "obloop record";
            // Exactly one request is expected from each reader. For data/fuusha2.osg the two
            // scenery records ask for data/a.osga/fuusha2.ive, the other three for the name as
            // given.
            EXPECT_EQ(asked.names, std::vector<std::string>{maps ? mapped : name}) << asked.reader;
        }
        EXPECT_EQ(reports(), 0) << errors;
    }
}

TEST_F(ModelNames, AnyOtherNameIsReportedAndNeverRead)
{
    const std::string names[] = {
        "/etc/passwd.osg",      "data/../../etc/x.ive", "data/a.osga/../x.ive",   "data/sub/x.ive",
        "data/a.osga/x.3ds",    "data/x.osgb",          "data/x.ive.gz",          "data/a.osga/.ive",
        "http://example/x.ive", "data/x.ive\n",         "data/x.osgt.ive",        "x.ive",
        "data/a.osga/x.ive ",   "data/a.osga/x.ive.curl", std::string("data/x\0.ive", 11),
    };
    // One folder level at most, a plain base name and a single extension; regex_match needs the
    // whole name to fit, so a trailing blank or line break fails.
    const std::regex dataSetName("data/(a\\.osga/)?[A-Za-z0-9_-]+\\.(ive|osg)");
    for (const std::string& name : names) {
        // Printed in escaped form, since some names hold a line break or a zero byte.
        SCOPED_TRACE(testing::PrintToString(name));
        int refused = 0;
        for (const Asked& asked : read(name)) {
            // Mapped into the archive, a scenery record's name may become one of its members.
            for (const std::string& file : asked.names)
                EXPECT_TRUE(std::regex_match(file, dataSetName)) << asked.reader << " asked for " << file;
            refused += asked.names.empty() ? 1 : 0;
        }
        // The three readers that do not map must refuse every one of these names. The two that map
        // may ask for a file, provided the mapped name fits the pattern.
        EXPECT_GE(refused, 3);
        // Each refusal makes one report, and a name that was read makes none.
        EXPECT_EQ(reports(), refused) << errors;
    }
}

// The written record starts with the type name, which the source lacks: the type is read before
// readRecord is called, so writeRecord has to put it back in front.
TEST(ObjRecord, WrittenRecordsReadBackTheSame)
{
    osg::ref_ptr<ObjScribe> original = new ObjScribe;
    std::istringstream source(LevelBytes().name("data/a.osga/rock.ive").fixedPose({1, 2, 3}, {2, 2, 2}).str());
    original->readRecord(source);

    std::ostringstream out;
    original->writeRecord(out);
    const std::string expected =
        LevelBytes().name("simple").name("data/a.osga/rock.ive").fixedPose({1, 2, 3}, {2, 2, 2}).str();
    EXPECT_EQ(out.str(), expected);
}

TEST(ObjYaml, FixedPoseAndFramesReadAsTheRecordDoes)
{
    const YAML::Node fixed = YAML::Load(
        "{type: simple, model: data/a.osga/none.ive, orientation: [0, 0, 0, 1], position: [1, 2, 3], "
        "scale: [2, 2, 2]}");
    osg::ref_ptr<ObjScribe> scribe = new ObjScribe;
    scribe->readYaml(fixed);
    expectNear(transformed(*scribe, {1, 0, 0}), {3, 2, 3});

    // The keys of frames are seconds, and a frame needs no scale. The last point is the one at 30
    // seconds.
    const YAML::Node rail = YAML::Load(
        "{type: path, frames: {0: {position: [0, 0, 0], orientation: [0, 0, 0, 1]}, "
        "30: {position: [0, 0, -3000], orientation: [0, 0, 0, 1]}}}");
    osg::ref_ptr<Path> path = new Path(osg::Matrixd::identity());
    path->readYaml(rail);
    osg::Vec3f end;
    ASSERT_TRUE(path->lastPoint(end));
    expectNear(end, {0, 0, -3000});

    // Without model, orientation and scale the node must throw instead of falling back to
    // defaults.
    EXPECT_THROW(scribe->readYaml(YAML::Load("{type: simple, position: [1, 2, 3]}")), YAML::Exception);
}

// A child added from outside must stay visible through reset and restore, so neither may simply
// mask all children.
TEST(Path, ResetHidesOnlyTheMarker)
{
    osg::ref_ptr<Path> path = new Path(osg::Matrixd::identity());
    osg::ref_ptr<osg::Group> later = new osg::Group;
    path->addChild(later);
    path->reset();
    EXPECT_EQ(later->getNodeMask(), ~0u);
    path->restore();
    EXPECT_EQ(later->getNodeMask(), ~0u);
}

// Both the target's own mask and its parent's must be non-zero, and the answer follows each change
// at once.
TEST(Target, OnlyShownTargetsInShownLevelsAreTargetable)
{
    osg::ref_ptr<osg::Group> level = new osg::Group;
    osg::ref_ptr<StandingTarget> target = new StandingTarget;
    EXPECT_TRUE(target->isTargetable());  // no parents: its own matrix counts
    level->addChild(target);
    EXPECT_TRUE(target->isTargetable());
    target->setNodeMask(0);
    EXPECT_FALSE(target->isTargetable());
    target->setNodeMask(1);
    level->setNodeMask(0);
    EXPECT_FALSE(target->isTargetable());
    level->setNodeMask(1);
    EXPECT_TRUE(target->isTargetable());
}

}  // namespace
