/*
 * Plays the game from outside: keys go in through the X display, and captured pixels tell what
 * happened. startGame() comes first, then the ship can be located by colour, and closing checks
 * the exit status and error stream.
 */
#include "support/ship_window.h"

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "support/test_time.h"

Spot findShip(const osg::Image& image)
{
    Spot spot;
    double sumX = 0.0, sumY = 0.0;
    for (int y = 0; y < image.t(); ++y)
        for (int x = 0; x < image.s(); ++x) {
            const unsigned char* p = image.data(x, y);
            if (p[0] > 200 && p[1] > 180 && p[2] < 115) {
                ++spot.pixels;
                sumX += x;
                sumY += y;
            }
        }
    // Without a matching pixel the position stays 0, 0, so callers must look at pixels first.
    if (spot.pixels > 0) {
        spot.x = static_cast<float>(sumX / spot.pixels);
        spot.y = static_cast<float>(sumY / spot.pixels);
    }
    return spot;
}

int laserPixelsBelow(const osg::Image& image, const Spot& ship)
{
    const int centreX = image.s() / 2;
    // In an 800 by 450 image with the ship at 300, 200, the box spans columns 275 to 424 and rows
    // 73 to 184.
    const int left = std::max(0, std::min(static_cast<int>(ship.x), centreX) - image.s() / 32);
    const int right = std::min(image.s(), std::max(static_cast<int>(ship.x), centreX) + image.s() / 32);
    const int top = static_cast<int>(ship.y) - image.t() / 30;  // clear of the ship's own fins
    const int bottom = std::max(0, top - image.t() / 4);
    int count = 0;
    for (int y = bottom; y < top; ++y)
        for (int x = left; x < right; ++x) {
            const unsigned char* p = image.data(x, y);
            if (p[2] > 200 && p[2] - p[0] > 64 && p[2] - p[1] > 40)
                ++count;
        }
    return count;
}

void ShipWindow::pause(double seconds)
{
    std::this_thread::sleep_for(testSeconds(seconds));
}

bool ShipWindow::startGame()
{
    // Return is pressed again each round, until more than 20 ship pixels show or the scaled 120
    // seconds are over.
    const auto deadline = deadlineAfter(120);
    while (std::chrono::steady_clock::now() < deadline) {
        session.x.pressKey(session.window, XK_Return);
        pause(0.5);
        Shot shot = session.x.capture(session.window);
        if (shot && findShip(*shot).pixels > 20)
            return true;
    }
    return false;
}

Spot ShipWindow::shipNow(const std::string& screenshot)
{
    session.x.saveScreenshot(session.window, screenshot);
    Shot shot = session.x.capture(session.window);
    return shot ? findShip(*shot) : Spot{};
}

bool ShipWindow::closeCleanly()
{
    return closeSaying("");
}

bool ShipWindow::closeSaying(const std::string& errors)
{
    session.x.requestClose(session.window);
    // The exit is awaited first, so the error stream is complete when compared. A timeout or a
    // signal yields no status, which never equals 0.
    return session.game.process().waitForExit(30) == 0 && session.game.errors() == errors;
}
