/*
 * Builds a ship without a world and checks the shape of its node tree: what it hangs into a group,
 * and the order in which its turns are nested.
 */
#include <gtest/gtest.h>

#include "hero/hero.h"

namespace {

TEST(HeroNodes, AttachingTwiceToOneGroupKeepsOneOfEach)
{
    hero::Hero ship;
    ship.buildNodes();
    osg::ref_ptr<osg::Group> holder = new osg::Group;
    osg::ref_ptr<osg::Group> other = new osg::Group;
    // The ship adds two children, its root and the camera's. Attaching again to the same group
    // adds nothing, and attaching to another group first leaves the old one.
    ship.attachTo(holder);
    ship.attachTo(holder);
    EXPECT_EQ(holder->getNumChildren(), 2u);
    ship.attachTo(other);
    EXPECT_EQ(holder->getNumChildren(), 0u);
    EXPECT_EQ(other->getNumChildren(), 2u);
    // The camera chain hangs beside the ship's, not under it.
    EXPECT_EQ(other->getChild(1), ship.cameraRoot.get());
    EXPECT_EQ(ship.cameraRoot->getChild(0), ship.cameraRollNode.get());
    EXPECT_EQ(ship.cameraRollNode->getChild(0), ship.cameraNode.get());
    // A node path runs from the topmost node down, so its first entry is the group the camera
    // chain now hangs in.
    EXPECT_EQ(ship.cameraNode->getParentalNodePaths().front().front(), other.get());
}

// The order of nesting matters, since rotations don't commute: a point of the model is wobbled
// first, then leaned, pitched and banked. Hiding acts on the bank node's parent and so on the
// whole chain.
TEST(HeroNodes, TheShipsChainTurnsPitchesRollsAndWobblesFromTheOutsideIn)
{
    hero::Hero ship;
    ship.buildNodes();
    EXPECT_EQ(ship.bankNode->getChild(0), ship.pitchNode.get());
    EXPECT_EQ(ship.pitchNode->getChild(0), ship.leanNode.get());
    EXPECT_EQ(ship.leanNode->getChild(0), ship.wobbleNode.get());
    EXPECT_EQ(ship.wobbleNode->getChild(0), ship.mainNode.get());
    ship.setVisible(false);
    EXPECT_EQ(ship.bankNode->getParent(0)->getNodeMask(), 0u);
}

}  // namespace
