#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <chrono>
#include <string>

#include "support/screen_colours.h"
#include "support/ship_window.h"
#include "support/test_time.h"

namespace {

// The lock markers' and the spent crosshair's red.
int lockRedPixels(const osg::Image& image)
{
    int count = 0;
    for (int y = 0; y < image.t(); ++y)
        for (int x = 0; x < image.s(); ++x) {
            const unsigned char* p = image.data(x, y);
            count += p[0] > 235 && p[1] < 75 && p[2] < 65 ? 1 : 0;
        }
    return count;
}

// The combo counter in the top right turns pale blue while a combo runs: an enemy was shot
// down, and with the laser never fired only a missile can have done it.
int comboRunningPixels(const osg::Image& image)
{
    return pixelsNear(image, osg::Vec3f(168, 177, 217), 8, 0.86f, 0.84f, 1.0f, 1.0f);
}

// The missiles' trails glow pink, red well above green and blue; counted around the ship,
// where a volley leaves.
int trailPixels(const osg::Image& image)
{
    const Spot ship = findShip(image);
    if (ship.pixels == 0)
        return 0;
    int count = 0;
    const int left = std::max(0, static_cast<int>(ship.x) - image.s() / 5);
    const int right = std::min(image.s(), static_cast<int>(ship.x) + image.s() / 5);
    const int bottom = std::max(0, static_cast<int>(ship.y) - image.t() / 10);
    const int top = std::min(image.t(), static_cast<int>(ship.y) + image.t() / 3);
    for (int y = bottom; y < top; ++y)
        for (int x = left; x < right; ++x) {
            const unsigned char* p = image.data(x, y);
            count += p[0] > 230 && p[1] > 120 && p[1] < 200 && p[2] > 120 && p[2] < 210 && p[0] - p[1] > 50 ? 1 : 0;
        }
    return count;
}

// White score digits in the top left.
int scorePixels(const osg::Image& image)
{
    return pixelsNear(image, osg::Vec3f(255, 255, 255), 10, 0.0f, 0.88f, 0.35f, 0.95f);
}

class LockFlight : public ShipWindow, public testing::Test {};

TEST_F(LockFlight, HoldingTheMissileKeyLocksEnemiesAndItsReleaseShootsThemDown)
{
    ASSERT_NE(session.window, 0u) << session.game.errors();
    ASSERT_TRUE(startGame()) << "the ship never showed";
    pause(1.0);
    Shot hud = session.x.capture(session.window);
    session.x.saveScreenshot(session.window, "lock_1_start");
    ASSERT_TRUE(hud);
    EXPECT_GT(scorePixels(*hud), 50) << "no score counter";

    // Sweeps the lock box left and right across whatever flies ahead, releasing now and then,
    // until a volley has shot something down.
    bool locked = false;
    bool shotDown = false;
    const auto deadline = deadlineAfter(150);
    for (int sweep = 0; !shotDown && std::chrono::steady_clock::now() < deadline; ++sweep) {
        session.x.keyDown(session.window, XK_c);
        int mostRed = 0;
        for (int leg = 0; leg < 4; ++leg) {
            session.x.pressKey(session.window, leg == 1 || leg == 2 ? XK_Right : XK_Left, 0.6);
            Shot shot = session.x.capture(session.window);
            if (shot && lockRedPixels(*shot) > mostRed) {
                mostRed = lockRedPixels(*shot);
                session.x.saveScreenshot(session.window, "lock_2_markers");
            }
        }
        Shot before = session.x.capture(session.window);
        session.x.keyUp(XK_c);
        if (mostRed < 20)
            continue;
        locked = true;
        // The volley leaves within a few frames and flies for a fraction of a second.
        int mostTrail = 0;
        for (int look = 0; look < 30; ++look) {
            Shot volley = session.x.capture(session.window);
            if (volley && trailPixels(*volley) > mostTrail) {
                mostTrail = trailPixels(*volley);
                session.x.saveScreenshot(session.window, "lock_3_volley");
            }
        }
        const int baseline = before ? comboRunningPixels(*before) : 0;
        for (int look = 0; look < 12 && !shotDown; ++look) {
            pause(0.2);
            Shot after = session.x.capture(session.window);
            if (after && comboRunningPixels(*after) > baseline + 30) {
                shotDown = true;
                session.x.saveScreenshot(session.window, "lock_4_shot_down");
                pause(1.0);
                session.x.saveScreenshot(session.window, "lock_5_hud");
            }
        }
    }
    EXPECT_TRUE(locked) << "no lock marker ever showed";
    EXPECT_TRUE(shotDown) << "no volley shot anything down";
    EXPECT_TRUE(closeCleanly()) << session.game.errors();
}

}  // namespace
