/*
 * Appends values to a byte string in memory, lowest byte first, and writes it out in one go.
 */
#include "binary_writer.h"

#include <cstring>
#include <fstream>
#include <stdexcept>

#include "output.h"

void BinaryWriter::little(std::uint64_t value, int count)
{
    // 0x01020304 with a count of 4 becomes 04 03 02 01.
    for (int i = 0; i < count; ++i)
        bytes_.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

void BinaryWriter::i32(std::int32_t value) { u32(static_cast<std::uint32_t>(value)); }

void BinaryWriter::u32(std::uint32_t value) { little(value, 4); }

void BinaryWriter::f32(float value)
{
    // Copies the bit pattern; a cast would convert the number and lose its fraction.
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    little(bits, 4);
}

void BinaryWriter::f64(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    little(bits, 8);
}

void BinaryWriter::save(const std::filesystem::path& path) const
{
    makeParentFolders(path);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes_.data(), static_cast<std::streamsize>(bytes_.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}
