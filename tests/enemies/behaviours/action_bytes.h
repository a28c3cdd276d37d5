#pragma once

#include <cstdint>
#include <string>

#include "world/level_fixture.h"

// Writes action-file bytes as the format describes them, independently of the reader.
class ActionBytes {
public:
    ActionBytes& count(std::int32_t n)
    {
        bytes_.int32(n);
        return *this;
    }
    // One-byte name length, the name, then the key count.
    ActionBytes& action(const std::string& name, std::int32_t keys)
    {
        bytes_.byte(static_cast<std::uint8_t>(name.size())).chars(name).int32(keys);
        return *this;
    }
    // Time, rotation x, y, z, w as doubles, position as floats.
    ActionBytes& key(double time, double x, double y, double z, double w, float px, float py, float pz)
    {
        bytes_.f64(time).quat(x, y, z, w).vec3({px, py, pz});
        return *this;
    }
    // A key with no rotation.
    ActionBytes& key(double time, float px, float py, float pz) { return key(time, 0, 0, 0, 1, px, py, pz); }

    const std::string& str() const { return bytes_.str(); }

private:
    LevelBytes bytes_;
};
