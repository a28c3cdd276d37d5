#pragma once

#include <osg/AnimationPath>
#include <osg/Quat>
#include <osg/Vec3f>
#include <yaml-cpp/yaml.h>

// YAML forms of the scene types in the level objects' maps: a vector is [x, y, z], a rotation
// [x, y, z, w], a path a map from time to {position, orientation[, scale]}. Numbers are written
// with six significant digits. Readers throw the YAML library's exceptions on a missing element
// or key and on a value that is not a number.
//
// They live in osg so that argument-dependent lookup finds them from any namespace.
namespace osg {

YAML::Emitter& operator<<(YAML::Emitter& out, const osg::Vec3f& vector);
YAML::Emitter& operator<<(YAML::Emitter& out, const osg::Quat& rotation);

// Elements past the third are ignored.
void operator>>(const YAML::Node& node, osg::Vec3f& vector);
// Elements past the fourth are ignored.
void operator>>(const YAML::Node& node, osg::Quat& rotation);
// Adds one control point per entry with scale (1, 1, 1); a point at an existing time replaces
// it. The loop mode and the other points stay as they are.
void operator>>(const YAML::Node& node, osg::AnimationPath& path);

} // namespace osg
