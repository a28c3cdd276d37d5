#include "support/ship_window.h"

#include <X11/keysym.h>

#include <chrono>
#include <thread>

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
    if (spot.pixels > 0) {
        spot.x = static_cast<float>(sumX / spot.pixels);
        spot.y = static_cast<float>(sumY / spot.pixels);
    }
    return spot;
}

void ShipWindow::pause(double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

bool ShipWindow::startGame()
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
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
    session.x.requestClose(session.window);
    return session.game.process().waitForExit(30) == 0 && session.game.errors().empty();
}
