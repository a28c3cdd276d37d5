#include <gtest/gtest.h>

#include <X11/keysym.h>

#include "support/game_window.h"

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
