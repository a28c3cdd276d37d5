#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include <osg/Vec3f>

// Writes level-file bytes the way the format describes them, independently of the game's own
// writers, so the readers are checked against the format and not against themselves.
class LevelBytes {
public:
    LevelBytes& int32(std::int32_t value) { return raw(value); }
    LevelBytes& byte(std::uint8_t value) { return raw(value); }
    LevelBytes& f32(float value) { return raw(value); }
    LevelBytes& f64(double value) { return raw(value); }
    // Characters alone, no length.
    LevelBytes& chars(const std::string& text)
    {
        bytes_ += text;
        return *this;
    }
    LevelBytes& vec3(const osg::Vec3f& v) { return f32(v.x()).f32(v.y()).f32(v.z()); }
    LevelBytes& quat(double x, double y, double z, double w) { return f64(x).f64(y).f64(z).f64(w); }
    // A name with its 8-byte length; highBits go into the length's upper half.
    LevelBytes& name(const std::string& text, std::uint32_t highBits = 0)
    {
        raw(static_cast<std::uint64_t>(text.size()) | (static_cast<std::uint64_t>(highBits) << 32));
        bytes_ += text;
        return *this;
    }
    LevelBytes& fixedPose(const osg::Vec3f& position, const osg::Vec3f& scale)
    {
        return byte(0).quat(0, 0, 0, 1).vec3(position).vec3(scale);
    }
    // A "path" record: a straight rail from the origin to (0, 0, -length), reached at seconds.
    LevelBytes& rail(double seconds, float length) { return railTo(seconds, {0, 0, -length}); }
    LevelBytes& railTo(double seconds, const osg::Vec3f& end)
    {
        name("path").byte(1).int32(2);
        f64(0).quat(0, 0, 0, 1).vec3({0, 0, 0}).vec3({1, 1, 1});
        return f64(seconds).quat(0, 0, 0, 1).vec3(end).vec3({1, 1, 1});
    }
    // An enemy record of the type, coming 1 and leaving 0, with a fixed pose at the place.
    LevelBytes& enemy(const std::string& type, int distance, int parts, const osg::Vec3f& place)
    {
        name(type).int32(1).int32(0).int32(distance).int32(parts);
        return fixedPose(place, {1, 1, 1});
    }
    LevelBytes& trailer(float r, float g, float b, float a)
    {
        return name("clear_color").f32(r).f32(g).f32(b).f32(a);
    }

    const std::string& str() const { return bytes_; }

private:
    template <class T>
    LevelBytes& raw(T value)
    {
        char buffer[sizeof(T)];
        std::memcpy(buffer, &value, sizeof(T));  // the test machine is little-endian
        bytes_.append(buffer, sizeof(T));
        return *this;
    }

    std::string bytes_;
};
