/*
 * Moves the whole process into a temporary folder, builds a World there over an embedded viewer,
 * and on destruction deletes the World and moves back.
 */
#include "world_fixture.h"

#include "support/run_folder.h"

WorldFixture::WorldFixture(Data data, const std::map<std::string, std::string>& levelFiles)
    : previousFolder(std::filesystem::current_path())
{
    // With Data::none, levelFiles is ignored and "level" starts empty, ready for writeLevel.
    if (data == Data::runFolder && !levelFiles.empty())
        linkRunDataReplacingLevels(folder.path(), levelFiles);
    else if (data == Data::runFolder)
        linkRunData(folder.path());
    else
        std::filesystem::create_directory(folder.path() / "level");
    std::filesystem::current_path(folder.path());
    viewer = new osgViewer::Viewer;
    viewer->setUpViewerAsEmbeddedInWindow(0, 0, 800, 450);
    viewer->setSceneData(new osg::Group);
    world = new World(viewer.get());
}

WorldFixture::~WorldFixture()
{
    delete world;
    // Members are destroyed after this body, so the process has left folder before its destructor
    // runs.
    std::filesystem::current_path(previousFolder);
}

void WorldFixture::writeLevel(const std::string& fileName, const std::string& bytes) const
{
    writeWholeFile(folder.path() / "level" / fileName, bytes);
}

void WorldFixture::loadEverything()
{
    // The cap ends the loop even if no step ever returns true.
    for (int step = 0; step < 10000 && !world->loadResourcesStep(); ++step) {
    }
    for (int step = 0; step < 10000 && !world->loadLevelsStep(); ++step) {
    }
}
