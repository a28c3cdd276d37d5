#pragma once

#include <memory>

#include <osg/Image>
#include <osg/ref_ptr>
#include <osgViewer/Viewer>

#include "app/application.h"
#include "app/input.h"
#include "app/options.h"
#include "support/drawn_frame.h"

class Ingame;
class World;

// A viewer drawing into a pbuffer on the X display, set up as the game sets up its own
// window: one thread, the viewer's default perspective, stencil cleared with the rest. Exits
// with a message when the display has no pbuffer.
osg::ref_ptr<osgViewer::Viewer> offscreenViewer(int width, int height);

// What the viewer's last frame drew.
DrawnFrame lastDrawn(osgViewer::Viewer& viewer);

// The game as its application builds it over an offscreen viewer, its screens driven frame
// by frame at 60 frames a second of game and scene time. Built in the working folder, which
// must hold the data set.
class OffscreenGame {
    class Quiet : public Application {
    public:
        int getMode() override { return 0; }
    };
    Quiet application;

public:
    static constexpr float kFrame = 1.0f / 60.0f;

    OffscreenGame(int width, int height);
    ~OffscreenGame();

    // The screens' update (with the menu keys set meanwhile, then released), then the drawing.
    void update();
    void draw();
    bool showing(const char* screen) const;
    // Updates and draws until the title shows.
    void loadToTitle();
    // The frame drawn next, read back from the pbuffer.
    osg::ref_ptr<osg::Image> drawAndRead();

    Options options;
    Input input;
    osg::ref_ptr<osgViewer::Viewer> viewer;
    std::unique_ptr<Ingame> ingame;
    World* world;
    double sceneTime = 0.0;
};
