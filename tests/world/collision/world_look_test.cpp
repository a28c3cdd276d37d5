/*
 * Holds WorldLook to the answers of visibleWorldMatrix(), the reference for both the matrix and
 * the visibility. A Rig builds a five-node chain, the look is taken at its middle node, and the
 * tests then ask for nodes below it, above it or on side paths. The looked-at node and those above
 * it are set up before the look is built, while nodes below it may change afterwards.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <osg/Camera>
#include <osg/Group>
#include <osg/MatrixTransform>
#include <osg/PositionAttitudeTransform>

#include "world/allocation_count.h"
#include "world/collision/world_look.h"
#include "world/collision/world_matrix.h"

namespace {

osg::ref_ptr<osg::PositionAttitudeTransform> turnedAt(double x, double y, double z, double angle)
{
    osg::ref_ptr<osg::PositionAttitudeTransform> transform = new osg::PositionAttitudeTransform;
    transform->setPosition(osg::Vec3d(x, y, z));
    transform->setAttitude(osg::Quat(angle, osg::Vec3d(0.3, 1, 0.2)));
    return transform;
}

// root -> holder (moved, turned) -> looked (scaled, turned) -> arm -> hand, as an object hangs
// its moving parts under the node it is looked at by.
struct Rig {
    Rig()
    {
        root->addChild(holder);
        holder->addChild(looked);
        looked->setScale(osg::Vec3d(1.5, 0.5, 2));
        looked->addChild(arm);
        arm->addChild(hand);
    }

    osg::ref_ptr<osg::Group> root = new osg::Group;
    osg::ref_ptr<osg::PositionAttitudeTransform> holder = turnedAt(3, -2, -700.25, 0.7);
    osg::ref_ptr<osg::PositionAttitudeTransform> looked = turnedAt(-1.5, 4, 12, -1.1);
    osg::ref_ptr<osg::PositionAttitudeTransform> arm = turnedAt(0.5, 0, -3, 0.4);
    osg::ref_ptr<osg::PositionAttitudeTransform> hand = turnedAt(0, 2, 0, 2.2);
};

// What the look answers for the node is what the walk from the root answers, to the last bit.
void expectAsFromTheRoot(const WorldLook& look, const osg::Node* node)
{
    // Both matrices start from the same odd value, so for a hidden node the loop below also checks
    // that both calls leave the same contents behind.
    osg::Matrix fromRoot = osg::Matrix::translate(-1, -1, -1);
    const bool visible = visibleWorldMatrix(node, fromRoot);
    osg::Matrix fromLook = osg::Matrix::translate(-1, -1, -1);
    ASSERT_EQ(look.matrixOf(node, fromLook), visible);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(fromLook.ptr()[i], fromRoot.ptr()[i]) << "element " << i;
}

TEST(WorldLook, NodesMovedBelowTheLookAreAnsweredAsTheWalkFromTheRootAnswersThem)
{
    Rig rig;
    // Built once, ahead of the loop: the moves made in each frame must show without a new look.
    const WorldLook look(rig.looked.get());
    for (int frame = 0; frame < 5; ++frame) {
        SCOPED_TRACE(frame);
        rig.arm->setAttitude(rig.arm->getAttitude() * osg::Quat(0.3, osg::Vec3d(0, 0, 1)));
        // A third has no exact binary form, so the sums are rounded and a different order of
        // multiplication could show in the last bits.
        rig.hand->setPosition(rig.hand->getPosition() + osg::Vec3d(0.25, -0.5, 1.0 / 3.0));
        expectAsFromTheRoot(look, rig.hand.get());
        expectAsFromTheRoot(look, rig.arm.get());
        // The looked-at node itself is the case with no step below the look.
        expectAsFromTheRoot(look, rig.looked.get());
    }
}

TEST(WorldLook, AHiddenNodeOnTheWayOrAHiddenLookHasNoMatrix)
{
    const std::vector<std::function<void(Rig&)>> hide = {
        [](Rig& rig) { rig.hand->setNodeMask(0); },
        [](Rig& rig) { rig.arm->setNodeMask(0); },
        [](Rig& rig) { rig.looked->setNodeMask(0); },
        [](Rig& rig) { rig.holder->setNodeMask(0); },
    };
    for (std::size_t i = 0; i < hide.size(); ++i) {
        SCOPED_TRACE(i);
        Rig rig;
        hide[i](rig);
        const WorldLook look(rig.looked.get());
        osg::Matrix matrix = osg::Matrix::translate(-1, -1, -1);
        EXPECT_FALSE(look.matrixOf(rig.hand.get(), matrix));
        EXPECT_EQ(matrix, osg::Matrix::translate(-1, -1, -1));
        expectAsFromTheRoot(look, rig.hand.get());
    }
    // Hidden after the look, the node on the way counts at once.
    Rig rig;
    const WorldLook look(rig.looked.get());
    rig.arm->setNodeMask(0);
    expectAsFromTheRoot(look, rig.hand.get());
}

TEST(WorldLook, NodesOffASingleChainAreLookedAtFromTheRoot)
{
    const struct {
        const char* name;
        std::function<osg::Node*(Rig&, std::vector<osg::ref_ptr<osg::Node>>&)> build;
    } cases[] = {
        {"a second parent, the first path hidden",
         [](Rig& rig, std::vector<osg::ref_ptr<osg::Node>>& keep) -> osg::Node* {
             // The hand now hangs under both arm and other. With arm hidden, the one visible path
             // leads through other, which the rig's root does not reach.
             osg::ref_ptr<osg::PositionAttitudeTransform> other = turnedAt(100, 0, 0, 0.5);
             other->addChild(rig.hand);
             // A child holds no reference to its parent, so without this entry other would be
             // deleted when the builder returns.
             keep.push_back(other);
             rig.arm->setNodeMask(0);
             return rig.hand.get();
         }},
        {"under a camera of its own",
         [](Rig& rig, std::vector<osg::ref_ptr<osg::Node>>&) -> osg::Node* {
             osg::ref_ptr<osg::Camera> camera = new osg::Camera;
             // An absolute camera cuts off the transforms above it, so the look's matrix must not
             // enter the answer.
             camera->setReferenceFrame(osg::Transform::ABSOLUTE_RF);
             camera->setViewMatrix(osg::Matrix::translate(0, 0, 30));
             rig.hand->addChild(camera);
             osg::ref_ptr<osg::PositionAttitudeTransform> below = turnedAt(0, 7, 0, 1);
             camera->addChild(below);
             return below.get();
         }},
        {"not below the look at all",
         [](Rig& rig, std::vector<osg::ref_ptr<osg::Node>>&) -> osg::Node* { return rig.holder.get(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        std::vector<osg::ref_ptr<osg::Node>> keep;
        osg::Node* node = c.build(rig, keep);
        const WorldLook look(rig.looked.get());
        expectAsFromTheRoot(look, node);
    }
}

TEST(WorldLook, AllocatesNothing)
{
    Rig rig;
    // Taken before the look is built, so its constructor is counted along with matrixOf().
    const long before = allocationCount();
    const WorldLook look(rig.looked.get());
    osg::Matrix matrix;
    // Kept in a variable so that no assertion runs between the two counts.
    const bool found = look.matrixOf(rig.hand.get(), matrix);
    EXPECT_EQ(allocationCount() - before, 0);
    EXPECT_TRUE(found);
}

} // namespace
