/*
 * Checks visibleWorldMatrix(), which picks the first parent path without a hidden node, and
 * decomposePlacement(), which splits a matrix into a Placement or refuses it. Small builder
 * functions make the graphs, hand their roots to a Roots list and return a bare pointer to the
 * node under test, so the list must outlive the pointer. The table test compares each visible
 * answer with a known translation and with the matching entry of OSG's getWorldMatrices(). Further
 * tests cover the depth limit and the absence of heap allocations.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include <osg/Camera>
#include <osg/Group>
#include <osg/MatrixTransform>
#include <osg/PositionAttitudeTransform>

#include "world/allocation_count.h"
#include "world/collision/world_matrix.h"

namespace {

// Keeps the roots alive: children hold no references to their parents.
using Roots = std::vector<osg::ref_ptr<osg::Node>>;

osg::ref_ptr<osg::PositionAttitudeTransform> at(double x, double y, double z)
{
    osg::ref_ptr<osg::PositionAttitudeTransform> transform = new osg::PositionAttitudeTransform;
    transform->setPosition(osg::Vec3d(x, y, z));
    return transform;
}

// root -> (1, 2, 3) -> scaled 2 at (0, 0, -5) -> the node at (1, 0, 0)
osg::Node* chain(Roots& roots, osg::Node** middle = nullptr, osg::Node** top = nullptr)
{
    osg::ref_ptr<osg::Group> root = new osg::Group;
    osg::ref_ptr<osg::PositionAttitudeTransform> outer = at(1, 2, 3);
    osg::ref_ptr<osg::PositionAttitudeTransform> inner = at(0, 0, -5);
    // The scale acts on what hangs below inner, not on inner's own position: the node's x is 1 * 2
    // + 0 + 1 = 3 and its z is 0 * 2 - 5 + 3 = -2, which gives the (3, 2, -2) expected below.
    inner->setScale(osg::Vec3d(2, 2, 2));
    osg::ref_ptr<osg::PositionAttitudeTransform> node = at(1, 0, 0);
    root->addChild(outer);
    outer->addChild(inner);
    inner->addChild(node);
    // The root alone is enough: each parent holds references to its children, so the whole chain
    // lives as long as this entry.
    roots.push_back(root);
    if (middle)
        *middle = inner.get();
    if (top)
        *top = root.get();
    return node.get();
}

// A node under two parents, at (10, 0, 0) and (20, 0, 0); the first or the second hidden.
osg::Node* twoParents(Roots& roots, int hidden)
{
    osg::ref_ptr<osg::Node> node = new osg::Group;
    osg::ref_ptr<osg::PositionAttitudeTransform> first = at(10, 0, 0);
    osg::ref_ptr<osg::PositionAttitudeTransform> second = at(20, 0, 0);
    // The node's parents are listed in the order of these calls, which is what makes first the
    // first path.
    first->addChild(node);
    second->addChild(node);
    (hidden == 0 ? first : second)->setNodeMask(0);
    roots.push_back(first);
    roots.push_back(second);
    return node.get();
}

// A node at (0, 7, 0) under a camera whose view moves by (0, 0, 30), with or without a
// transform to (100, 0, 0) above the camera.
osg::Node* underCamera(Roots& roots, osg::Transform::ReferenceFrame frame, bool withParent)
{
    osg::ref_ptr<osg::Camera> camera = new osg::Camera;
    camera->setReferenceFrame(frame);
    // The view counts only for a relative camera with a parent: the node's x and z are then 0 +
    // 100 and 0 + 30. An absolute camera, or a camera at the root, adds nothing, and the node
    // stays at (0, 7, 0).
    camera->setViewMatrix(osg::Matrix::translate(0, 0, 30));
    osg::ref_ptr<osg::PositionAttitudeTransform> node = at(0, 7, 0);
    camera->addChild(node);
    if (withParent) {
        osg::ref_ptr<osg::PositionAttitudeTransform> root = at(100, 0, 0);
        root->addChild(camera);
        roots.push_back(root);
    } else {
        roots.push_back(camera);
    }
    return node.get();
}

// One graph and its expected answer. For cases that are not visible, the test reads neither
// translation nor osgPath.
struct WorldMatrixCase {
    const char* name;
    std::function<osg::Node*(Roots&)> build;
    bool visible;
    osg::Vec3d translation;
    // Which of getWorldMatrices' paths the answer must be.
    unsigned int osgPath;
};

TEST(VisibleWorldMatrix, AnswersTheFirstPathWithoutHiddenNodes)
{
    // OSG lists a matrix for hidden paths as well, so with the first of two parents hidden the
    // visible path is entry 1.
    const std::vector<WorldMatrixCase> cases = {
        {"visible", [](Roots& roots) { return chain(roots); }, true, {3, 2, -2}, 0},
        {"self hidden",
         [](Roots& roots) {
             osg::Node* node = chain(roots);
             node->setNodeMask(0);
             return node;
         },
         false, {}, 0},
        {"parent hidden",
         [](Roots& roots) {
             osg::Node* middle = nullptr;
             osg::Node* node = chain(roots, &middle);
             middle->setNodeMask(0);
             return node;
         },
         false, {}, 0},
        {"root hidden",
         [](Roots& roots) {
             osg::Node* top = nullptr;
             osg::Node* node = chain(roots, nullptr, &top);
             top->setNodeMask(0);
             return node;
         },
         false, {}, 0},
        {"orphan transform",
         [](Roots& roots) {
             roots.push_back(at(4, 5, 6));
             return roots.back().get();
         },
         true, {4, 5, 6}, 0},
        {"orphan group",
         [](Roots& roots) {
             roots.push_back(new osg::Group);
             return roots.back().get();
         },
         true, {0, 0, 0}, 0},
        {"orphan hidden",
         [](Roots& roots) {
             roots.push_back(at(4, 5, 6));
             roots.back()->setNodeMask(0);
             return roots.back().get();
         },
         false, {}, 0},
        {"under an absolute camera",
         [](Roots& roots) { return underCamera(roots, osg::Transform::ABSOLUTE_RF, true); }, true, {0, 7, 0}, 0},
        {"under a relative camera",
         [](Roots& roots) { return underCamera(roots, osg::Transform::RELATIVE_RF, true); }, true, {100, 7, 30}, 0},
        {"under a relative camera at the root",
         [](Roots& roots) { return underCamera(roots, osg::Transform::RELATIVE_RF, false); }, true, {0, 7, 0}, 0},
        {"two parents, first hidden", [](Roots& roots) { return twoParents(roots, 0); }, true, {20, 0, 0}, 1},
        {"two parents, second hidden", [](Roots& roots) { return twoParents(roots, 1); }, true, {10, 0, 0}, 0},
        {"depth first: the first parent's second parent before the second parent",
         [](Roots& roots) {
             // Walking depth first, the paths come in the order x = 10, 20, 30. The first is
             // hidden, so the answer is 20, entry 1. A breadth-first walk would reach second
             // before shownAbove and answer 30.
             osg::ref_ptr<osg::Node> node = new osg::Group;
             osg::ref_ptr<osg::Group> first = new osg::Group;
             osg::ref_ptr<osg::PositionAttitudeTransform> second = at(30, 0, 0);
             osg::ref_ptr<osg::PositionAttitudeTransform> hiddenAbove = at(10, 0, 0);
             osg::ref_ptr<osg::PositionAttitudeTransform> shownAbove = at(20, 0, 0);
             first->addChild(node);
             second->addChild(node);
             hiddenAbove->addChild(first);
             shownAbove->addChild(first);
             hiddenAbove->setNodeMask(0);
             roots.push_back(hiddenAbove);
             roots.push_back(shownAbove);
             roots.push_back(second);
             return node.get();
         },
         true, {20, 0, 0}, 1},
    };

    for (const WorldMatrixCase& c : cases) {
        SCOPED_TRACE(c.name);
        Roots roots;
        const osg::Node* node = c.build(roots);
        // A value that no case expects, so that an untouched matrix can be told from a written
        // one.
        osg::Matrix matrix = osg::Matrix::translate(-1, -1, -1);
        ASSERT_EQ(visibleWorldMatrix(node, matrix), c.visible);
        if (!c.visible) {
            EXPECT_EQ(matrix, osg::Matrix::translate(-1, -1, -1));
            continue;
        }
        const osg::Vec3d translation = matrix.getTrans();
        EXPECT_NEAR(translation.x(), c.translation.x(), 1e-9);
        EXPECT_NEAR(translation.y(), c.translation.y(), 1e-9);
        EXPECT_NEAR(translation.z(), c.translation.z(), 1e-9);
        const osg::MatrixList all = node->getWorldMatrices();
        ASSERT_LT(c.osgPath, all.size());
        // All sixteen elements are compared, since the translation alone would not show a lost
        // scale.
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(matrix.ptr()[i], all[c.osgPath].ptr()[i], 1e-9) << "element " << i;
    }
}

TEST(VisibleWorldMatrix, FollowsChainsUpToTheDepthCapOnly)
{
    for (unsigned int depth : {maxWorldPathDepth, maxWorldPathDepth + 1}) {
        SCOPED_TRACE(depth);
        osg::ref_ptr<osg::Group> root = new osg::Group;
        osg::Group* node = root.get();
        // Starts at 1 because the root counts towards the depth: a chain of depth nodes has depth
        // - 1 transforms, each moving x by 1, hence the x expected below.
        for (unsigned int i = 1; i < depth; ++i) {
            osg::ref_ptr<osg::PositionAttitudeTransform> child = at(1, 0, 0);
            node->addChild(child);
            // The parent took a reference in addChild(), so the bare pointer stays valid after
            // child goes out of scope.
            node = child.get();
        }
        osg::Matrix matrix;
        const bool found = visibleWorldMatrix(node, matrix);
        // The limit is inclusive: a path of exactly maxWorldPathDepth nodes is still answered.
        EXPECT_EQ(found, depth <= maxWorldPathDepth);
        if (found) {
            EXPECT_NEAR(matrix.getTrans().x(), depth - 1.0, 1e-9);
        }
    }
}

TEST(VisibleWorldMatrix, AllocatesNothing)
{
    // Two parents, the first hidden, under a camera: every branch of the walk is taken.
    osg::ref_ptr<osg::Camera> camera = new osg::Camera;
    camera->setReferenceFrame(osg::Transform::ABSOLUTE_RF);
    osg::ref_ptr<osg::PositionAttitudeTransform> hidden = at(1, 0, 0);
    osg::ref_ptr<osg::MatrixTransform> shown = new osg::MatrixTransform(osg::Matrix::rotate(0.5, 0, 0, 1));
    osg::ref_ptr<osg::Group> node = new osg::Group;
    camera->addChild(hidden);
    camera->addChild(shown);
    // hidden becomes the node's first parent, so the walk has to give up one path before it finds
    // the other.
    hidden->addChild(node);
    shown->addChild(node);
    hidden->setNodeMask(0);

    const long before = allocationCount();
    osg::Matrix matrix;
    const bool found = visibleWorldMatrix(node.get(), matrix);
    // Computed before the assertions, whose own allocations could otherwise be counted.
    const long during = allocationCount() - before;
    EXPECT_TRUE(found);
    EXPECT_EQ(during, 0);

    // The counter does see allocations: the library's own call makes some.
    const long beforeLibrary = allocationCount();
    const osg::MatrixList all = node->getWorldMatrices();
    EXPECT_GT(allocationCount() - beforeLibrary, 0);
}

TEST(DecomposePlacement, RefusesMatricesThatWouldGiveNaNOrAZeroScale)
{
    osg::Matrix withNaN = osg::Matrix::translate(1, 2, 3);
    // An element of the turn and scale part; the infinity below sits in row 3, the translation, so
    // both parts are covered.
    withNaN(0, 1) = std::nan("");
    osg::Matrix withInfinity = osg::Matrix::translate(1, 2, 3);
    withInfinity(3, 0) = INFINITY;
    const struct {
        const char* name;
        osg::Matrix matrix;
        bool usable;
    } cases[] = {
        {"scaled, turned and moved",
         osg::Matrix::scale(2, 3, 4) * osg::Matrix::rotate(osg::PI_2, 0, 1, 0) * osg::Matrix::translate(1, 2, 3), true},
        {"NaN element", withNaN, false},
        {"infinite element", withInfinity, false},
        {"zero scale", osg::Matrix::scale(0, 0, 0) * osg::Matrix::translate(1, 2, 3), false},
        {"one axis flattened", osg::Matrix::scale(1, 0, 1), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Placement placement;
        EXPECT_EQ(decomposePlacement(c.matrix, placement), c.usable);
    }

    Placement placement;
    ASSERT_TRUE(decomposePlacement(cases[0].matrix, placement));
    // The scale was applied before the turn, so it reads back along the object's own axes: y keeps
    // its 3.
    EXPECT_NEAR(placement.scale.y(), 3.0f, 1e-5f);
    EXPECT_NEAR(placement.translation.z(), 3.0f, 1e-5f);
    // A quarter turn about y carries +x to -z; an inverted rotation would give +1 here.
    const osg::Vec3f x = placement.rotation * osg::Vec3f(1, 0, 0);
    EXPECT_NEAR(x.z(), -1.0f, 1e-5f);
}

} // namespace
