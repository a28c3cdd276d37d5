#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <osg/NodeVisitor>
#include <osg/Texture>

#include "support/game_folder.h"
#include "support/game_window.h"
#include "support/offscreen_game.h"
#include "world/world.h"

namespace {

// Whether the image holds a pixel brighter than threshold inside the given fractions.
bool hasLightPixel(const osg::Image& image, float left, float right, float bottom, float top)
{
    for (int y = static_cast<int>(bottom * image.t()); y < static_cast<int>(top * image.t()); ++y)
        for (int x = static_cast<int>(left * image.s()); x < static_cast<int>(right * image.s()); ++x) {
            const unsigned char* pixel = image.data(x, y);
            if (pixel[0] > 150 && pixel[1] > 150 && pixel[2] > 150)
                return true;
        }
    return false;
}

// Counts, hidden parts included, the drawables that keep display lists and the textures with
// images, and those of them that have no GL object yet.
struct Uncompiled : osg::NodeVisitor {
    explicit Uncompiled(unsigned contextID) : osg::NodeVisitor(TRAVERSE_ALL_CHILDREN), contextID(contextID)
    {
        setNodeMaskOverride(~0u);
    }
    void apply(osg::Node& node) override
    {
        check(node.getStateSet());
        traverse(node);
    }
    void apply(osg::Drawable& drawable) override
    {
        check(drawable.getStateSet());
        if (!drawable.getUseDisplayList())
            return;
        ++lists;
        if (drawable.getDisplayList(contextID) == 0)
            ++listsMissing;
    }
    void check(const osg::StateSet* state)
    {
        if (!state)
            return;
        for (unsigned unit = 0; unit < state->getTextureAttributeList().size(); ++unit) {
            const auto* texture = dynamic_cast<const osg::Texture*>(
                state->getTextureAttribute(unit, osg::StateAttribute::TEXTURE));
            if (!texture || !texture->getImage(0))
                continue;
            ++textures;
            if (!texture->getTextureObject(contextID))
                ++texturesMissing;
        }
    }
    unsigned contextID;
    int lists = 0, listsMissing = 0, textures = 0, texturesMissing = 0;
};

// By the time the title's first frame is drawn, every level, shown or hidden, has its display
// lists and textures: a level does not pay for them in the frame play first shows it.
TEST(LoadingScreen, LeavesEveryLevelCompiledByTheTitlesFirstFrame)
{
    GameFolder folder;
    ASSERT_TRUE(folder.soundStarted());
    {
        OffscreenGame game(320, 180);
        game.loadToTitle();
        Uncompiled uncompiled(game.viewer->getCamera()->getGraphicsContext()->getState()->getContextID());
        for (const World::Stage& stage : game.world->getStages())
            for (const osg::ref_ptr<Level>& level : stage)
                level->accept(uncompiled);
        EXPECT_GT(uncompiled.lists, 1000);
        EXPECT_EQ(uncompiled.listsMissing, 0) << "of " << uncompiled.lists << " display lists";
        EXPECT_EQ(uncompiled.texturesMissing, 0) << "of " << uncompiled.textures << " textures";
    }
}

TEST(LoadingScreen, ShowsPleaseWaitOnBlack)
{
    GameWindow session;
    ASSERT_NE(session.window, 0u) << session.game.errors();
    XDisplay& x = session.x;
    ASSERT_TRUE(x.waitUntilDrawn(session.window, 120));
    osg::ref_ptr<osg::Image> shot = x.capture(session.window);
    x.saveScreenshot(session.window, "loading");
    ASSERT_TRUE(shot);
    // "please wait" ends at 0.55 of the width, on the middle line; the rest is black.
    EXPECT_TRUE(hasLightPixel(*shot, 0.35f, 0.55f, 0.48f, 0.56f));
    EXPECT_FALSE(hasLightPixel(*shot, 0.0f, 0.3f, 0.0f, 0.3f));
    x.requestClose(session.window);
    EXPECT_EQ(session.game.process().waitForExit(30), 0);
}

TEST(LoadingScreen, EscapeQuits)
{
    GameWindow session;
    ASSERT_NE(session.window, 0u) << session.game.errors();
    session.x.pressKey(session.window, XK_Escape);
    EXPECT_EQ(session.game.process().waitForExit(30), 0);
}

}  // namespace
