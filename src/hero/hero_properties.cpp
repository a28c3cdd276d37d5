/*
 * Loads the ship's tuning from a binary record by reading its fields one after another, so the
 * order of the calls is the file's layout. The overloads of readField pick the byte count from the
 * field's type: 4 for a float or an integer, 12 for a Vec3f, 16 for a Vec4f. Nothing is rolled
 * back on a short file: the fields read so far stay changed.
 */
#include "hero/hero_properties.h"

#include <fstream>
#include <iostream>

#include "world/record_io.h"

namespace {

// Each field is set only once all of its bytes have arrived.
template <class T>
void readInto(std::istream& in, T& field, T (*read)(std::istream&))
{
    // A failed stream stays failed, so after the first short read the later fields keep their
    // values too.
    const T value = read(in);
    if (in)
        field = value;
}

void readField(std::istream& in, float& field) { readInto(in, field, record::readFloat); }
void readField(std::istream& in, std::int32_t& field) { readInto(in, field, record::readInt32); }
void readField(std::istream& in, osg::Vec3f& field) { readInto(in, field, record::readVec3); }
void readField(std::istream& in, osg::Vec4f& field) { readInto(in, field, record::readVec4); }

// Four bytes the game does not use.
void skipWord(std::istream& in)
{
    record::readInt32(in);
}

}  // namespace

bool HeroProperties::read(const std::string& fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    // A file that cannot be opened skips the read and ends in the same message as a short one; the
    // stream overload itself prints nothing.
    if (in && read(in))
        return true;
    std::cerr << "HeroProperties::read : " << fileName
              << " is missing or shorter than 220 bytes, the ship keeps its default tuning"
              << std::endl;
    return false;
}

bool HeroProperties::read(std::istream& in)
{
    readField(in, bankRate);
    readField(in, leanRate);
    readField(in, pitchRate);
    readField(in, bankReturnRate);
    readField(in, pitchReturnRate);
    readField(in, maxBank);
    readField(in, maxLean);
    readField(in, maxPitch);
    readField(in, cameraRoll);
    readField(in, cameraYaw);
    readField(in, accelX);
    readField(in, accelY);
    // Unused words are still read, to keep the fields behind them in place: the twelve floats
    // above take 48 bytes, so slowTime starts at byte 56.
    skipWord(in);
    skipWord(in);
    readField(in, slowTime);
    skipWord(in);
    skipWord(in);
    readField(in, crosshairOffset);
    skipWord(in);
    readField(in, bodyHalfExtents);
    readField(in, startPosition);
    readField(in, cameraStart);
    readField(in, wobbleTime);
    readField(in, wobbleAngle);
    skipWord(in);
    skipWord(in);
    skipWord(in);
    readField(in, hitTime);
    readField(in, shakeTime);
    readField(in, knockBackX);
    readField(in, knockBackY);
    skipWord(in);
    skipWord(in);
    readField(in, cameraRangeX);
    readField(in, cameraRangeY);
    readField(in, maxSpeedX);
    readField(in, maxSpeedY);
    readField(in, deadZone);
    readField(in, boundX);
    readField(in, boundY);
    readField(in, leanReturnTime);
    readField(in, dashDuration);
    readField(in, dashCooldown);
    readField(in, dashSpeed);
    readField(in, leanKeyAngle);
    readField(in, leanKeyRate);
    return static_cast<bool>(in);
}
