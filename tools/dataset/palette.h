#pragma once

#include <osg/Vec4>
#include <yaml-cpp/yaml.h>

#include <filesystem>
#include <map>
#include <string>

// Named colours shared by the asset sources; a colour is a palette name or [r, g, b(, a)].
class Palette {
public:
    explicit Palette(const std::filesystem::path& file);

    osg::Vec4 colour(const YAML::Node& value, const std::string& where) const;

private:
    std::map<std::string, osg::Vec4> colours_;
};
