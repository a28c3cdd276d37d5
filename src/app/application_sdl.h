#pragma once

#include <SDL.h>
#include <osgViewer/GraphicsWindow>

#include "app/application.h"

// The game on SDL 1.2: the OpenGL window with the viewer embedded in it.
class ApplicationSDL : public Application {
public:
    int run(int argc, char** argv) override;
    void resize(int width, int height) override;
    int getMode() override;

private:
    void startUp();
    void frameLoop();

    osg::ref_ptr<osgViewer::GraphicsWindowEmbedded> window;
    SDL_Surface* surface = nullptr;
};
