/*
 * Reads a map from target path in the run folder to source file and copies each over whatever is
 * there, stopping with an exception at the first failure.
 */
#include "fonts.h"

#include <yaml-cpp/yaml.h>

#include <stdexcept>

void writeFonts(const DatasetPaths& paths)
{
    const YAML::Node fonts = YAML::LoadFile((paths.assets / "fonts.yaml").string());
    for (const auto& entry : fonts) {
        const std::filesystem::path target = paths.run / entry.first.as<std::string>();
        const std::filesystem::path source = entry.second.as<std::string>();
        makeParentFolders(target);
        // Collects the failure so the message can name both paths.
        std::error_code error;
        std::filesystem::copy_file(source, target,
                                   std::filesystem::copy_options::overwrite_existing, error);
        if (error)
            throw std::runtime_error("cannot copy the font " + source.string() + " to " +
                                     target.string() + ": " + error.message());
    }
}
