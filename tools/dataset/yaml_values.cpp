/*
 * Converts YAML lists into OSG vectors, colours, rotations and point lists. The fixed-size readers
 * go through one helper that checks the length before it converts the elements, so they can index
 * the result directly. The caller's description of the place leads each error message raised here.
 */
#include "yaml_values.h"

#include <osg/Math>

#include <stdexcept>

namespace {

// Both bounds are inclusive, and equal bounds ask for an exact count. With 3 and 4 the message
// reads "expected a list of 3 to 4 numbers".
std::vector<float> readNumbers(const YAML::Node& value, std::size_t least, std::size_t most,
                               const std::string& where)
{
    if (!value.IsSequence() || value.size() < least || value.size() > most)
        throw std::runtime_error(where + ": expected a list of " + std::to_string(least) +
                                 (least == most ? "" : " to " + std::to_string(most)) +
                                 " numbers");
    std::vector<float> numbers;
    for (const auto& number : value)
        numbers.push_back(number.as<float>());
    return numbers;
}

} // namespace

osg::Vec3 readVec3(const YAML::Node& value, const std::string& where)
{
    const std::vector<float> n = readNumbers(value, 3, 3, where);
    return {n[0], n[1], n[2]};
}

osg::Vec2 readVec2(const YAML::Node& value, const std::string& where)
{
    const std::vector<float> n = readNumbers(value, 2, 2, where);
    return {n[0], n[1]};
}

osg::Vec4 readColour(const YAML::Node& value, const std::string& where)
{
    const std::vector<float> n = readNumbers(value, 3, 4, where);
    // Without a fourth number the alpha is 1, fully opaque.
    return {n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.0f};
}

osg::Quat readRotation(const YAML::Node& value, const std::string& where)
{
    const std::vector<float> n = readNumbers(value, 4, 4, where);
    osg::Vec3d axis(n[1], n[2], n[3]);
    // normalize() returns the length from before scaling, so 0 means there is no direction to turn
    // about. The axis may have any other length: [90, 0, 0, 2] turns about z.
    if (axis.normalize() == 0)
        throw std::runtime_error(where + ": the rotation axis is zero");
    return osg::Quat(osg::DegreesToRadians(static_cast<double>(n[0])), axis);
}

osg::Quat readTurns(const YAML::Node& value, const std::string& where)
{
    // The order matters: [90, 90, 0] takes the y axis to z and then on to x.
    const osg::Vec3 degrees = readVec3(value, where);
    // The left factor applies first.
    return osg::Quat(osg::DegreesToRadians(static_cast<double>(degrees.x())), osg::X_AXIS) *
           osg::Quat(osg::DegreesToRadians(static_cast<double>(degrees.y())), osg::Y_AXIS) *
           osg::Quat(osg::DegreesToRadians(static_cast<double>(degrees.z())), osg::Z_AXIS);
}

std::vector<osg::Vec2> readPoints(const YAML::Node& value, const std::string& where)
{
    // An empty list is accepted and gives no points; one malformed point fails the whole list.
    if (!value.IsSequence())
        throw std::runtime_error(where + ": expected a list of [x, y] points");
    std::vector<osg::Vec2> points;
    for (const auto& point : value)
        points.push_back(readVec2(point, where));
    return points;
}
