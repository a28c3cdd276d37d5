#include "screen_fixture.h"

#include "screens/ingame.h"
#include "support/run_folder.h"

ScreenFixture::ScreenFixture() : previousFolder(std::filesystem::current_path())
{
    linkRunData(folder.path());
    std::filesystem::current_path(folder.path());
    viewer = new osgViewer::Viewer;
    viewer->setUpViewerAsEmbeddedInWindow(0, 0, 800, 450);
    viewer->setSceneData(new osg::Group);
}

ScreenFixture::~ScreenFixture()
{
    std::filesystem::current_path(previousFolder);
}

void ScreenFixture::press(MenuKey key)
{
    input.menuKeys[key] = true;
}

void ScreenFixture::releaseAll()
{
    input.menuKeys.fill(false);
}

ScreensTest::ScreensTest() : ingame(new Ingame(nullptr, "ingame", fixture.viewer.get()))
{
    testing::internal::CaptureStderr();
    ingame->enter();
    while (ingame->topState() == ingame->findState("loading"))
        ingame->update(0.016f);
    testing::internal::GetCapturedStderr();
}

void ScreensTest::frame(std::initializer_list<MenuKey> keys, float dt)
{
    fixture.releaseAll();
    fixture.input.anyInput = false;
    for (MenuKey key : keys)
        fixture.press(key);
    ingame->update(dt);
}

void ScreensTest::anyKeyFrame(float dt)
{
    fixture.releaseAll();
    fixture.input.anyInput = true;
    ingame->update(dt);
    fixture.input.anyInput = false;
}

std::string ScreensTest::stack() const
{
    std::string names;
    for (State* state : ingame->activeStates())
        names += (names.empty() ? "" : " ") + state->getName();
    return names;
}
