#include "screen_fixture.h"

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
