#pragma once

#include <string>

#include <osg/Image>
#include <osg/ref_ptr>

#include "support/game_window.h"

using Shot = osg::ref_ptr<osg::Image>;

// Where the ship is on screen: the centre of its two yellow engine discs, which nothing
// else in the first stage shows. Rows count from the bottom, as in every osg::Image.
struct Spot {
    int pixels = 0;
    float x = 0.0f;
    float y = 0.0f;
};

Spot findShip(const osg::Image& image);

// Laser-blue pixels on the way from a ship that has climbed to the horizon at the screen's
// centre, where its shots fly. Bluer than it is green: the cyan of an enemy does not count.
int laserPixelsBelow(const osg::Image& image, const Spot& ship);

// The real game in its window, for tests that fly the ship.
class ShipWindow {
public:
    explicit ShipWindow(const GameRun::Setup& setup = {}) : session(setup) {}

    void pause(double seconds);
    // Confirms "play" on the title until the ship shows; false when it never does.
    bool startGame();
    // Saves a screenshot under the name and answers where the ship is in it.
    Spot shipNow(const std::string& screenshot);
    // Asks the game to close; true when it ended cleanly with nothing on its error stream.
    bool closeCleanly();
    // The same, its error stream having said exactly this.
    bool closeSaying(const std::string& errors);

    GameWindow session;
};
