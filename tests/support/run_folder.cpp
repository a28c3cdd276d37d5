/*
 * Gives a folder the run folder's data through symlinks, or through a real copy where files are to
 * be replaced.
 */
#include "support/run_folder.h"

#include "support/temp_folder.h"

void linkRunData(const std::filesystem::path& folder, std::initializer_list<const char*> names)
{
    const std::filesystem::path run = QUELON_RUN_DIR;
    for (const char* name : names)
        if (std::filesystem::exists(run / name))
            std::filesystem::create_directory_symlink(run / name, folder / name);
}

void linkRunDataReplacingLevels(const std::filesystem::path& folder,
                                const std::map<std::string, std::string>& levelFiles)
{
    // The level folder is left out here: writing through a link to it would change the run
    // folder's own files.
    linkRunData(folder, {"data", "property"});
    const std::filesystem::path levels = folder / "level";
    std::filesystem::copy(std::filesystem::path(QUELON_RUN_DIR) / "level", levels);
    for (const auto& [name, bytes] : levelFiles)
        writeWholeFile(levels / name, bytes);
}
