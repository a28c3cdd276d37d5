#pragma once

#include <filesystem>
#include <string>

// Where the tool reads its sources and writes the run folder.
struct DatasetPaths {
    std::filesystem::path assets;
    std::filesystem::path run;
};

// Creates the parent folders of path; throws with the path named when that fails.
void makeParentFolders(const std::filesystem::path& path);
