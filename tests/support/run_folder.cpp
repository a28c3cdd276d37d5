#include "support/run_folder.h"

void linkRunData(const std::filesystem::path& folder)
{
    const std::filesystem::path run = QUELON_RUN_DIR;
    for (const char* name : {"data", "level", "property"})
        if (std::filesystem::exists(run / name))
            std::filesystem::create_directory_symlink(run / name, folder / name);
}
