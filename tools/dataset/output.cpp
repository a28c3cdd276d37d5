/*
 * Turns a failure to create folders into an exception, while folders that already exist count as
 * success.
 */
#include "output.h"

#include <stdexcept>
#include <system_error>

void makeParentFolders(const std::filesystem::path& path)
{
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error)
        throw std::runtime_error("cannot create the folder of " + path.string() + ": " +
                                 error.message());
}
