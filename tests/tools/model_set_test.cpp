// The generated models in the run folder, read as the game reads them (through the archive
// path), in a process other than the one that wrote the archive.
#include <gtest/gtest.h>

#include <osg/ComputeBoundsVisitor>
#include <osg/Geode>
#include <osg/Geometry>
#include <osg/ShapeDrawable>
#include <osgDB/Archive>
#include <osgDB/ReadFile>
#include <osgUtil/UpdateVisitor>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/animation_controller.h"
#include "app/material_finder.h"

namespace {

// Loads models from the run folder through osgDB, measures them against a table of expected sizes
// and inspects how their geometry and material are built. A file name from the table or from the
// archive's own listing goes through load(), and the node that comes back is handed to visitors
// that gather its bounds, its material or its drawables. The last test also runs the disk's
// animations on a clock of its own and compares the height before and after. The tests share
// constants only, so they can run in any order. The archive must have been written to the run
// folder beforehand.
const std::filesystem::path kRun = QUELON_RUN_DIR;
// No real half extent is negative, so the value cannot clash with a size. It is compared with ==,
// which is exact here because the table holds this same constant.
const float kAny = -1;  // a component the data set leaves free

// Matches pins the size from both sides, while FitsWithin sets only an upper limit, so a much
// smaller model passes it. A file may have a row of each kind: boring_star.ive must have x and y
// half extents within 0.5 of 4, and must also stay inside 4.05 on x and y and 1.05 on z.
enum class Fit {
    Matches,     // the bounding box has this centre and these half extents
    FitsWithin,  // the bounding box lies inside centre +- half extents
};

// The tolerance is in model units and applies to each checked axis. Under Matches it bounds the
// centre and the half extent separately, so one face may be off by up to twice the tolerance.
// Under FitsWithin it moves the limits outwards.
struct ExpectedSize {
    const char* file;
    osg::Vec3 centre;
    osg::Vec3 half;
    float tolerance;
    Fit fit;
};

// Sizes from the collision boxes of the classes that load the models.
const ExpectedSize kSizes[] = {
    {"data/a.osga/underover2.ive", {0, 0, 0}, {4.5f, 1, kAny}, 0.4f, Fit::Matches},
    {"data/a.osga/underover2_wireframe.ive", {0, 0, 0}, {4.5f, 1, kAny}, 0.4f, Fit::Matches},
    {"data/a.osga/minimissile.ive", {0, 0, 0}, {1, 1, 3}, 0.1f, Fit::FitsWithin},
    // The dragon's missile is scaled 2.5 into a box of (1.5, 1.5, 5).
    {"data/a.osga/hebimissile.ive", {0, 0, 0}, {0.6f, 0.6f, 2}, 0.1f, Fit::FitsWithin},
    {"data/a.osga/boring_star.ive", {0, 0, 0}, {4, 4, kAny}, 0.5f, Fit::Matches},
    {"data/a.osga/boring_star_blue.ive", {0, 0, 0}, {4, 4, kAny}, 0.5f, Fit::Matches},
    {"data/a.osga/boring_star_green.ive", {0, 0, 0}, {4, 4, kAny}, 0.5f, Fit::Matches},
    {"data/a.osga/boring_star_orange.ive", {0, 0, 0}, {4, 4, kAny}, 0.5f, Fit::Matches},
    {"data/a.osga/boring_star.ive", {0, 0, 0}, {4, 4, 1}, 0.05f, Fit::FitsWithin},
    {"data/a.osga/cone.ive", {0, 0, 0}, {1, 1, 2}, 0.1f, Fit::FitsWithin},
    {"data/a.osga/selectcube.ive", {0, 0, 0}, {1, 1, 1}, 0.05f, Fit::Matches},
    {"data/a.osga/selectcubedark.ive", {0, 0, 0}, {1, 1, 1}, 0.05f, Fit::Matches},
    {"data/a.osga/cadre.ive", {0, 0, 0}, {3, 3, 0.5f}, 0.05f, Fit::Matches},
    {"data/a.osga/obarrow.ive", {0, 0, 0}, {1, 1, 1}, 0.1f, Fit::Matches},
    {"data/a.osga/obarrow_only.ive", {0, 0, 0}, {1, 1, 1}, 0.1f, Fit::FitsWithin},
    {"data/a.osga/obarrow_passage.ive", {0, 0, 0}, {1, 1, 1}, 0.1f, Fit::Matches},
    // Blades 18 long from the hub, the first along -x, the others 120 degrees on.
    {"data/fuusha2.osg", {-4.5f, 0, 0}, {13.5f, 15.59f, kAny}, 0.6f, Fit::Matches},
    {"data/a.osga/tunel.ive", {0, -1.5f, -38}, {51, 24.5f, 44}, 1.5f, Fit::Matches},
    {"data/a.osga/tunel_contour.ive", {0, 0, 0}, {58.5f, 30, 2.5f}, 1.5f, Fit::Matches},
    {"data/a.osga/arf3.ive", {0, 0, 0}, {4.5f, 1.5f, 2}, 0.5f, Fit::Matches},
    {"data/a.osga/arf5.ive", {0, 0, 0}, {3, 2, 3}, 0.5f, Fit::Matches},
    {"data/a.osga/elf2test.ive", {0, 1, 0}, {2.5f, 3.5f, 2}, 0.5f, Fit::Matches},
    {"data/a.osga/kentacolor2.ive", {0, 1.5f, 0}, {2.5f, 2.7f, 2}, 0.5f, Fit::Matches},
    {"data/a.osga/marower_white.ive", {0, 0, 0}, {4, 2.5f, 2}, 0.5f, Fit::Matches},
    {"data/a.osga/shinpuu3.ive", {0, 0, 0}, {2.5f, 1.5f, 2}, 0.5f, Fit::Matches},
    {"data/a.osga/fish.ive", {0, 0, 4.5f}, {4, 2.5f, 7}, 0.5f, Fit::Matches},
    {"data/a.osga/mine3.ive", {0, 0, 0}, {3, 3, 3}, 0.5f, Fit::Matches},
    {"data/a.osga/disk.osg", {0, 0, 0}, {6, 1, 6}, 1, Fit::Matches},
    {"data/a.osga/disk_laser2.ive", {0, 0, 0}, {5, 0.25f, 5}, 0.3f, Fit::Matches},
    {"data/a.osga/snakepart.ive", {0, 0, 0}, {2, 2, 4}, 0.3f, Fit::Matches},
    {"data/a.osga/dragtesthead_bigger2.ive", {0, 0, 0}, {3, 3, 6}, 0.5f, Fit::Matches},
    {"data/a.osga/dragtestbodyothermat.ive", {0, 0, 0}, {2, 2, 4}, 0.3f, Fit::Matches},
    {"data/a.osga/dragleg2.ive", {0, 0, 0}, {3, 3, 6}, 0.5f, Fit::Matches},
    {"data/a.osga/dragtail.ive", {0, 0, 0}, {2, 2, 4}, 0.3f, Fit::Matches},
    {"data/a.osga/doubledoppelcoretopleft.ive", {0, 0, 0}, {5, 5, 5}, 0, Fit::FitsWithin},
    {"data/a.osga/doubledoppelcoretopright.ive", {0, 0, 0}, {5, 5, 5}, 0, Fit::FitsWithin},
    {"data/a.osga/doubledoppelcorebottomleft.ive", {0, 0, 0}, {5, 5, 5}, 0, Fit::FitsWithin},
    {"data/a.osga/doubledoppelcorebottomright.ive", {0, 0, 0}, {5, 5, 5}, 0, Fit::FitsWithin},
    {"data/a.osga/doubledoppelcorecenter.ive", {0, 0, 0}, {5, 5, 5}, 0, Fit::FitsWithin},
    {"data/a.osga/doubledoppelcore5.ive", {0, 0, 0}, {30, 10, 10}, 2, Fit::Matches},
    {"data/a.osga/sortofbeam.ive", {0, 0, 0}, {3, 3, 30}, 0.5f, Fit::Matches},
    // The frame round the leaves' opening of (±38.76, ±18.44).
    {"data/a.osga/tobira_contour.ive", {0, 0, 0}, {44, 24, 3}, 3, Fit::Matches},
    {"data/a.osga/tobira_test.ive", {0, 0, 0}, {19.3805f, 9.2215f, 2}, 0.05f, Fit::Matches},
    {"data/a.osga/suicchi.ive", {0, 0.5f, 0}, {3, 5, 2}, 0.3f, Fit::Matches},
    {"data/a.osga/suicchi_light.ive", {0, 0.5f, 0}, {3, 5, 2}, 0.7f, Fit::FitsWithin},
};

// The archive is named as if it were a folder in the path, and osgDB looks inside it for the rest.
// A file that cannot be read gives a null pointer, so callers assert on the result before using
// it.
osg::ref_ptr<osg::Node> load(const std::string& file)
{
    return osgDB::readNodeFile((kRun / file).string());
}

// Takes the transforms in the model into account, so the same node gives another box once an
// animation has moved its parts. The visitor accumulates what it meets, hence a new one for each
// call. A node without geometry gives an invalid box.
osg::BoundingBox boundsOf(osg::Node& node)
{
    osg::ComputeBoundsVisitor bounds;
    node.accept(bounds);
    return bounds.getBoundingBox();
}

// Every drawable of a model, to look at how its geometry is made.
class DrawableCollector : public osg::NodeVisitor {
public:
    // The mode has to be given: a NodeVisitor does not descend into children by default and would
    // stop at the root.
    DrawableCollector() : osg::NodeVisitor(TRAVERSE_ALL_CHILDREN) {}
    void apply(osg::Drawable& drawable) override { drawables.push_back(&drawable); }
    // Plain pointers that do not keep the drawables alive: the model must outlive the collector's
    // use. A drawable shared by two parents is listed twice.
    std::vector<osg::Drawable*> drawables;
};

// Every model file the game can load: the archive's entries and the models beside it.
std::vector<std::string> allModels()
{
    std::vector<std::string> files;
    osg::ref_ptr<osgDB::Archive> archive =
        osgDB::openArchive((kRun / "data/a.osga").string(), osgDB::ReaderWriter::READ);
    // An archive that does not open is not reported here. The list then holds just the one model
    // beside it, which the size check in the material test catches.
    if (archive) {
        osgDB::Archive::FileNameList names;
        archive->getFileNames(names);
        // Entry names are relative to the archive. The prefix gives them the spelling used in
        // kSizes, which is also the path load() takes.
        for (const std::string& name : names)
            files.push_back("data/a.osga/" + name);
    }
    files.push_back("data/fuusha2.osg");
    return files;
}

}  // namespace

