#pragma once

#include <map>
#include <string>

#include <osgViewer/Viewer>

#include "app/input.h"

#include "support/scoped_environment.h"
#include "support/temp_folder.h"
#include "world/world.h"

// A World over a viewer that is never realised, built in a temporary working folder so
// level files can be laid out as the game expects them ("level/1_1.bin"), with an empty
// per-user folder of its own (no best score). The ship reads its commands from the input,
// whose commands a test sets directly.
class WorldFixture {
public:
    enum class Data { none, runFolder };

    // With Data::runFolder the working folder sees the run folder's data, levels and records;
    // the level files given (by name, "7_1.bin") then replace the run folder's.
    explicit WorldFixture(Data data = Data::none, const std::map<std::string, std::string>& levelFiles = {});
    ~WorldFixture();

    // Runs both loading step machines to their end, as the loading screen does.
    void loadEverything();

    void writeLevel(const std::string& fileName, const std::string& bytes) const;

    TempFolder folder;
    ScopedEnvironment dataHome{"XDG_DATA_HOME", (folder.path() / "user").string()};
    Input input;
    osg::ref_ptr<osgViewer::Viewer> viewer;
    World* world;

private:
    std::filesystem::path previousFolder;
};
