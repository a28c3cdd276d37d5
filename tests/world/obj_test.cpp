#include <gtest/gtest.h>

#include <sstream>

#include <osg/Group>

#include "level_fixture.h"
#include "standing_target.h"
#include "world/obj.h"
#include "world/obj_scribe.h"
#include "world/path.h"

namespace {

osg::Vec3f transformed(const Obj& obj, const osg::Vec3f& point)
{
    return osg::Vec3f(osg::Vec3d(point) * obj.getMatrix());
}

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
    expectNear(transformed(*path, {1, 0, 0}), {3, 2, 3});
    EXPECT_EQ(path->getAnimationPath(), nullptr);
}

TEST(TransformBlock, KeyframesPlaceAtTheFirstKeyIgnoreScaleAndDoNotLoop)
{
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
    std::istringstream in(LevelBytes().byte(1).int32(1 << 30).f64(0).str());
    osg::ref_ptr<Path> path = new Path(osg::Matrixd::identity());
    path->readRecord(in);
    EXPECT_FALSE(in);
    EXPECT_EQ(path->getAnimationPath(), nullptr);
}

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
    EXPECT_EQ(scribe->getNumChildren(), 0u);
}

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

    const YAML::Node rail = YAML::Load(
        "{type: path, frames: {0: {position: [0, 0, 0], orientation: [0, 0, 0, 1]}, "
        "30: {position: [0, 0, -3000], orientation: [0, 0, 0, 1]}}}");
    osg::ref_ptr<Path> path = new Path(osg::Matrixd::identity());
    path->readYaml(rail);
    osg::Vec3f end;
    ASSERT_TRUE(path->lastPoint(end));
    expectNear(end, {0, 0, -3000});

    EXPECT_THROW(scribe->readYaml(YAML::Load("{type: simple, position: [1, 2, 3]}")), YAML::Exception);
}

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
