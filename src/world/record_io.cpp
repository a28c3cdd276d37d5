/*
 * Moves fixed-size fields between streams and values by copying their bytes unchanged. The scalar
 * readers and writers go through one pair of templates, and vectors, quaternions and names are
 * composed from those. Errors are carried by the stream: after a short read later reads also fail
 * and return their defaults, so a caller can read a whole group of fields and test once.
 */
#include "world/record_io.h"

#include <cstring>

namespace record {
namespace {

// Reads the little-endian bytes of T; a short read leaves value as it was and fails in.
template <class T>
T readRaw(std::istream& in, T value = T())
{
    // The local buffer keeps a partly read field out of value.
    unsigned char bytes[sizeof(T)];
    if (!in.read(reinterpret_cast<char*>(bytes), sizeof(T)))
        return value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

template <class T>
void writeRaw(std::ostream& out, T value)
{
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.write(bytes, sizeof(T));
}

}  // namespace

static_assert(sizeof(float) == 4 && sizeof(double) == 8, "records hold IEEE floats");
// No byte is swapped anywhere, so a big-endian build would read and write reversed fields.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "fields are copied as they lie in memory");

std::uint8_t readByte(std::istream& in)
{
    return readRaw<std::uint8_t>(in);
}

std::int32_t readInt32(std::istream& in)
{
    return readRaw<std::int32_t>(in);
}

float readFloat(std::istream& in)
{
    return readRaw<float>(in);
}

double readDouble(std::istream& in)
{
    return readRaw<double>(in);
}

osg::Vec3f readVec3(std::istream& in)
{
    // Separate statements fix the reading order; C++ leaves the order of evaluating call arguments
    // open.
    const float x = readFloat(in);
    const float y = readFloat(in);
    const float z = readFloat(in);
    return osg::Vec3f(x, y, z);
}

osg::Vec4f readVec4(std::istream& in)
{
    const float r = readFloat(in);
    const float g = readFloat(in);
    const float b = readFloat(in);
    const float a = readFloat(in);
    return osg::Vec4f(r, g, b, a);
}

osg::Quat readQuat(std::istream& in)
{
    const double x = readDouble(in);
    const double y = readDouble(in);
    const double z = readDouble(in);
    // With nothing left to read this gives (0, 0, 0, 1), the identity rotation, instead of an
    // all-zero quaternion.
    const double w = readRaw<double>(in, 1.0);
    return osg::Quat(x, y, z, w);
}

std::uint64_t bytesLeft(std::istream& in)
{
    const std::istream::pos_type here = in.tellg();
    if (here == std::istream::pos_type(-1))
        return 0;
    in.seekg(0, std::ios::end);
    const std::istream::pos_type end = in.tellg();
    // Puts the read position back, so that measuring consumes nothing.
    in.seekg(here);
    return end > here ? static_cast<std::uint64_t>(end - here) : 0;
}

std::string readName(std::istream& in)
{
    // A stored length of 0x100000005 is taken as 5.
    const std::uint64_t length = readRaw<std::uint64_t>(in) & 0xFFFFFFFFu;
    if (!in)
        return std::string();
    // Checked before allocating: a length of 5000, or 20 with 12 bytes left, fails the stream. A
    // non-empty name also fails where bytesLeft cannot tell.
    if (length > kMaxNameLength || length > bytesLeft(in)) {
        in.setstate(std::ios::failbit);
        return std::string();
    }
    std::string name(length, '\0');
    in.read(name.data(), static_cast<std::streamsize>(length));
    return in ? name : std::string();
}

void writeByte(std::ostream& out, std::uint8_t value)
{
    writeRaw(out, value);
}

void writeInt32(std::ostream& out, std::int32_t value)
{
    writeRaw(out, value);
}

void writeFloat(std::ostream& out, float value)
{
    writeRaw(out, value);
}

void writeDouble(std::ostream& out, double value)
{
    writeRaw(out, value);
}

void writeVec3(std::ostream& out, const osg::Vec3f& value)
{
    for (int i = 0; i < 3; ++i)
        writeFloat(out, value[i]);
}

void writeVec4(std::ostream& out, const osg::Vec4f& value)
{
    for (int i = 0; i < 4; ++i)
        writeFloat(out, value[i]);
}

void writeQuat(std::ostream& out, const osg::Quat& value)
{
    for (int i = 0; i < 4; ++i)
        writeDouble(out, value[i]);
}

void writeName(std::ostream& out, const std::string& name)
{
    // The explicit type keeps the field at 8 bytes even where size_t has 4.
    writeRaw<std::uint64_t>(out, name.size());
    out.write(name.data(), static_cast<std::streamsize>(name.size()));
}

}  // namespace record