TEST(GeneratedModels, EveryListedModelLoadsAndHasItsSize)
{
    for (const ExpectedSize& expected : kSizes) {
        SCOPED_TRACE(expected.file);
        osg::ref_ptr<osg::Node> model = load(expected.file);
        // Ends the whole test, so the rows after a model that does not load go unchecked. The size
        // checks below are EXPECTs and let the loop go on.
        ASSERT_TRUE(model) << "does not load";
        const osg::BoundingBox box = boundsOf(*model);
        // An empty box has its minimum above its maximum and would pass every FitsWithin limit, so
        // it must be ruled out first.
        ASSERT_TRUE(box.valid());
        for (int axis = 0; axis < 3; ++axis) {
            SCOPED_TRACE("axis " + std::to_string(axis));
            if (expected.half[axis] == kAny)
                continue;
            const float low = expected.centre[axis] - expected.half[axis];
            const float high = expected.centre[axis] + expected.half[axis];
            if (expected.fit == Fit::FitsWithin) {
                // For minimissile.ive on z the limits are -3 - 0.1 and 3 + 0.1, so the box must
                // lie between -3.1 and 3.1.
                EXPECT_GE(box._min[axis], low - expected.tolerance);
                EXPECT_LE(box._max[axis], high + expected.tolerance);
            } else {
                // The centre matters as much as the size for lopsided models. The blades of
                // fuusha2.osg reach from x = -18 to 18 * cos 60 = 9, which makes the centre -4.5
                // and the half extent 13.5.
                EXPECT_NEAR(box.center()[axis], expected.centre[axis], expected.tolerance);
                EXPECT_NEAR((box._max[axis] - box._min[axis]) / 2, expected.half[axis],
                            expected.tolerance);
            }
        }
    }
}

