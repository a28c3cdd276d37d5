#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

#include <osg/Quat>
#include <osg/Vec3f>
#include <osg/Vec4f>

// Little-endian fields of the level and record files. A read that runs short, or a length
// that cannot be right, puts the stream into its failed state; callers test the stream.
namespace record {

// Names in records are never this long; a longer length means a damaged file.
constexpr std::uint64_t kMaxNameLength = 4096;

std::uint8_t readByte(std::istream& in);
std::int32_t readInt32(std::istream& in);
float readFloat(std::istream& in);
double readDouble(std::istream& in);
osg::Vec3f readVec3(std::istream& in);
osg::Vec4f readVec4(std::istream& in);
osg::Quat readQuat(std::istream& in);
// An 8-byte length (low 32 bits used) and that many characters.
std::string readName(std::istream& in);
// Bytes between the read position and the end, or 0 when the stream cannot tell.
std::uint64_t bytesLeft(std::istream& in);

void writeByte(std::ostream& out, std::uint8_t value);
void writeInt32(std::ostream& out, std::int32_t value);
void writeFloat(std::ostream& out, float value);
void writeDouble(std::ostream& out, double value);
void writeVec3(std::ostream& out, const osg::Vec3f& value);
void writeVec4(std::ostream& out, const osg::Vec4f& value);
void writeQuat(std::ostream& out, const osg::Quat& value);
void writeName(std::ostream& out, const std::string& name);

}  // namespace record
