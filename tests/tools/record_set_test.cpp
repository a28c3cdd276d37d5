// The ship's tuning record and the fish's action set, read back field by field with a reader
// of this test's own and compared with their sources.
#include <gtest/gtest.h>

#include <osg/ComputeBoundsVisitor>
#include <osg/Math>
#include <osg/Quat>
#include <osgDB/ReadFile>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace {

const std::filesystem::path kRun = QUELON_RUN_DIR;
const std::filesystem::path kAssets = QUELON_ASSET_DIR;

// Reads little-endian fields in file order; throws past the end.
class LittleEndianReader {
public:
    explicit LittleEndianReader(std::string bytes) : bytes_(std::move(bytes)) {}

    std::uint64_t unsignedOf(int size)
    {
        if (at_ + size > bytes_.size())
            throw std::out_of_range("read past the end");
        std::uint64_t value = 0;
        for (int i = size - 1; i >= 0; --i)
            value = (value << 8) | static_cast<unsigned char>(bytes_[at_ + i]);
        at_ += size;
        return value;
    }
    std::int32_t i32() { return static_cast<std::int32_t>(unsignedOf(4)); }
    float f32()
    {
        const auto bits = static_cast<std::uint32_t>(unsignedOf(4));
        float value;
        std::memcpy(&value, &bits, 4);
        return value;
    }
    double f64()
    {
        const std::uint64_t bits = unsignedOf(8);
        double value;
        std::memcpy(&value, &bits, 8);
        return value;
    }
    std::string text(std::size_t length)
    {
        if (at_ + length > bytes_.size())
            throw std::out_of_range("read past the end");
        std::string value = bytes_.substr(at_, length);
        at_ += length;
        return value;
    }
    void seek(std::size_t at) { at_ = at; }
    bool atEnd() const { return at_ == bytes_.size(); }

private:
    std::string bytes_;
    std::size_t at_ = 0;
};

// The ship's record as the game reads it: offset, field, how many floats or one integer.
struct HeroField {
    std::size_t offset;
    const char* name;
    int floats;  // 0: a 32-bit integer
};

const HeroField kHeroFields[] = {
    {0, "bankRate", 1},         {4, "leanRate", 1},          {8, "pitchRate", 1},
    {12, "bankReturnRate", 1},  {16, "pitchReturnRate", 1},  {20, "maxBank", 1},
    {24, "maxLean", 1},         {28, "maxPitch", 1},         {32, "cameraRoll", 1},
    {36, "cameraYaw", 1},       {40, "accelX", 1},           {44, "accelY", 1},
    {56, "slowTime", 1},        {68, "crosshairOffset", 3},  {84, "bodyHalfExtents", 3},
    {100, "startPosition", 3},  {112, "cameraStart", 3},     {124, "wobbleTime", 1},
    {128, "wobbleAngle", 1},    {144, "hitTime", 1},         {148, "shakeTime", 1},
    {152, "knockBackX", 1},     {156, "knockBackY", 1},      {168, "cameraRangeX", 0},
    {172, "cameraRangeY", 0},   {176, "maxSpeedX", 0},       {180, "maxSpeedY", 0},
    {184, "deadZone", 0},       {188, "boundX", 0},          {192, "boundY", 0},
    {196, "leanReturnTime", 1}, {200, "dashDuration", 1},    {204, "dashCooldown", 1},
    {208, "dashSpeed", 1},      {212, "leanKeyAngle", 1},    {216, "leanKeyRate", 1},
};

// Words the game reads and ignores, the fourth float of the body box among them.
const std::size_t kUnusedOffsets[] = {48, 52, 60, 64, 80, 96, 132, 136, 140, 160, 164};

class HeroRecord : public ::testing::Test {
protected:
    void SetUp() override
    {
        bytes = readWholeFile(kRun / "property/hero.bin");
        ASSERT_EQ(bytes.size(), 220u);
        LittleEndianReader reader(bytes);
        for (const HeroField& field : kHeroFields) {
            reader.seek(field.offset);
            std::vector<double>& value = values[field.name];
            if (field.floats == 0)
                value.push_back(reader.i32());
            for (int i = 0; i < field.floats; ++i)
                value.push_back(reader.f32());
        }
    }
    double operator[](const char* name) { return values.at(name).at(0); }

