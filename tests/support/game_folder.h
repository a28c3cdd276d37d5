#pragma once

#include <filesystem>

#include "support/scoped_environment.h"
#include "support/temp_folder.h"

// A temporary working folder that sees the run folder's data, with its own per-user folder,
// made the working folder with sound started (the null device under the tests) for the life
// of the object, as an offscreen game needs them.
class GameFolder {
public:
    GameFolder();
    ~GameFolder();
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;

    bool soundStarted() const { return sound; }

private:
    TempFolder folder;
    ScopedEnvironment dataHome;
    std::filesystem::path previous;
    bool sound = false;
};
