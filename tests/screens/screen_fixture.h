#pragma once

#include <osgText/Text>
#include <osgViewer/Viewer>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/application.h"
#include "app/input.h"
#include "app/options.h"
#include "screens/ingame.h"
#include "support/scoped_environment.h"
#include "support/temp_folder.h"

// What a screen needs around it: the application (to be told to quit), the options, the input
// singleton (whose menu keys a test sets directly), a viewer that is never realised, and a
// working folder of its own.
class ScreenFixture {
public:
    class Recorder : public Application {
    public:
        int getMode() override { return 0; }
        void keepRunning() { running = true; }
    };

    // SDL's input, when asked, reads "keyconfig" from the working folder and takes the events
    // pushed to SDL, which runs on its dummy video driver.
    explicit ScreenFixture(bool sdlInput = false);
    ~ScreenFixture();

    void press(MenuKey key);
    void releaseAll();

    TempFolder folder;
    // The per-user folder (best score, options) lies in the temporary folder too.
    ScopedEnvironment dataHome{"XDG_DATA_HOME", (folder.path() / "user").string()};
    Recorder application;
    Options options;
    osg::ref_ptr<osgViewer::Viewer> viewer;
    // Made once the working folder is the test's own.
    std::unique_ptr<Input> input;

private:
    std::filesystem::path previousFolder;
    bool sdlStarted = false;
};

class Menu;

std::string textOf(const osgText::Text* text);
// The texts of the menu's items, first to last.
std::vector<std::string> textsOf(const Menu& menu);

// The game's screens over the real level files, loaded to the title, driven frame by frame
// with chosen menu keys.
class ScreensTest : public testing::Test {
protected:
    explicit ScreensTest(bool sdlInput = false);

    // One frame with exactly these menu keys set, and any input when asked.
    void frame(std::initializer_list<MenuKey> keys = {}, float dt = 0.016f);
    // A frame in which some key went down.
    void anyKeyFrame(float dt = 0.016f);
    // The names of the active screens, bottom first.
    std::string stack() const;

    ScreenFixture fixture;
    std::unique_ptr<Ingame> ingame;
};
