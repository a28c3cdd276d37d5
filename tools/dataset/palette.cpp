/*
 * Loads the named colours once, then resolves colour values against them: a scalar is looked up as
 * a name, and other values are read as components.
 */
#include "palette.h"

#include <stdexcept>

#include "yaml_values.h"

Palette::Palette(const std::filesystem::path& file)
{
    for (const auto& entry : YAML::LoadFile(file.string())) {
        const std::string name = entry.first.as<std::string>();
        colours_[name] = readColour(entry.second, file.filename().string() + ": " + name);
    }
}

osg::Vec4 Palette::colour(const YAML::Node& value, const std::string& where) const
{
    if (!value.IsScalar())
        return readColour(value, where);
    const auto found = colours_.find(value.as<std::string>());
    // An unknown name throws, with no default colour to hide the mistake.
    if (found == colours_.end())
        throw std::runtime_error(where + ": no colour named " + value.as<std::string>() +
                                 " in palette.yaml");
    return found->second;
}
