#pragma once

#include <osgViewer/Viewer>

#include "support/temp_folder.h"
#include "world/world.h"

// A World over a viewer that is never realised, built in a temporary working folder so
// level files can be laid out as the game expects them ("level/1_1.bin").
class WorldFixture {
public:
    WorldFixture();
    ~WorldFixture();

    void writeLevel(const std::string& fileName, const std::string& bytes) const;

    TempFolder folder;
    osg::ref_ptr<osgViewer::Viewer> viewer;
    World* world;

private:
    std::filesystem::path previousFolder;
};