TEST(GeneratedModels, CarryTheirMaterialOnTheRootAndPlainGeometry)
{
    const std::vector<std::string> files = allModels();
    // Guards against a loop that passes because it has almost nothing to look at: with 45 rows in
    // the table, at least 23 files must be found.
    ASSERT_GT(files.size(), std::size(kSizes) / 2);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        osg::ref_ptr<osg::Node> model = load(file);
        ASSERT_TRUE(model);
        // The game copies the material its finder meets first, for fades and hit flashes.
        MaterialFinder finder;
        model->accept(finder);
        ASSERT_TRUE(finder.getMaterial());
        // Compares pointers: the state set the finder kept must be the root's own, not one further
        // down that covers just a part of the model.
        EXPECT_EQ(finder.stateSet.get(), model->getStateSet());

        DrawableCollector collector;
        model->accept(collector);
        // Without a drawable the loop below would check nothing and pass.
        ASSERT_FALSE(collector.drawables.empty());
        for (osg::Drawable* drawable : collector.drawables) {
            EXPECT_FALSE(dynamic_cast<osg::ShapeDrawable*>(drawable));
            osg::Geometry* geometry = drawable->asGeometry();
            ASSERT_TRUE(geometry);
            // A colour array would override the material the game's outline pass and fades set.
            EXPECT_FALSE(geometry->getColorArray());
            ASSERT_TRUE(geometry->getVertexArray());
            ASSERT_TRUE(geometry->getNormalArray());
            // The binding only declares one normal per vertex, so the count is compared as well:
            // 24 vertices need 24 normals.
            EXPECT_EQ(geometry->getNormalArray()->getBinding(), osg::Array::BIND_PER_VERTEX);
            EXPECT_EQ(geometry->getNormalArray()->getNumElements(),
                      geometry->getVertexArray()->getNumElements());
        }
    }
}

