/*
 * Runs the game's screens without a window, on a pbuffer and at a fixed time step. A test sets
 * input, calls update() for the logic and draw() for the picture, then inspects the frame through
 * lastDrawn() or drawAndRead(). Game and scene time advance separately, so skipping either call
 * lets them drift apart.
 */
#include "support/offscreen_game.h"

#include <cstdlib>
#include <iostream>

#include <osg/GraphicsContext>
#include <osgViewer/Renderer>

#include "app/random.h"
#include "screens/ingame.h"

osg::ref_ptr<osgViewer::Viewer> offscreenViewer(int width, int height)
{
    osg::ref_ptr<osg::GraphicsContext::Traits> traits = new osg::GraphicsContext::Traits;
    traits->readDISPLAY();
    traits->width = width;
    traits->height = height;
    traits->pbuffer = true;
    traits->doubleBuffer = false;
    traits->stencil = 8;
    osg::ref_ptr<osg::GraphicsContext> context = osg::GraphicsContext::createGraphicsContext(traits);
    if (!context) {
        std::cerr << "no pbuffer on the display: run under xvfb-run" << std::endl;
        std::exit(1);
    }
    osg::ref_ptr<osgViewer::Viewer> viewer = new osgViewer::Viewer;
    viewer->setThreadingModel(osgViewer::ViewerBase::SingleThreaded);
    // As the game's: the main thread is not pinned, nor the threads started after it.
    viewer->setUseConfigureAffinity(false);
    osg::Camera* camera = viewer->getCamera();
    camera->setGraphicsContext(context);
    camera->setViewport(new osg::Viewport(0, 0, width, height));
    camera->setProjectionMatrixAsPerspective(30.0, static_cast<double>(width) / height, 1.0, 10000.0);
    // The pbuffer has a single buffer, so drawing and reading both name the front one.
    camera->setDrawBuffer(GL_FRONT);
    camera->setReadBuffer(GL_FRONT);
    camera->setClearMask(camera->getClearMask() | GL_STENCIL_BUFFER_BIT);
    camera->setClearStencil(0);
    viewer->setSceneData(new osg::Group);
    viewer->realize();
    return viewer;
}

DrawnFrame lastDrawn(osgViewer::Viewer& viewer)
{
    // A single-threaded renderer culls and draws with scene view 0; under a threaded model the
    // last frame could lie in the other one.
    auto* renderer = static_cast<osgViewer::Renderer*>(viewer.getCamera()->getRenderer());
    return drawnFrame(*renderer->getSceneView(0)->getRenderStage());
}

OffscreenGame::OffscreenGame(int width, int height) : viewer(offscreenViewer(width, height))
{
    // Seeded before the screens are built, so that random numbers drawn while building repeat from
    // run to run.
    seedRandom(1);
    ingame = std::make_unique<Ingame>(nullptr, "ingame", viewer.get());
    world = ingame->getWorld();
    ingame->enter();
}

OffscreenGame::~OffscreenGame() = default;

void OffscreenGame::update()
{
    ingame->update(kFrame);
    // Released after the update, so a menu key set by a test counts for one update only.
    input.menuKeys.fill(false);
}

void OffscreenGame::draw()
{
    // Advanced first: the first frame is drawn at 1/60 s, the third at 0.05 s.
    sceneTime += kFrame;
    viewer->frame(sceneTime);
}

bool OffscreenGame::showing(const char* screen) const
{
    return ingame->topState() == ingame->findState(screen);
}

void OffscreenGame::loadToTitle()
{
    // There is no frame limit: this returns only once the title is the top state.
    while (!showing("outgame_menu")) {
        update();
        draw();
    }
}

namespace {

// Reads the finished frame while its context is current.
struct ReadBack : osg::Camera::DrawCallback {
    explicit ReadBack(osg::Image* image) : image(image) {}
    void operator()(osg::RenderInfo& info) const override
    {
        const osg::Viewport* viewport = info.getCurrentCamera()->getViewport();
        image->readPixels(0, 0, static_cast<int>(viewport->width()), static_cast<int>(viewport->height()),
                          GL_RGB, GL_UNSIGNED_BYTE);
    }
    osg::Image* image;
};

}  // namespace

osg::ref_ptr<osg::Image> OffscreenGame::drawAndRead()
{
    osg::ref_ptr<osg::Image> image = new osg::Image;
    osg::Camera* camera = viewer->getCamera();
    // Held by a ref_ptr, since replacing the callback drops the camera's own reference. ReadBack
    // keeps a bare pointer to the image, so it must be off the camera before the image can go.
    osg::ref_ptr<osg::Camera::DrawCallback> previous = camera->getFinalDrawCallback();
    camera->setFinalDrawCallback(new ReadBack(image.get()));
    draw();
    camera->setFinalDrawCallback(previous);
    return image;
}
