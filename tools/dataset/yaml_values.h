#pragma once

#include <osg/Quat>
#include <osg/Vec2>
#include <osg/Vec3>
#include <osg/Vec4>
#include <yaml-cpp/yaml.h>

#include <string>
#include <vector>

// Readers of the small value forms the asset sources share. Each throws with `where` named
// when the value has the wrong shape.

// [x, y, z].
osg::Vec3 readVec3(const YAML::Node& value, const std::string& where);
// [x, y].
osg::Vec2 readVec2(const YAML::Node& value, const std::string& where);
// [r, g, b] or [r, g, b, a], each 0..1.
osg::Vec4 readColour(const YAML::Node& value, const std::string& where);
// [degrees, axis x, axis y, axis z].
osg::Quat readRotation(const YAML::Node& value, const std::string& where);
// [x, y, z] in degrees: turned about x first, then y, then z.
osg::Quat readTurns(const YAML::Node& value, const std::string& where);
// A list of [x, y] points.
std::vector<osg::Vec2> readPoints(const YAML::Node& value, const std::string& where);
