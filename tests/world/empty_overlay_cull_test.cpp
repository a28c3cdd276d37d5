/*
 * Culls the world's scene and counts render stages, to show that an overlay camera costs one only
 * while something under it is visible. The tests hide the quads through the node mask of their
 * geodes and leave the cameras alone.
 */
#include <gtest/gtest.h>

#include <osg/Geode>

#include "app/scene_builders.h"
#include "support/drawn_frame.h"
#include "world_fixture.h"

namespace {

// Two screens' overlay cameras in the world's overlay group, each with one quad.
class Overlays : public testing::Test {
protected:
    osg::Geode* addOverlay()
    {
        osg::Camera* camera = createHudCamera(800.0f, 450.0f, 0);
        auto* geode = new osg::Geode;
        geode->addDrawable(createQuadGeometry(osg::Vec3f(400.0f, 225.0f, 0.0f), osg::Vec3f(50.0f, 0.0f, 0.0f),
                                              osg::Vec3f(0.0f, 50.0f, 0.0f), nullptr, false));
        camera->addChild(geode);
        world->overlayGroup->addChild(camera);
        return geode;
    }

    DrawnFrame cull() { return scene.cull(osg::Matrix::identity(), osg::Vec4(0.0f, 0.0f, 0.0f, 1.0f)); }

    // The order matters: adding an overlay uses the world, which comes from the fixture, and the
    // cull starts at the overlay group's parent.
    WorldFixture fixture;
    World* world = fixture.world;
    osg::Geode* shown = addOverlay();
    osg::Geode* hidden = addOverlay();
    SceneCull scene{world->overlayGroup->getParent(0)};
};

TEST_F(Overlays, OnlyACameraThatShowsSomethingGetsARenderStage)
{
    // The scene group is hidden too, so that its own cameras and drawables stay out of the counts.
    world->sceneGroup->setNodeMask(0);
    hidden->setNodeMask(0);
    DrawnFrame frame = cull();
    EXPECT_EQ(frame.stages, 2);  // the main camera's and the shown overlay's
    ASSERT_EQ(frame.drawables.size(), 1u);
    EXPECT_EQ(frame.drawables[0], shown->getDrawable(0));

    hidden->setNodeMask(1);
    frame = cull();
    EXPECT_EQ(frame.stages, 3);
    EXPECT_TRUE(frame.draws(hidden->getDrawable(0)));

    shown->setNodeMask(0);
    hidden->setNodeMask(0);
    EXPECT_EQ(cull().stages, 1);
}

}  // namespace
