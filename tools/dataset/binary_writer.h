#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

// Builds a little-endian record byte by byte, whatever the host's byte order.
class BinaryWriter {
public:
    void u8(std::uint8_t value) { bytes_.push_back(static_cast<char>(value)); }
    void i32(std::int32_t value);
    void u32(std::uint32_t value);
    void f32(float value);
    void f64(double value);
    void text(const std::string& characters) { bytes_ += characters; }

    const std::string& bytes() const { return bytes_; }
    // Writes the bytes to path, creating its folders; throws with the path named on failure.
    void save(const std::filesystem::path& path) const;

private:
    void little(std::uint64_t value, int count);

    std::string bytes_;
};