    std::string bytes;
    std::map<std::string, std::vector<double>> values;
};

}  // namespace

TEST_F(HeroRecord, HoldsItsSourceValuesAtTheirOffsets)
{
    const YAML::Node source = YAML::LoadFile((kAssets / "hero.yaml").string());
    for (const HeroField& field : kHeroFields) {
        SCOPED_TRACE(field.name);
        const YAML::Node value = source[field.name];
        ASSERT_TRUE(value) << "missing from hero.yaml";
        if (field.floats > 1) {
            ASSERT_EQ(value.size(), static_cast<std::size_t>(field.floats));
            for (int i = 0; i < field.floats; ++i)
                EXPECT_FLOAT_EQ(values[field.name][i], value[i].as<float>());
        } else if (field.floats == 1) {
            EXPECT_FLOAT_EQ((*this)[field.name], value.as<float>());
        } else {
            EXPECT_EQ((*this)[field.name], value.as<int>());
        }
    }
    LittleEndianReader reader(bytes);
    for (std::size_t offset : kUnusedOffsets) {
        reader.seek(offset);
        EXPECT_EQ(reader.i32(), 0) << "offset " << offset;
    }
}

// What the game needs of the values to work at all.
TEST_F(HeroRecord, KeepsTheGameOutOfItsDivisionsAndDegenerateCases)
{
    for (const char* divisor : {"bankReturnRate", "pitchReturnRate", "cameraYaw", "boundX", "boundY"})
        EXPECT_NE((*this)[divisor], 0) << divisor;
    // An integer compared with steering values of -1..1: anything but 0 eats the steering.
    EXPECT_EQ((*this)["deadZone"], 0);
    // The hit shake's lobes last trunc(1000 * slowTime / 9) milliseconds, halved.
    EXPECT_GE(std::trunc(1000 * static_cast<float>((*this)["slowTime"]) / 9), 2);
    // Knock-back moves trunc(k * dt) units per second each frame: at 60 frames per second
    // anything below 60 moves nothing.
    EXPECT_GE((*this)["knockBackX"], 1000);
    EXPECT_GE((*this)["knockBackY"], 1000);
    EXPECT_GT((*this)["hitTime"], 0);
}

TEST_F(HeroRecord, KeepsTheShipOnScreenAndItsBoxInsideItsModel)
{
    // The camera follows the ship part of the way: at a bound the ship is off centre, never
    // beyond the camera.
    EXPECT_GT((*this)["cameraRangeX"], 0);
    EXPECT_LE((*this)["cameraRangeX"], (*this)["boundX"]);
    EXPECT_GT((*this)["cameraRangeY"], 0);
    EXPECT_LE((*this)["cameraRangeY"], (*this)["boundY"]);
    EXPECT_GT(values["cameraStart"][2], 0) << "the camera sits behind the ship";
    EXPECT_LT(values["crosshairOffset"][2], 0) << "the crosshair sits ahead of the ship";
    EXPECT_GT((*this)["maxSpeedX"], 0);
    EXPECT_GT((*this)["accelX"], 0);

    osg::ref_ptr<osg::Node> ship = osgDB::readNodeFile((kRun / "data/a.osga/underover2.ive").string());
    ASSERT_TRUE(ship);
    osg::ComputeBoundsVisitor bounds;
    ship->accept(bounds);
    const osg::BoundingBox& box = bounds.getBoundingBox();
    for (int axis = 0; axis < 3; ++axis) {
        const double half = values["bodyHalfExtents"][axis];
        EXPECT_GT(half, 0);
        EXPECT_LE(half, (box._max[axis] - box._min[axis]) / 2 + 0.05) << "axis " << axis;
    }
}

