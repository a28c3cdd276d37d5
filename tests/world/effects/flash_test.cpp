/*
 * Drives a pool of flashes through its public calls and checks what the scene graph then shows. A
 * trigger starts an idle flash at a point; animate() or pool.update() moves it through sprite,
 * sprite with ring, ring, and back to idle. A series shows its first flash at once and leaves the
 * others to later updates, so those tests advance time in small steps. The tests share the
 * fixture's pool and find flashes by index, which works because triggers fill a fresh or stopped
 * pool from index 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <osg/BlendFunc>
#include <osg/Depth>

#include "world/effects/flash_pool.h"
#include "world/world_fixture.h"

namespace {

class FlashTest : public testing::Test {
protected:
    Flash& flash(int index) const { return *pool.getFlashes()[index]; }

    // Counts the flashes in use and, on the way, checks that each one's node mask agrees with its
    // phase. A call therefore also fails the test when an idle flash is still drawn or a running
    // one is hidden.
    int busy() const
    {
        int count = 0;
        for (const osg::ref_ptr<Flash>& f : pool.getFlashes())
            if (f->getPhase() != Flash::kIdle) {
                EXPECT_NE(f->getNodeMask(), 0u);
                ++count;
            } else {
                EXPECT_EQ(f->getNodeMask(), 0u);
            }
        return count;
    }

    // The flashes started after the first, in pool order.
    std::vector<osg::Vec3f> laterPositions() const
    {
        std::vector<osg::Vec3f> positions;
        // Index 0 is skipped because the first flash of a series stands at the centre without
        // scatter. This relies on the series having started in a pool with index 0 free.
        for (std::size_t i = 1; i < pool.getFlashes().size(); ++i)
            if (pool.getFlashes()[i]->getPhase() != Flash::kIdle)
                positions.push_back(osg::Vec3f(pool.getFlashes()[i]->getPosition()));
        return positions;
    }

    static bool shown(const osg::Node* node) { return node->getNodeMask() != 0; }

    // The back alpha of the material on a part's billboard.
    static float alpha(const osg::Group* partTransform)
    {
        const auto* material = dynamic_cast<const osg::Material*>(
            partTransform->getChild(0)->getStateSet()->getAttribute(osg::StateAttribute::MATERIAL));
        // A missing material gives -1, which no expected alpha equals, so the comparison fails
        // instead of the test crashing on a null pointer.
        return material ? material->getDiffuse(osg::Material::BACK).a() : -1.0f;
    }

    WorldFixture fixture;
    // Must stay declared after the fixture: members are initialised in declaration order, and this
    // reference is taken from the fixture's world.
    FlashPool& pool = *fixture.world->flashes;
};

TEST_F(FlashTest, TwentyIdleFlashesHangUnderTheHolderAdditiveAndUnlit)
{
    ASSERT_EQ(pool.getFlashes().size(), 20u);
    EXPECT_EQ(busy(), 0);
    for (const osg::ref_ptr<Flash>& f : pool.getFlashes()) {
        ASSERT_EQ(f->getNumParents(), 1u);
        EXPECT_EQ(f->getParent(0), fixture.world->holder.get());
    }
    const osg::StateSet* state = flash(0).getStateSet();
    const auto* blend =
        dynamic_cast<const osg::BlendFunc*>(state->getAttribute(osg::StateAttribute::BLENDFUNC));
    ASSERT_NE(blend, nullptr);
    EXPECT_EQ(blend->getSource(), static_cast<int>(osg::BlendFunc::SRC_ALPHA));
    // Source alpha with a destination factor of one adds light to what is already drawn, so a
    // falling alpha dims the flash to nothing without darkening the background.
    EXPECT_EQ(blend->getDestination(), static_cast<int>(osg::BlendFunc::ONE));
    const auto* depth =
        dynamic_cast<const osg::Depth*>(state->getAttribute(osg::StateAttribute::DEPTH));
    ASSERT_NE(depth, nullptr);
    // Flashes still test depth but do not write it, so one transparent quad cannot cut a hole in
    // another drawn after it.
    EXPECT_FALSE(depth->getWriteMask());
    EXPECT_EQ(state->getMode(GL_LIGHTING), osg::StateAttribute::OFF);
    EXPECT_EQ(state->getBinNumber(), 1);
    EXPECT_EQ(state->getBinName(), "DepthSortedBin");
    EXPECT_EQ(state->getRenderBinMode(), osg::StateSet::USE_RENDERBIN_DETAILS);
    // With culling off, OSG does not drop the flash because of its bounding sphere or its size on
    // screen.
    EXPECT_FALSE(flash(0).getCullingActive());
    const auto* sprite =
        dynamic_cast<const osg::Billboard*>(flash(0).getSpriteTransform()->getChild(0));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getMode(), osg::Billboard::POINT_ROT_EYE);
}

TEST_F(FlashTest, StartsAsAGrowingSpriteWhereTriggered)
{
    pool.trigger(osg::Vec3f(1, 2, 3));
    Flash& f = flash(0);
    EXPECT_EQ(osg::Vec3f(f.getPosition()), osg::Vec3f(1, 2, 3));
    EXPECT_EQ(f.getPhase(), Flash::kSprite);
    EXPECT_TRUE(shown(f.getSpriteTransform()));
    EXPECT_FALSE(shown(f.getRingTransform()));
    EXPECT_EQ(f.getSpriteTransform()->getScale(), osg::Vec3d(0, 0, 0));

    // In the first phase the sprite grows by 10 a second and loses 1 of alpha a second: 0.2 s
    // gives scale 2.0 and alpha 0.8. The hidden ring stays at its full alpha.
    f.animate(0.2f);
    EXPECT_NEAR(f.getSpriteTransform()->getScale().x(), 2.0, 1e-6);
    EXPECT_NEAR(alpha(f.getSpriteTransform()), 0.8f, 1e-6);
    EXPECT_EQ(alpha(f.getRingTransform()), 1.0f);
    f.animate(0.01f);
    ASSERT_EQ(f.getPhase(), Flash::kSpriteAndRing);
    // Once the ring has joined, the sprite grows by 5 a second, so 0.1 s takes it from 2.1 to 2.6.
    // The ring grows by 12 a second and fades by 3, reaching scale 1.2 and alpha 0.7.
    f.animate(0.1f);
    EXPECT_NEAR(alpha(f.getSpriteTransform()), 0.79f, 1e-6) << "the sprite keeps its alpha";
    EXPECT_NEAR(f.getSpriteTransform()->getScale().x(), 2.1 + 0.5, 1e-5);
    EXPECT_NEAR(alpha(f.getRingTransform()), 0.7f, 1e-6);
    EXPECT_NEAR(f.getRingTransform()->getScale().x(), 1.2, 1e-6);
    // Another second would take the ring's alpha to 0.7 - 3.0, so this checks the clamp at zero.
    // The total of 1.31 s is still short of the flash's end at 1.4 s.
    f.animate(1.0f);
    EXPECT_EQ(alpha(f.getRingTransform()), 0.0f) << "the ring fades out, and no further";
}

// Each phase lasts until its time is strictly passed: the steps land exactly on it.
TEST_F(FlashTest, PhasesEndAfterPointTwoPointFiveAndOnePointFourSeconds)
{
    struct Case {
        const char* what;
        std::vector<float> steps;
        Flash::Phase before, after;
        bool spriteShown, ringShown, flashShown;
    };
    const Case cases[] = {
        {"sprite", {0.2f}, Flash::kSprite, Flash::kSpriteAndRing, true, true, true},
        {"sprite and ring", {0.25f, 0.25f}, Flash::kSpriteAndRing, Flash::kRing, false, true,
         true},
        {"ring", {0.25f, 0.5f, 0.65f}, Flash::kRing, Flash::kIdle, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Frees index 0 again, so that the trigger below starts the flash this case looks at.
        pool.stopAll();
        pool.trigger(osg::Vec3f());
        Flash& f = flash(0);
        for (float step : c.steps)
            f.animate(step);
        EXPECT_EQ(f.getPhase(), c.before);
        f.animate(0.01f);
        EXPECT_EQ(f.getPhase(), c.after);
        EXPECT_EQ(shown(f.getSpriteTransform()), c.spriteShown);
        EXPECT_EQ(shown(f.getRingTransform()), c.ringShown);
        EXPECT_EQ(shown(&f), c.flashShown);
    }
}

TEST_F(FlashTest, AFullPoolDropsTheTrigger)
{
    // Makes 21 triggers for 20 flashes. The last one, at x = 20, must vanish without replacing a
    // running flash, so index i still stands at x = i.
    for (int i = 0; i <= 20; ++i)
        pool.trigger(osg::Vec3f(static_cast<float>(i), 0, 0));
    EXPECT_EQ(busy(), 20);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(flash(i).getPosition().x(), i);

    for (int frame = 0; frame < 15; ++frame)
        pool.update(0.1f);
    EXPECT_EQ(busy(), 0) << "every flash is free again after 1.4 s";
    pool.trigger(osg::Vec3f(50, 0, 0));
    EXPECT_EQ(flash(0).getPosition().x(), 50.0);
}

TEST_F(FlashTest, SeriesTriggersTheRestJustOverASeventhOfASecondApart)
{
    const osg::Vec3f center(10, 20, -30);
    pool.triggerSeries(center, 4, 15.0f, 7.0f);
    EXPECT_EQ(busy(), 1);
    EXPECT_EQ(osg::Vec3f(flash(0).getPosition()), center);
    for (int expected = 2; expected <= 4; ++expected) {
        pool.update(0.15f);
        EXPECT_EQ(busy(), expected - 1) << "0.15 s is not past the interval";
        pool.update(0.01f);
        EXPECT_EQ(busy(), expected);
    }
    // The whole run takes 3 × 0.16 + 5 × 0.16 = 1.28 s, less than a flash's 1.4 s. The first flash
    // is therefore still counted, and a fifth would have had time to appear.
    for (int frame = 0; frame < 5; ++frame)
        pool.update(0.16f);
    EXPECT_EQ(busy(), 4);

    for (const osg::Vec3f& p : laterPositions()) {
        // Scatter is a whole number from 0 to spread - 1, less half the spread. With 15 around x =
        // 10, positions run from 2.5 to 16.5; adding 7.5 back gives the whole number. Halves are
        // exact in floats, so equality is fair.
        const float dx = p.x() - center.x() + 7.5f;
        const float dy = p.y() - center.y() + 3.5f;
        EXPECT_EQ(dx, std::floor(dx));
        EXPECT_GE(dx, 0.0f);
        EXPECT_LE(dx, 14.0f);
        EXPECT_EQ(dy, std::floor(dy));
        EXPECT_GE(dy, 0.0f);
        EXPECT_LE(dy, 6.0f);
        EXPECT_EQ(p.z(), center.z());
    }
}

TEST_F(FlashTest, SeriesOfNoneOrOneShowsOnlyTheFirst)
{
    for (int count : {0, 1, -3}) {
        pool.stopAll();
        pool.triggerSeries(osg::Vec3f(), count, 15.0f, 7.0f);
        // One second is long enough for a wrongly queued second flash to appear and too short for
        // the first to end.
        for (int frame = 0; frame < 10; ++frame)
            pool.update(0.1f);
        EXPECT_EQ(busy(), 1) << count;
    }
}

TEST_F(FlashTest, StopAllEndsTheSeriesAndHidesEveryFlash)
{
    pool.triggerSeries(osg::Vec3f(), 8, 60.0f, 20.0f);
    pool.trigger(osg::Vec3f(5, 5, 5));
    pool.update(0.16f);
    ASSERT_EQ(busy(), 3);
    pool.stopAll();
    EXPECT_EQ(busy(), 0);
    // If the series went on, its six remaining flashes would come at least 0.2 s apart at this
    // step, and the last would still be burning after these 2 s.
    for (int frame = 0; frame < 20; ++frame)
        pool.update(0.1f);
    EXPECT_EQ(busy(), 0);
}

TEST_F(FlashTest, SpreadUnderOneUnitScattersNothingInThatAxis)
{
    const osg::Vec3f center(1, 2, 3);
    struct Case {
        float spreadX, spreadY;
        bool xStill, yStill;
    };
    const Case cases[] = {
        {0.5f, 0.5f, true, true},
        {0.0f, 0.99f, true, true},
        {-4.0f, 0.0f, true, true},
        {0.5f, 20.0f, true, false},
        {60.0f, 0.0f, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.spreadX << " by " << c.spreadY);
        pool.stopAll();
        pool.triggerSeries(center, 9, c.spreadX, c.spreadY);
        // Eight updates of 0.16 s start the eight remaining flashes, one per update, and end at
        // 1.28 s, before the first goes idle and frees its place.
        for (int frame = 0; frame < 8; ++frame)
            pool.update(0.16f);
        const std::vector<osg::Vec3f> positions = laterPositions();
        ASSERT_EQ(positions.size(), 8u);
        bool xMoved = false;
        bool yMoved = false;
        for (const osg::Vec3f& p : positions) {
            // One moved flash is enough: with an even spread such as 20, a draw of 10 less the
            // half of 10 lands on the centre itself.
            xMoved = xMoved || p.x() != center.x();
            yMoved = yMoved || p.y() != center.y();
            // NaN compares unequal to the centre and would pass as movement, so it has to be ruled
            // out separately.
            EXPECT_FALSE(std::isnan(p.x()) || std::isnan(p.y()));
        }
        EXPECT_EQ(xMoved, !c.xStill);
        EXPECT_EQ(yMoved, !c.yStill);
    }
}

}  // namespace
