#pragma once

#include <filesystem>

#include "support/run_folder.h"
#include "support/temp_folder.h"

// A working folder that sees the run folder, as the fuzzers run, for the test's life.
class InRunFolder {
public:
    InRunFolder()
    {
        linkRunData(folder.path());
        std::filesystem::current_path(folder.path());
    }
    ~InRunFolder() { std::filesystem::current_path(previousFolder); }
    InRunFolder(const InRunFolder&) = delete;
    InRunFolder& operator=(const InRunFolder&) = delete;

private:
    std::filesystem::path previousFolder = std::filesystem::current_path();
    TempFolder folder;
};
