#pragma once

#include <osg/Group>
#include <osg/ref_ptr>
#include <osgViewer/Viewer>

#include "app/fsm.h"
#include "app/singleton.h"

// The root state machine and the owner of the viewer. Created once by the entry, never
// destroyed.
class Application : public Fsm, public Singleton<Application> {
public:
    // Frames longer than this are handed on as this long.
    static constexpr float kMaxFrameDelta = 0.04f;
    static float clampFrameDelta(float seconds);

    Application() : Singleton(this) {}
    ~Application() override = default;

    virtual int run(int argc, char** argv);
    virtual void onFKeyUp();
    virtual void quit();
    virtual void resize(int width, int height);
    virtual int getMode() = 0;

    bool isRunning() const { return running; }
    float getFrameDelta() const { return frameDelta; }
    osgViewer::Viewer* getViewer() const { return viewer.get(); }
    osg::Group* getRoot() const { return root.get(); }

protected:
    // One frame of the states; a test build watches the game after it.
    virtual void updateFrame(float dt) { update(dt); }

    bool running = true;
    osg::ref_ptr<osgViewer::Viewer> viewer;
    osg::ref_ptr<osg::Group> root;
    float frameDelta = 0.0f;
};
