#include <gtest/gtest.h>

#include <cstring>

#include <osg/Camera>
#include <osg/NodeVisitor>
#include <osgText/Text>

#include "support/game_folder.h"
#include "support/offscreen_game.h"
#include "world/world.h"

namespace {

// Every text under a node, hidden ones too.
struct Texts : osg::NodeVisitor {
    Texts() : osg::NodeVisitor(TRAVERSE_ALL_CHILDREN) { setNodeMaskOverride(~0u); }
    void apply(osg::Drawable& drawable) override
    {
        if (auto* text = dynamic_cast<osgText::Text*>(&drawable))
            found.push_back(text);
    }
    std::vector<osgText::Text*> found;
};

std::vector<osgText::Text*> textsUnder(osg::Node& node)
{
    Texts texts;
    node.accept(texts);
    return texts.found;
}

// The overlay camera holding the text, if any.
osg::Camera* overlayShowing(const World& world, const std::string& text)
{
    for (unsigned i = 0; i < world.overlayGroup->getNumChildren(); ++i) {
        osg::Camera* camera = world.overlayGroup->getChild(i)->asCamera();
        if (!camera)
            continue;
        for (const osgText::Text* found : textsUnder(*camera))
            if (found->getText().createUTF8EncodedString() == text)
                return camera;
    }
    return nullptr;
}

int differingPixels(const osg::Image& a, const osg::Image& b)
{
    const unsigned pixelBytes = a.getPixelSizeInBits() / 8;
    int differing = 0;
    for (int y = 0; y < a.t(); ++y)
        for (int x = 0; x < a.s(); ++x)
            if (std::memcmp(a.data(x, y), b.data(x, y), pixelBytes) != 0)
                ++differing;
    return differing;
}

class TitleScreen : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.soundStarted());
        game = std::make_unique<OffscreenGame>(640, 360);
        game->loadToTitle();
        // Well into the fly-through, its scene's depth all over the screen.
        for (int i = 0; i < 60; ++i) {
            game->update();
            game->draw();
        }
    }

    GameFolder folder;
    std::unique_ptr<OffscreenGame> game;
};

// Every text of every screen is drawn in one pass: a second one, writing the text's depth,
// doubles what it costs.
TEST_F(TitleScreen, EveryScreenTextIsDrawnInOnePass)
{
    const std::vector<osgText::Text*> texts = textsUnder(*game->world->overlayGroup);
    EXPECT_GE(texts.size(), 30u);
    int writingDepth = 0;
    for (const osgText::Text* text : texts)
        if (text->getEnableDepthWrites())
            ++writingDepth;
    EXPECT_EQ(writingDepth, 0) << "of " << texts.size();
}

// The title's overlay clears no depth under the fly-through every frame, and draws the very
// picture it draws over a cleared depth.
TEST_F(TitleScreen, DrawsOverTheFlyThroughAsOverAClearedDepth)
{
    osg::Camera* overlay = overlayShowing(*game->world, "Quelon");
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getClearMask() & GL_DEPTH_BUFFER_BIT, 0u);

    const osg::ref_ptr<osg::Image> drawn = game->drawAndRead();
    overlay->setClearMask(GL_DEPTH_BUFFER_BIT);
    overlay->getOrCreateStateSet()->setMode(GL_DEPTH_TEST, osg::StateAttribute::ON);
    const osg::ref_ptr<osg::Image> overCleared = game->drawAndRead();
    overlay->setNodeMask(0);
    const osg::ref_ptr<osg::Image> bare = game->drawAndRead();

    EXPECT_EQ(differingPixels(*drawn, *overCleared), 0);
    // The texts and bands are there at all.
    EXPECT_GT(differingPixels(*drawn, *bare), 20000);
}

}  // namespace
