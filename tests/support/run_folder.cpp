/*
 * Links the named run folders into another folder, skipping names that do not exist.
 */
#include "support/run_folder.h"

void linkRunData(const std::filesystem::path& folder, std::initializer_list<const char*> names)
{
    const std::filesystem::path run = QUELON_RUN_DIR;
    for (const char* name : names)
        if (std::filesystem::exists(run / name))
            std::filesystem::create_directory_symlink(run / name, folder / name);
}