namespace {

struct ActionKey {
    double time;
    osg::Quat rotation;
    osg::Vec3f position;
};

// The action file: a count, then per action a one-byte name length, the name, a key count
// and 52-byte keys (time, quaternion x y z w as doubles, position as floats).
std::map<std::string, std::vector<ActionKey>> readActions(const std::filesystem::path& path)
{
    LittleEndianReader reader(readWholeFile(path));
    std::map<std::string, std::vector<ActionKey>> actions;
    const std::int32_t count = reader.i32();
    for (std::int32_t i = 0; i < count; ++i) {
        const std::string name = reader.text(reader.unsignedOf(1));
        std::vector<ActionKey>& keys = actions[name];
        const std::int32_t keyCount = reader.i32();
        for (std::int32_t k = 0; k < keyCount; ++k) {
            ActionKey key;
            key.time = reader.f64();
            const double x = reader.f64(), y = reader.f64(), z = reader.f64(), w = reader.f64();
            key.rotation.set(x, y, z, w);
            const float px = reader.f32(), py = reader.f32(), pz = reader.f32();
            key.position.set(px, py, pz);
            keys.push_back(key);
        }
    }
    EXPECT_TRUE(reader.atEnd()) << "bytes after the last action";
    return actions;
}

}  // namespace

TEST(FishActions, HoldTheirSourceKeysInOrder)
{
    const auto actions = readActions(kRun / "property/fish.action.bin");
    const YAML::Node source = YAML::LoadFile((kAssets / "fish_action.yaml").string());
    ASSERT_EQ(actions.size(), source.size());
    for (const auto& entry : source) {
        const std::string name = entry.first.as<std::string>();
        SCOPED_TRACE(name);
        ASSERT_TRUE(actions.count(name));
        const std::vector<ActionKey>& keys = actions.at(name);
        ASSERT_EQ(keys.size(), entry.second.size());
        for (std::size_t k = 0; k < keys.size(); ++k) {
            SCOPED_TRACE("key " + std::to_string(k));
            const YAML::Node key = entry.second[k];
            EXPECT_DOUBLE_EQ(keys[k].time, key["time"].as<double>());
            if (k > 0) {
                EXPECT_GT(keys[k].time, keys[k - 1].time);
            }
            for (int axis = 0; axis < 3; ++axis)
                EXPECT_FLOAT_EQ(keys[k].position[axis], key["position"][axis].as<float>());
            EXPECT_NEAR(keys[k].rotation.length(), 1, 1e-9);
            const double degrees = key["rotation"] ? key["rotation"][0].as<double>() : 0;
            const double w = std::clamp(std::abs(keys[k].rotation.w()), 0.0, 1.0);
            EXPECT_NEAR(osg::RadiansToDegrees(2 * std::acos(w)), std::abs(degrees), 1e-6);
        }
    }
}

// The fish dives for about 3 to 4 seconds and ends well past the player: its action frame's
// -z points at the ship, and the fish starts the distance of its record ahead of the player
// (a few hundred units at most).
TEST(FishActions, DiveCarriesTheFishWellPastThePlayer)
{
    const auto actions = readActions(kRun / "property/fish.action.bin");
    ASSERT_TRUE(actions.count("diveupdownbig"));
    const std::vector<ActionKey>& dive = actions.at("diveupdownbig");
    ASSERT_GE(dive.size(), 2u);
    EXPECT_GE(dive.back().time, 3.0);
    EXPECT_LE(dive.back().time, 4.0);
    EXPECT_LT(dive.back().position.z() - dive.front().position.z(), -400);
    // It fires once 5/3 s into the dive: by then it must still be ahead of a player 200 away.
    for (std::size_t k = 1; k < dive.size(); ++k) {
        if (dive[k].time >= 5.0 / 3) {
            EXPECT_GT(dive[k - 1].position.z(), -200);
            break;
        }
    }
}

// The boss's arrival ends on the place its attacks start from.
TEST(FishActions, BossArrivalSettlesOnItsPlace)
{
    const auto actions = readActions(kRun / "property/fish.action.bin");
    ASSERT_TRUE(actions.count("gotop"));
    const std::vector<ActionKey>& arrival = actions.at("gotop");
    ASSERT_GE(arrival.size(), 2u);
    EXPECT_FLOAT_EQ(arrival.back().position.length(), 0);
    EXPECT_TRUE(arrival.back().rotation.zeroRotation());
    EXPECT_GT(arrival.back().time, 1.0);
}
