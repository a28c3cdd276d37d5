/*
 * Steps the world's Fade frame by frame and reads its progress from the alpha of its material. The
 * first test finds the overlay camera in the scene graph by that material and checks its render
 * state and extent. The timing tests then follow a whole sequence, a fade-out and a fade-in that
 * interrupts a sequence. The last one culls the scene to see whether the overlay costs a render
 * stage.
 */
#include <gtest/gtest.h>

#include <osg/Camera>
#include <osg/Geode>
#include <osg/Geometry>

#include "hero/hud/hud.h"
#include "support/drawn_frame.h"
#include "world/effects/fade.h"
#include "world/world_fixture.h"

namespace {

// An eighth of a second: sums of it are exact, so the phase ends fall on frames.
constexpr float kFrame = 0.125f;

class FadeTest : public testing::Test {
protected:
    float alpha() const { return fade.getMaterial()->getDiffuse(osg::Material::FRONT).a(); }

    WorldFixture fixture;
    // Refers to the Fade of the fixture's world, so fixture must stay declared first.
    Fade& fade = *fixture.world->fade;
};

TEST_F(FadeTest, OverlayCoversTheScreenAboveTheScene)
{
    const osg::Camera* overlay = nullptr;
    const osg::Group& scene = *fixture.world->sceneGroup;
    for (unsigned i = 0; i < scene.getNumChildren(); ++i) {
        const auto* camera = dynamic_cast<const osg::Camera*>(scene.getChild(i));
        const osg::StateSet* state =
            camera && camera->getNumChildren() ? camera->getChild(0)->getStateSet() : nullptr;
        if (state && state->getAttribute(osg::StateAttribute::MATERIAL) == fade.getMaterial())
            overlay = camera;
    }
    ASSERT_NE(overlay, nullptr) << "no camera under the scene group carries the fade";
    EXPECT_EQ(overlay->getRenderOrder(), osg::Camera::POST_RENDER);
    // Post-render cameras draw in rising order, so -1 puts the fade before those at the default 0.
    EXPECT_EQ(overlay->getRenderOrderNum(), -1);

    const osg::Node* geode = overlay->getChild(0);
    const osg::StateSet* state = geode->getStateSet();
    EXPECT_EQ(state->getMode(GL_BLEND), osg::StateAttribute::ON);
    EXPECT_EQ(state->getMode(GL_LIGHTING), osg::StateAttribute::OFF);
    EXPECT_EQ(state->getMode(GL_FOG), osg::StateAttribute::OFF);
    EXPECT_EQ(state->getRenderingHint(), osg::StateSet::TRANSPARENT_BIN);
    EXPECT_EQ(fade.getMaterial()->getEmission(osg::Material::BACK), osg::Vec4(1, 1, 1, 0));
    EXPECT_EQ(alpha(), 0.0f);

    const osg::BoundingBox box = geode->asGeode()->getDrawable(0)->asGeometry()->getBoundingBox();
    EXPECT_LE(box.xMin(), 0.0f);
    EXPECT_LE(box.yMin(), 0.0f);
    EXPECT_GE(box.xMax(), 1000.0f);
    EXPECT_GE(box.yMax(), 1000.0f);
}

TEST_F(FadeTest, SequenceGoesOpaqueHoldsThenClears)
{
    fade.startSequence(0.5f, 0.5f, 0.5f);
    EXPECT_EQ(alpha(), 0.0f);
    // 24 frames make 3 s, twice the length of the sequence, so it is also seen to stay clear
    // afterwards.
    for (int frame = 1; frame <= 24; ++frame) {
        fade.update(kFrame);
        const float t = frame * kFrame;
        SCOPED_TRACE(t);
        // The hold includes its start and excludes its end: true at 0.5 s (frame 4), false at 1 s
        // (frame 8), where the alpha is still 1.
        EXPECT_EQ(fade.isHoldPhase(), t >= 0.5f && t < 1.0f);
        if (t < 0.5f || (t > 1.0f && t < 1.5f)) {
            EXPECT_GT(alpha(), 0.0f);
            EXPECT_LT(alpha(), 1.0f);
        } else if (t <= 1.0f) {
            EXPECT_EQ(alpha(), 1.0f);
        } else {
            EXPECT_EQ(alpha(), 0.0f);
        }
    }
}

TEST_F(FadeTest, FadeOutStaysOpaque)
{
    fade.fadeOut();
    EXPECT_EQ(alpha(), 0.0f);
    float previous = 0.0f;
    // Runs for 10 s, long past the 1.5 s by which the screen must be opaque.
    for (int frame = 1; frame <= 80; ++frame) {
        fade.update(kFrame);
        EXPECT_GE(alpha(), previous) << frame;
        previous = alpha();
        if (frame * kFrame >= 1.5f) {
            EXPECT_EQ(alpha(), 1.0f) << frame;
        }
    }
    EXPECT_FALSE(fade.isHoldPhase());
}

TEST_F(FadeTest, FadeInClearsWithinTwoSecondsAndEndsASequence)
{
    fade.startSequence(0.5f, 0.5f, 0.5f);
    // Five frames are 0.625 s, inside the hold from 0.5 to 1 s.
    for (int frame = 0; frame < 5; ++frame)
        fade.update(kFrame);
    ASSERT_TRUE(fade.isHoldPhase());

    fade.fadeIn();
    EXPECT_FALSE(fade.isHoldPhase());
    EXPECT_EQ(alpha(), 1.0f);
    for (int frame = 1; frame < 16; ++frame)
        fade.update(kFrame);
    EXPECT_GT(alpha(), 0.0f) << "still clearing at 1.875 s";
    fade.update(kFrame);
    EXPECT_EQ(alpha(), 0.0f);
    fade.update(kFrame);
    EXPECT_EQ(alpha(), 0.0f);
}

// Clear, the overlay is left out of the frame: no blend over the whole window, no render stage.
TEST_F(FadeTest, TheOverlayIsDrawnOnlyWhileItIsNotClear)
{
    fixture.world->hud->setVisible(false);
    SceneCull scene(fixture.world->sceneGroup.get());
    // Each call culls anew; the one stage subtracted is what remains while the overlay is clear.
    const auto overlayStages = [&] { return scene.cull(osg::Matrix::identity(), osg::Vec4()).stages - 1; };
    EXPECT_EQ(overlayStages(), 0);

    fade.fadeIn();
    EXPECT_EQ(overlayStages(), 1);
    for (int i = 0; i < 15; ++i)
        fade.update(kFrame);
    EXPECT_GT(alpha(), 0.0f);
    EXPECT_EQ(overlayStages(), 1);
    fade.update(kFrame);
    ASSERT_EQ(alpha(), 0.0f);
    EXPECT_EQ(overlayStages(), 0);

    fade.startSequence(0.5f, 0.5f, 0.5f);
    // startSequence() leaves the alpha at 0, so a frame has to pass before the overlay is drawn.
    fade.update(kFrame);
    EXPECT_EQ(overlayStages(), 1);
}

}  // namespace
