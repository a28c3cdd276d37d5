/*
 * Parses YAML text into vectors, rotations and animation paths, and checks the flow sequences
 * written for vectors and rotations. Input goes through YAML::Load first, so a case covers the
 * step from parsed node to OSG type. Wrong shapes and unreadable elements must raise a
 * YAML::Exception, while surplus vector elements and extra keys of a path point are passed over.
 * Written numbers keep six significant digits, which the round trip has to allow for.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "app/yaml_conversions.h"

namespace {

// Rounds through the same six-digit text form that the emitter writes, so 0.123456789 becomes the
// double read from "0.123457" and can be compared without a wide tolerance.
double toSixDigits(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return std::stod(text);
}

// Adds to whatever the given path already holds, and returns a copy of the map that later changes
// to the path don't touch.
osg::AnimationPath::TimeControlPointMap readPath(const std::string& text, osg::AnimationPath& path)
{
    YAML::Load(text) >> path;
    return path.getTimeControlPointMap();
}

} // namespace

TEST(YamlVector, ReadsTheFirstThreeElements)
{
    struct Case {
        std::string text;
        std::optional<osg::Vec3f> expected;
    };
    const Case cases[] = {
        {"[1, 2, 3]", osg::Vec3f(1, 2, 3)},
        {"[1, 2, 3, 4]", osg::Vec3f(1, 2, 3)},
        {"[-0.5, 1e3, 0]", osg::Vec3f(-0.5f, 1000, 0)},
        {"[1, 2]", std::nullopt},
        {"[1, up, 3]", std::nullopt},
        {"{x: 1, y: 2, z: 3}", std::nullopt},
        {"7", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const YAML::Node node = YAML::Load(c.text);
        osg::Vec3f vector;
        if (c.expected) {
            node >> vector;
            EXPECT_EQ(vector, *c.expected);
        } else {
            EXPECT_THROW(node >> vector, YAML::Exception);
        }
    }
}

TEST(YamlVector, WritesAFlowSequenceWithSixDigits)
{
    YAML::Emitter out;
    out << osg::Vec3f(0.1f, -2.5f, 1234567.0f);
    EXPECT_STREQ(out.c_str(), "[0.1, -2.5, 1.23457e+06]");
}

TEST(YamlRotation, RoundTripKeepsSixSignificantDigits)
{
    // Not of unit length, so matching elements also show that neither direction normalises the
    // rotation.
    const osg::Quat rotation(0.123456789, -0.987654321, 2.5e-7, 0.333333333);
    YAML::Emitter out;
    out << rotation;
    EXPECT_STREQ(out.c_str(), "[0.123457, -0.987654, 2.5e-07, 0.333333]");

    osg::Quat read;
    YAML::Load(out.c_str()) >> read;
    for (int index = 0; index < 4; ++index) {
        EXPECT_DOUBLE_EQ(read[index], toSixDigits(rotation[index])) << index;
    }

    osg::Quat partial;
    EXPECT_THROW(YAML::Load("[0, 0, 1]") >> partial, YAML::Exception);
}

TEST(YamlPath, AddsPointsInTimeOrderWithUnitScale)
{
    osg::ref_ptr<osg::AnimationPath> path = new osg::AnimationPath;
    path->setLoopMode(osg::AnimationPath::NO_LOOPING);
    // The text below has a point at time 1 too, which must replace this one; the point at 5 must
    // survive.
    path->insert(1.0, osg::AnimationPath::ControlPoint(osg::Vec3d(9, 9, 9)));
    path->insert(5.0, osg::AnimationPath::ControlPoint(osg::Vec3d(5, 5, 5)));

    const auto points = readPath(
        "2: {position: [0, 0, -10], orientation: [0, 0, 0, 1], scale: [3, 3, 3]}\n"
        "1: {position: [1, 2, 3], orientation: [0, 1, 0, 0], speed: 4}\n"
        "0.1: {position: [0, 0, 0], orientation: [0, 0, 0, 1]}\n",
        *path);

    // Two points were there, three are read and one time is shared: 2 + 3 - 1 = 4.
    ASSERT_EQ(points.size(), 4u);
    auto point = points.begin();
    // Times are read in single precision.
    EXPECT_EQ(point->first, static_cast<double>(0.1f));
    ++point;
    EXPECT_EQ(point->first, 1.0);
    EXPECT_EQ(point->second.getPosition(), osg::Vec3d(1, 2, 3));
    EXPECT_EQ(point->second.getRotation(), osg::Quat(0, 1, 0, 0));
    ++point;
    EXPECT_EQ(point->first, 2.0);
    EXPECT_EQ(point->second.getPosition(), osg::Vec3d(0, 0, -10));
    // The text gives a scale of 3 here, which is ignored.
    EXPECT_EQ(point->second.getScale(), osg::Vec3d(1, 1, 1));
    ++point;
    EXPECT_EQ(point->first, 5.0);
    EXPECT_EQ(path->getLoopMode(), osg::AnimationPath::NO_LOOPING);
}

TEST(YamlPath, MissingOrBadPartsThrow)
{
    const std::string texts[] = {
        "1: {position: [0, 0, 0]}",
        "1: {orientation: [0, 0, 0, 1]}",
        "soon: {position: [0, 0, 0], orientation: [0, 0, 0, 1]}",
        "1: {position: [0, 0], orientation: [0, 0, 0, 1]}",
        "[{position: [0, 0, 0], orientation: [0, 0, 0, 1]}]",
        "frames",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        osg::ref_ptr<osg::AnimationPath> path = new osg::AnimationPath;
        EXPECT_THROW(YAML::Load(text) >> *path, YAML::Exception);
    }

    // On a const node a missing key yields an undefined node instead of adding the key, and
    // reading from that node must throw.
    const YAML::Node object = YAML::Load("{type: simple, model: crate.osgt}");
    osg::ref_ptr<osg::AnimationPath> path = new osg::AnimationPath;
    EXPECT_THROW(object["frames"] >> *path, YAML::Exception);
    osg::Vec3f position;
    EXPECT_THROW(object["position"] >> position, YAML::Exception);
    EXPECT_FALSE(object["frames"].IsDefined());
}
