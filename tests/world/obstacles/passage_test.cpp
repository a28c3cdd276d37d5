/*
 * Flies the hero's ship through three passages and checks what each one pays, when its box
 * switches off, how an arrow's passage fades and how a run of three ends. The constructor places
 * the obstacles relative to where the ship stands in the world; each test then moves the player
 * with flyTo and lets time pass with wait. Position, points and chain carry over between these
 * calls, so successive targets have to run toward -z.
 */
#include <gtest/gtest.h>

#include "hero/hero.h"
#include "hero/hud/hud.h"
#include "obstacle_fixture.h"
#include "world/collision/collision_box.h"
#include "world/collision/world_matrix.h"
#include "world/obstacles/ob2.h"
#include "world/obstacles/ob_arrow.h"
#include "world/score.h"

namespace {

// The ship flies down the track through a frame and two arrows' passages, 100 units apart,
// scaled so that its wall box clears their walls.
class ShipThroughPassages : public testing::Test {
protected:
    ShipThroughPassages() : ship(*fixture.world.hero)
    {
        osg::Matrix matrix;
        visibleWorldMatrix(ship.mainNode.get(), matrix);
        const osg::Vec3f at(matrix.getTrans());
        const osg::Vec3f scale(4, 4, 4);
        frame = dynamic_cast<Ob2*>(fixture.place("Ob2", at + osg::Vec3f(0, 0, -100), scale));
        // The passage stands 3 units (scaled: 12) beside the arrow.
        first = dynamic_cast<ObArrow*>(fixture.place("ObArrow", at + osg::Vec3f(-12, 0, -200), scale));
        second = dynamic_cast<ObArrow*>(fixture.place("ObArrow", at + osg::Vec3f(-12, 0, -300), scale));
    }

    // Frames of 0.01 s, the player moving 1 unit a frame toward -z, down to z.
    void flyTo(float z)
    {
        // A target already passed runs no frame at all, and one that falls between two steps is
        // overshot by less than a unit.
        while (fixture.world.getPlayerPosition().z() > z) {
            fixture.movePlayerTo(fixture.world.getPlayerPosition().z() - 1.0f);
            fixture.frame(0.01f);
        }
    }
    void wait(float seconds)
    {
        for (float t = 0; t < seconds; t += 0.01f)
            fixture.frame(0.01f);
    }

    // Declared before ship, which the constructor binds to this world's hero: members are built in
    // declaration order.
    ObstacleWorld fixture;
    hero::Hero& ship;
    Ob2* frame;
    ObArrow* first;
    ObArrow* second;
};

TEST_F(ShipThroughPassages, EachPassagePaysItsPointsOnceAndSwitchesItsBoxOff)
{
    const Score& score = *fixture.world.score;
    ASSERT_TRUE(frame->passageBox_->isInWorld());
    flyTo(-150);
    EXPECT_FALSE(frame->passageBox_->isInWorld());
    EXPECT_EQ(ship.passageChain, 1);
    EXPECT_EQ(score.points, 50);
    EXPECT_EQ(score.kills, 1);

    flyTo(-250);
    EXPECT_FALSE(first->passageBox_->isInWorld());
    EXPECT_TRUE(second->passageBox_->isInWorld());
    // 50 for the frame and 75 for the first arrow.
    EXPECT_EQ(score.points, 125);
    EXPECT_EQ(ship.passageChain, 2);
    EXPECT_EQ(ship.shield, 100) << "no wall touched";
}

TEST_F(ShipThroughPassages, TheArrowsPassagePartFadesAwayWhenFlownThrough)
{
    flyTo(-190);
    EXPECT_FALSE(first->passageFade_.active);
    // Fetched once and read again after the fade, so the fade has to change this same material,
    // not put another in its place.
    const auto* material = static_cast<const osg::Material*>(
        first->passageNode_->getStateSet()->getAttribute(osg::StateAttribute::MATERIAL));
    EXPECT_FLOAT_EQ(material->getDiffuse(osg::Material::FRONT).a(), 0.3f) << "waiting";

    flyTo(-200);
    EXPECT_TRUE(first->passageFade_.active);
    wait(0.25f);
    EXPECT_EQ(material->getDiffuse(osg::Material::FRONT).a(), 0.0f);
    EXPECT_FALSE(first->passageFade_.active);
    EXPECT_FLOAT_EQ(material->getDiffuse(osg::Material::BACK).a(), 0.0f);
}

TEST_F(ShipThroughPassages, ThreePassagesInARowAreGreat)
{
    flyTo(-305);
    EXPECT_EQ(ship.passageChain, 3);
    // The player stands still, so no fourth passage extends the run. The points below are 50 + 75
    // + 75: "great!" adds none.
    wait(0.6f);
    EXPECT_EQ(ship.passageChain, 0);
    EXPECT_EQ(fixture.world.hud->messageText->getText().createUTF8EncodedString(), "great!");
    EXPECT_EQ(fixture.world.score->points, 200);
    EXPECT_EQ(fixture.world.score->kills, 3);

    // Back at the start, the level's reset lets every passage pay again.
    fixture.movePlayerTo(0);
    fixture.level->reset();
    for (const CollisionBox* box : {frame->passageBox_, first->passageBox_, second->passageBox_})
        EXPECT_TRUE(box->isInWorld());
}

}  // namespace
