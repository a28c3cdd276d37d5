/*
 * Converts vectors, rotations and animation paths between scene types and YAML. The path reader
 * walks a map and hands each entry's position and orientation to the vector and rotation readers,
 * so a fault in a nested value surfaces as their exception. Entries inserted before such an
 * exception stay in the path.
 */
#include "app/yaml_conversions.h"

namespace osg {

namespace {

// The emitter's own default is max_digits10, which writes 0.1f as 0.100000001.
constexpr int kSignificantDigits = 6;

} // namespace

// The precision is set for the sequence only and restored at its end.
YAML::Emitter& operator<<(YAML::Emitter& out, const osg::Vec3f& vector)
{
    return out << YAML::Flow << YAML::FloatPrecision(kSignificantDigits) << YAML::BeginSeq
               << vector.x() << vector.y() << vector.z() << YAML::EndSeq;
}

YAML::Emitter& operator<<(YAML::Emitter& out, const osg::Quat& rotation)
{
    // The components are doubles, so the double precision applies here; the float setting would
    // not affect them.
    return out << YAML::Flow << YAML::DoublePrecision(kSignificantDigits) << YAML::BeginSeq
               << rotation.x() << rotation.y() << rotation.z() << rotation.w() << YAML::EndSeq;
}

void operator>>(const YAML::Node& node, osg::Vec3f& vector)
{
    vector.x() = node[0].as<float>();
    vector.y() = node[1].as<float>();
    vector.z() = node[2].as<float>();
}

void operator>>(const YAML::Node& node, osg::Quat& rotation)
{
    rotation.x() = node[0].as<double>();
    rotation.y() = node[1].as<double>();
    rotation.z() = node[2].as<double>();
    rotation.w() = node[3].as<double>();
}

void operator>>(const YAML::Node& node, osg::AnimationPath& path)
{
    // Null counts as an empty path and adds nothing.
    if (!node.IsMap() && !node.IsNull()) {
        throw YAML::RepresentationException(node.Mark(), "an animation path must be a map from time to key frame");
    }
    for (YAML::const_iterator entry = node.begin(); entry != node.end(); ++entry) {
        // Times go through float, so keys that differ only beyond float precision fall on the same
        // time and the later one wins.
        const double time = entry->first.as<float>();
        // Being const, this node is only looked up: a missing key is not created by the lookups
        // below.
        const YAML::Node keyFrame = entry->second;
        osg::Vec3f position(0.0f, 0.0f, 0.0f);
        osg::Quat rotation(0.0, 0.0, 0.0, 1.0);
        keyFrame["position"] >> position;
        keyFrame["orientation"] >> rotation;
        path.insert(time, osg::AnimationPath::ControlPoint(position, rotation, osg::Vec3d(1.0, 1.0, 1.0)));
    }
}

} // namespace osg
