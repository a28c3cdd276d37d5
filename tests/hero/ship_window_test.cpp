#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <chrono>

#include "support/ship_window.h"
#include "support/test_time.h"

namespace {

// The dash's ghost copies: a strong red the scene's enemies do not reach, along the ship's row.
int ghostPixels(const osg::Image& image, const Spot& ship)
{
    const int bottom = std::max(0, static_cast<int>(ship.y) - image.t() / 12);
    const int top = std::min(image.t(), static_cast<int>(ship.y) + image.t() / 12);
    int count = 0;
    for (int y = bottom; y < top; ++y)
        for (int x = 0; x < image.s(); ++x) {
            const unsigned char* p = image.data(x, y);
            count += p[0] > 200 && p[1] < 60 && p[2] < 60 ? 1 : 0;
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

    session.x.pressKey(session.window, XK_Left, 1.6);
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
    // Held for less than the cooldown: one dash, its ghosts looked for while it lasts.
    const int quietRed = ghostPixels(*session.x.capture(session.window), beforeDash);
    session.x.keyDown(session.window, XK_d);
    int mostGhosts = 0;
    for (const auto until = deadlineAfter(0.6); std::chrono::steady_clock::now() < until;) {
        Shot shot = session.x.capture(session.window);
        if (shot && ghostPixels(*shot, beforeDash) > mostGhosts) {
            mostGhosts = ghostPixels(*shot, beforeDash);
            session.x.saveScreenshot(session.window, "ship_5_dash_ghosts");
        }
    }
    session.x.keyUp(XK_d);
    EXPECT_GT(mostGhosts, quietRed + 300) << "no ghosts behind the dash";
    pause(0.5);
    const Spot dashed = shipNow("ship_6_dashed_right");
    ASSERT_GT(dashed.pixels, 20);
    EXPECT_GT(dashed.x, beforeDash.x + 0.05f * width) << "the dash throws the ship right";

    // The ship flies high, so its shots show between it and the horizon.
    ASSERT_GT(dashed.y, 0.55f * height);
    Shot quiet = session.x.capture(session.window);
    ASSERT_TRUE(quiet);
    const int before = laserPixelsBelow(*quiet, dashed);
    // Held while the screen is looked at: a shot that hits an enemy flashes white for a moment.
    session.x.keyDown(session.window, XK_space);
    int most = 0;
    const auto deadline = deadlineAfter(5);
    while (most <= before + 100 && std::chrono::steady_clock::now() < deadline) {
        Shot firing = session.x.capture(session.window);
        if (firing && laserPixelsBelow(*firing, findShip(*firing)) > most) {
            most = laserPixelsBelow(*firing, findShip(*firing));
            session.x.saveScreenshot(session.window, "ship_7_laser");
        }
    }
    session.x.keyUp(XK_space);
    EXPECT_GT(most, before + 100) << "no laser ahead";

    EXPECT_TRUE(closeCleanly()) << session.game.errors();
}

}  // namespace
