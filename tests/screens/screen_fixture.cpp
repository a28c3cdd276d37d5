/*
 * Builds the surroundings of the screen tests and steps the game through them. The fixture moves
 * the process into a temporary folder before it makes the input and the viewer, and undoes this in
 * its destructor. ScreensTest then runs the loading screen to its end, after which each frame is
 * one update with the input set by hand.
 */
#include "screen_fixture.h"

#include <SDL.h>

#include "app/input_sdl.h"
#include "screens/ingame.h"
#include "screens/menu.h"
#include "support/run_folder.h"

std::string textOf(const osgText::Text* text)
{
    return text->getText().createUTF8EncodedString();
}

std::vector<std::string> textsOf(const Menu& menu)
{
    std::vector<std::string> texts;
    for (const osgText::Text* item : menu.getItems())
        texts.push_back(textOf(item));
    return texts;
}

ScreenFixture::ScreenFixture(bool sdlInput) : previousFolder(std::filesystem::current_path())
{
    linkRunData(folder.path());
    std::filesystem::current_path(folder.path());
    if (sdlInput) {
        // The result is kept so that the destructor calls SDL_Quit only after an SDL_Init that
        // succeeded.
        sdlStarted = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) == 0;
        EXPECT_TRUE(sdlStarted) << SDL_GetError();
        input = std::make_unique<InputSDL>(nullptr);
    } else {
        input = std::make_unique<Input>();
    }
    viewer = new osgViewer::Viewer;
    viewer->setUpViewerAsEmbeddedInWindow(0, 0, 800, 450);
    viewer->setSceneData(new osg::Group);
}

ScreenFixture::~ScreenFixture()
{
    // The input goes before SDL is shut down beneath it. The old working folder is restored in
    // this body, while the temporary folder member still exists.
    input.reset();
    if (sdlStarted)
        SDL_Quit();
    std::filesystem::current_path(previousFolder);
}

void ScreenFixture::press(MenuKey key)
{
    input->menuKeys[key] = true;
}

void ScreenFixture::releaseAll()
{
    input->menuKeys.fill(false);
}

ScreensTest::ScreensTest(bool sdlInput)
    : fixture(sdlInput), ingame(std::make_unique<Ingame>(nullptr, "ingame", fixture.viewer.get()))
{
    testing::internal::CaptureStderr();
    ingame->enter();
    // Loading advances by updates, so they are repeated until another screen is on top.
    while (ingame->topState() == ingame->findState("loading"))
        ingame->update(0.016f);
    testing::internal::GetCapturedStderr();
}

void ScreensTest::frame(std::initializer_list<MenuKey> keys, float dt)
{
    fixture.releaseAll();
    fixture.input->anyInput = false;
    for (MenuKey key : keys)
        fixture.press(key);
    ingame->update(dt);
}

void ScreensTest::anyKeyFrame(float dt)
{
    fixture.releaseAll();
    fixture.input->anyInput = true;
    ingame->update(dt);
    // Cleared again so that the flag lasts for this one update.
    fixture.input->anyInput = false;
}

std::string ScreensTest::stack() const
{
    std::string names;
    for (State* state : ingame->activeStates())
        names += (names.empty() ? "" : " ") + state->getName();
    return names;
}
