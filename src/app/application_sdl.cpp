#include "app/application_sdl.h"

#include <AL/alut.h>
#include <osg/DisplaySettings>
#include <osg/Timer>
#include <osgDB/Registry>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>

#include "app/input_sdl.h"
#include "app/lost_display.h"
#include "app/options.h"
#include "app/random.h"
#include "screens/ingame.h"

namespace {

constexpr Uint32 kWindowFlags = SDL_OPENGL | SDL_RESIZABLE;

}  // namespace

int ApplicationSDL::run(int, char**)
{
    startUp();
    frameLoop();
    alutExit();
    return 0;
}

void ApplicationSDL::startUp()
{
    // Without a sound device this fails; the audio classes report their own errors.
    alutInit(nullptr, nullptr);
    seedRandom(static_cast<unsigned>(std::time(nullptr)));

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) < 0) {
        std::fprintf(stderr, "Unable to init SDL: %s\n", SDL_GetError());
        std::exit(1);
    }
    std::atexit(SDL_Quit);

    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    // Lives for the whole run; the window's size and mode are the saved ones.
    const Options& options = *new Options;
    const auto [width, height] = options.getResolution();
    const Uint32 flags = options.fullscreen ? kWindowFlags | SDL_FULLSCREEN : kWindowFlags;
    surface = SDL_SetVideoMode(width, height, 0, flags);
    if (!surface) {
        std::cerr << "Unable to set " << width << "x" << height << " video: " << SDL_GetError()
                  << std::endl;
        std::exit(1);
    }
    // The window lives on a display that may go away while the game runs.
    endGameWhenDisplayIsLost();

    SDL_EnableUNICODE(1);

    viewer = new osgViewer::Viewer;
    window = viewer->setUpViewerAsEmbeddedInWindow(0, 0, surface->w, surface->h);

    SDL_ShowCursor(0);
    SDL_WM_SetCaption("Quelon", "Quelon");
    window->resized(0, 0, surface->w, surface->h);

    osg::DisplaySettings::instance()->setMinimumNumStencilBits(8);
    osg::Camera* camera = viewer->getCamera();
    camera->setClearMask(camera->getClearMask() | GL_STENCIL_BUFFER_BIT);
    camera->setClearStencil(0);

    root = new osg::Group;
    osg::ref_ptr<osg::Group> scene = new osg::Group;
    scene->addChild(root);
    viewer->setSceneData(scene);

    // A one-thread viewer would hold this thread to one core on realising, and with it every
    // thread started later (a context made then would rasterise on one core); a thread held
    // to one core cannot leave it when another process keeps it busy.
    viewer->setUseConfigureAffinity(false);
    viewer->realize();
    camera->setClearColor(osg::Vec4(125.0f / 255.0f, 112.0f / 255.0f, 132.0f / 255.0f, 1.0f));

    // Every model, image and font is read once and shared for the whole run.
    osg::ref_ptr<osgDB::Options> readOptions = new osgDB::Options;
    readOptions->setObjectCacheHint(osgDB::Options::CACHE_ALL);
    osgDB::Registry::instance()->setOptions(readOptions);

    new InputSDL(window.get());
    new Ingame(this, "ingame", viewer.get());
    changeState("ingame");
}

void ApplicationSDL::frameLoop()
{
    osg::Timer timer;
    osg::Timer_t start = timer.tick();
    osg::Timer_t end = timer.tick();
    while (running) {
        // The previous pass, from its start to just after the swap. On the first pass the two
        // ticks are adjacent, so the delta is close to zero; a stall of 0.5 s is handed on as 0.04
        // s.
        frameDelta = static_cast<float>(timer.delta_s(start, end));
        start = timer.tick();
        frameDelta = clampFrameDelta(frameDelta);

        Input::instance()->update();
        updateFrame(frameDelta);
        viewer->frame();
        SDL_GL_SwapBuffers();

        end = timer.tick();
    }
}

void ApplicationSDL::resize(int width, int height)
{
    // Always windowed, also after a full-screen start.
    SDL_SetVideoMode(width, height, 0, kWindowFlags);
    window->resized(0, 0, width, height);
}

int ApplicationSDL::getMode()
{
    return 0;
}
