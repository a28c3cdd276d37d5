/*
 * Exercises the menu widget on its own, with no game behind it. The fixture hangs a menu of five
 * items on an 800x600 HUD camera, and the tests read the selection back in two independent ways:
 * through the selected text and through the colour of the drawn items. A text that moved without
 * its highlight would therefore show.
 */
#include <gtest/gtest.h>

#include "app/scene_builders.h"
#include "screens/menu.h"
#include "screens/screen_text.h"

namespace {

class MenuWidget : public testing::Test {
protected:
    MenuWidget() : viewport(new osg::Viewport(0, 0, 800, 600)), camera(createHudCamera(viewport.get(), 0))
    {
        menu = new Menu(camera.get());
        for (const char* item : {"one", "two", "three", "four", "five"})
            menu->addItem(item);
    }

    // The indices of the items drawn in the highlight colour.
    std::vector<int> highlighted() const
    {
        std::vector<int> found;
        const std::vector<osgText::Text*> items = menu->getItems();
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i]->getColor() == kScreenTextColour)
                found.push_back(static_cast<int>(i));
        return found;
    }

    // Declared before the camera because members are built in this order and the camera's
    // initialiser takes this viewport.
    osg::ref_ptr<osg::Viewport> viewport;
    osg::ref_ptr<osg::Camera> camera;
    osg::ref_ptr<Menu> menu;
};

TEST_F(MenuWidget, StartsHiddenOnItsCameraWithTheFirstItemSelected)
{
    EXPECT_EQ(menu->getNodeMask(), 0u);
    EXPECT_TRUE(camera->containsNode(menu.get()));
    EXPECT_EQ(menu->getSelectedText(), "one");
    EXPECT_EQ(highlighted(), std::vector<int>{0});
}

TEST_F(MenuWidget, ItemsStackDownwardFromTheOrigin)
{
    const std::vector<osgText::Text*> items = menu->getItems();
    // For 800x600, 400 and 240 are half the width and 0.4 of the height. Item 4 lies 80 lower,
    // which is 20 a row over four rows.
    EXPECT_EQ(items[0]->getPosition(), osg::Vec3(400, 240, 0));
    EXPECT_EQ(items[4]->getPosition(), osg::Vec3(400, 160, 0));
}

TEST_F(MenuWidget, SelectionWrapsBothWaysAndResetLeavesOneHighlight)
{
    menu->prev();
    EXPECT_EQ(menu->getSelectedText(), "five");
    menu->next();
    EXPECT_EQ(menu->getSelectedText(), "one");
    menu->next();
    // Two steps from "one" at index 0 reach index 2.
    menu->next();
    EXPECT_EQ(highlighted(), std::vector<int>{2});
    menu->reset();
    EXPECT_EQ(menu->getSelectedText(), "one");
    EXPECT_EQ(highlighted(), std::vector<int>{0});
}

TEST_F(MenuWidget, TheSelectedTextCanBeRewritten)
{
    menu->next();
    menu->setSelectedText("deux");
    EXPECT_EQ(menu->getSelectedText(), "deux");
    EXPECT_EQ(menu->getItems()[1]->getText().createUTF8EncodedString(), "deux");
}

}  // namespace
