#include <gtest/gtest.h>

#include <X11/keysym.h>

#include "support/ship_window.h"

namespace {

// Laser-blue pixels on the way from a ship that has climbed to the horizon at the screen's
// centre, where its shots fly.
int laserPixelsBelow(const osg::Image& image, const Spot& ship)
{
    const int centreX = image.s() / 2;
    const int left = std::max(0, std::min(static_cast<int>(ship.x), centreX) - image.s() / 32);
    const int right = std::min(image.s(), std::max(static_cast<int>(ship.x), centreX) + image.s() / 32);
    const int top = static_cast<int>(ship.y) - image.t() / 30;  // clear of the ship's own fins
    const int bottom = std::max(0, top - image.t() / 4);
    int count = 0;
    for (int y = bottom; y < top; ++y)
        for (int x = left; x < right; ++x) {
            const unsigned char* p = image.data(x, y);
            if (p[2] > 178 && p[2] - p[0] > 64)
                ++count;
        }
    return count;
}

class ShipFlight : public ShipWindow, public testing::Test {};

TEST_F(ShipFlight, HeldKeysSteerAndDashTheShipAndFireShowsItsLaser)
{
    ASSERT_NE(session.window, 0u) << session.game.errors();
    ASSERT_TRUE(startGame()) << "the ship never showed";
    pause(0.5);
    const Spot start = shipNow("ship_1_start");
    Shot frame = session.x.capture(session.window);
    ASSERT_TRUE(frame);
    const float width = static_cast<float>(frame->s());
    const float height = static_cast<float>(frame->t());

    session.x.pressKey(session.window, XK_Left, 1.0);
    const Spot left = shipNow("ship_2_left");
    ASSERT_GT(left.pixels, 20);
    EXPECT_LT(left.x, start.x - 0.05f * width) << "left moves the ship left on screen";

    // As with an aircraft's stick, down climbs.
    session.x.pressKey(session.window, XK_Down, 0.8);
    const Spot up = shipNow("ship_3_climbed");
    ASSERT_GT(up.pixels, 20);
    EXPECT_GT(up.y, left.y + 0.03f * height) << "down moves the ship up on screen";

    pause(0.5);
    const Spot beforeDash = shipNow("ship_4_before_dash");
    session.x.pressKey(session.window, XK_d, 0.1);
    pause(0.5);
    const Spot dashed = shipNow("ship_5_dashed_right");
    ASSERT_GT(dashed.pixels, 20);
    EXPECT_GT(dashed.x, beforeDash.x + 0.05f * width) << "the dash throws the ship right";

    // The ship flies high, so its shots show between it and the horizon.
    ASSERT_GT(dashed.y, 0.55f * height);
    Shot quiet = session.x.capture(session.window);
    ASSERT_TRUE(quiet);
    const int before = laserPixelsBelow(*quiet, dashed);
    session.x.pressKey(session.window, XK_space, 0.8);
    Shot firing = session.x.capture(session.window);
    session.x.saveScreenshot(session.window, "ship_6_laser");
    ASSERT_TRUE(firing);
    EXPECT_GT(laserPixelsBelow(*firing, findShip(*firing)), before + 100) << "no laser ahead";

    EXPECT_TRUE(closeCleanly()) << session.game.errors();
}

}  // namespace