TEST(GeneratedModels, ListedModelsAllExist)
{
    // Works in one direction: a row without a file fails, but a file in the archive without a row
    // does not. The spelling must match exactly.
    const std::vector<std::string> files = allModels();
    for (const ExpectedSize& expected : kSizes)
        EXPECT_NE(std::find(files.begin(), files.end(), expected.file), files.end())
            << expected.file;
}

// The disk closes through its own animations: the game plays them by name.
TEST(GeneratedModels, DiskAnswersIdleAndCloseAndStaysClosed)
{
    osg::ref_ptr<osg::Node> disk = load("data/a.osga/disk.osg");
    ASSERT_TRUE(disk);
    // Measured before any update, so it is the height of the pose stored in the file.
    const float openHeight = boundsOf(*disk).yMax();

    AnimationController animations;
    animations.setupFromNode(disk);
    // An exact comparison: a further animation, a missing one or another order fails.
    EXPECT_EQ(animations.names(), (std::vector<std::string>{"close", "idle"}));
    ASSERT_TRUE(animations.getManager());

    osgUtil::UpdateVisitor update;
    osg::ref_ptr<osg::FrameStamp> stamp = new osg::FrameStamp;
    update.setFrameStamp(stamp);
    // The manager moves to the new time before the traversal, so that the nodes' update callbacks
    // work with the state of that same time. The stamp carries the time too, for callbacks that
    // read the clock.
    auto advanceTo = [&](double seconds) {
        animations.getManager()->update(seconds);
        stamp->setSimulationTime(seconds);
        stamp->setFrameNumber(stamp->getFrameNumber() + 1);
        disk->accept(update);
    };
    animations.play("close");
    // Gives the animation a frame at its start before the jump to two seconds.
    advanceTo(0);
    advanceTo(2);
    const float closedHeight = boundsOf(*disk).yMax();
    // Relative to the open pose: with an open top at y = 1, the closed one must be above 2.
    EXPECT_GT(closedHeight, 2 * openHeight) << "the petals did not fold up";
    // Eight more seconds show a close that is still moving at 2 or that falls back to the open
    // pose.
    advanceTo(10);
    EXPECT_FLOAT_EQ(boundsOf(*disk).yMax(), closedHeight) << "close does not hold its end";
}
