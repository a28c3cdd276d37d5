#pragma once

#include <cstdint>
#include <cstring>
#include <string>

// Writes action-file bytes as the format describes them, independently of the reader.
class ActionBytes {
public:
    ActionBytes& count(std::int32_t n) { return raw(n); }
    // One-byte name length, the name, then the key count.
    ActionBytes& action(const std::string& name, std::int32_t keys)
    {
        raw(static_cast<std::uint8_t>(name.size()));
        bytes_ += name;
        return raw(keys);
    }
    ActionBytes& key(double time, double x, double y, double z, double w, float px, float py, float pz)
    {
        raw(time).raw(x).raw(y).raw(z).raw(w);
        return raw(px).raw(py).raw(pz);
    }
    // A key with no rotation.
    ActionBytes& key(double time, float px, float py, float pz) { return key(time, 0, 0, 0, 1, px, py, pz); }

    const std::string& str() const { return bytes_; }

private:
    template <class T>
    ActionBytes& raw(T value)
    {
        char buffer[sizeof(T)];
        std::memcpy(buffer, &value, sizeof(T));  // the test machine is little-endian
        bytes_.append(buffer, sizeof(T));
        return *this;
    }

    std::string bytes_;
};
