/*
 * Checks how the ship's properties are read from a binary record of fixed layout, and what remains
 * when the record is short or absent. A small writer builds a record in which each used field has
 * its own value, so a field read from the wrong offset shows up as a wrong number. The tests write
 * it to a temporary folder, read it back and compare the fields, the return value and what was
 * printed to stderr. Fields that can't be read keep the defaults they were constructed with, and
 * those defaults must be usable by themselves.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "hero/hero_properties.h"
#include "support/temp_folder.h"

namespace {

// The record as the data-set tool lays it out: 220 little-endian bytes.
class RecordWriter {
public:
    // Copies the bits of the float into an integer, so that floats and integers share the byte
    // writer below. memcpy does this without breaking the aliasing rules.
    RecordWriter& f32(float value)
    {
        std::uint32_t bits;
        std::memcpy(&bits, &value, 4);
        return u32(bits);
    }
    RecordWriter& i32(std::int32_t value) { return u32(static_cast<std::uint32_t>(value)); }
    // Writes the lowest byte first by shifting, so the order in the file doesn't depend on the
    // machine. 0xDEAD becomes AD DE 00 00.
    RecordWriter& u32(std::uint32_t bits)
    {
        for (int shift = 0; shift < 32; shift += 8)
            bytes += static_cast<char>((bits >> shift) & 0xFF);
        return *this;
    }
    std::string bytes;
};

// Every field gets a value of its own: 1.5, 2.5, ... in file order, unused words 0xDEAD.
std::string distinctRecord()
{
    RecordWriter out;
    float next = 1.5f;
    // Captures next by reference, so the numbering runs on from one call to the next. The 38
    // floats get 1.5 to 38.5; the unused words don't take a number.
    const auto f = [&](int count) {
        for (int i = 0; i < count; ++i, next += 1.0f)
            out.f32(next);
    };
    const auto unused = [&] { out.u32(0xDEADu); };
    f(12);            // bankRate .. accelY: 1.5 .. 12.5
    unused();         // 48
    unused();         // 52
    f(1);             // slowTime 13.5
    unused();         // 60
    unused();         // 64
    f(3);             // crosshairOffset 14.5 15.5 16.5
    unused();         // 80
    f(4);             // bodyHalfExtents 17.5 .. 20.5
    f(3);             // startPosition 21.5 ..
    f(3);             // cameraStart 24.5 ..
    f(2);             // wobbleTime 27.5, wobbleAngle 28.5
    unused();         // 132
    unused();         // 136
    unused();         // 140
    f(4);             // hitTime 29.5, shakeTime 30.5, knockBackX 31.5, knockBackY 32.5
    unused();         // 160
    unused();         // 164
    // The integers start at 101, away from the values of the floats, so a mix-up between the two
    // groups is noticed.
    for (std::int32_t value = 101; value <= 107; ++value)
        out.i32(value);  // cameraRangeX .. boundY
    f(6);             // leanReturnTime 33.5 .. leanKeyRate 38.5
    return out.bytes;
}

TEST(HeroProperties, TheRecordIsReadFieldByFieldInFileOrder)
{
    const std::string bytes = distinctRecord();
    // 38 floats, 7 integers and 10 unused words make 55 words of 4 bytes, 220 in all. If this
    // fails, the offsets below mean nothing, so the test stops.
    ASSERT_EQ(bytes.size(), HeroProperties::kRecordSize);
    TempFolder folder;
    writeWholeFile(folder.path() / "hero.bin", bytes);

    HeroProperties p;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(p.read(folder.file("hero.bin")));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    // The first twelve lie next to each other in the record. slowTime comes after two unused
    // words, at offset 56, yet continues the numbering with 13.5.
    const float floats[] = {p.bankRate,   p.leanRate,        p.pitchRate, p.bankReturnRate,
                            p.pitchReturnRate, p.maxBank,    p.maxLean,   p.maxPitch,
                            p.cameraRoll, p.cameraYaw,       p.accelX,    p.accelY,
                            p.slowTime};
    float expected = 1.5f;
    for (float value : floats)
        EXPECT_EQ(value, expected++);
    EXPECT_EQ(p.crosshairOffset, osg::Vec3f(14.5f, 15.5f, 16.5f));
    EXPECT_EQ(p.bodyHalfExtents, osg::Vec4f(17.5f, 18.5f, 19.5f, 20.5f));
    EXPECT_EQ(p.startPosition, osg::Vec3f(21.5f, 22.5f, 23.5f));
    EXPECT_EQ(p.cameraStart, osg::Vec3f(24.5f, 25.5f, 26.5f));
    EXPECT_EQ(p.wobbleTime, 27.5f);
    EXPECT_EQ(p.wobbleAngle, 28.5f);
    EXPECT_EQ(p.hitTime, 29.5f);
    EXPECT_EQ(p.shakeTime, 30.5f);
    EXPECT_EQ(p.knockBackX, 31.5f);
    EXPECT_EQ(p.knockBackY, 32.5f);
    EXPECT_EQ(p.cameraRangeX, 101);
    EXPECT_EQ(p.cameraRangeY, 102);
    EXPECT_EQ(p.maxSpeedX, 103);
    EXPECT_EQ(p.maxSpeedY, 104);
    EXPECT_EQ(p.deadZone, 105);
    EXPECT_EQ(p.boundX, 106);
    EXPECT_EQ(p.boundY, 107);
    EXPECT_EQ(p.leanReturnTime, 33.5f);
    EXPECT_EQ(p.dashDuration, 34.5f);
    EXPECT_EQ(p.dashCooldown, 35.5f);
    EXPECT_EQ(p.dashSpeed, 36.5f);
    EXPECT_EQ(p.leanKeyAngle, 37.5f);
    EXPECT_EQ(p.leanKeyRate, 38.5f);
}

TEST(HeroProperties, AShortRecordKeepsTheDefaultsOfWhatItLacksAndSaysSoOnce)
{
    TempFolder folder;
    // One byte is missing, so leanKeyRate, at offsets 216 to 219, has only three of its four. It
    // must keep its default and not take a value from part of its bytes, while leanKeyAngle just
    // before it is whole and is read.
    writeWholeFile(folder.path() / "hero.bin", distinctRecord().substr(0, 219));
    HeroProperties p;
    // Taken before the read, which could change it.
    const float defaultLeanKeyRate = p.leanKeyRate;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(p.read(folder.file("hero.bin")));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(p.leanKeyAngle, 37.5f);  // the last whole field
    EXPECT_EQ(p.leanKeyRate, defaultLeanKeyRate);
    EXPECT_NE(said.find("hero.bin"), std::string::npos);
    // The first line break is also the last character, so the message is a single line.
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
}

TEST(HeroProperties, WithoutTheFileTheDefaultsFlyAndDivideByNothingZero)
{
    HeroProperties p;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(p.read("no/such/hero.bin"));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
    // These must be above zero because they are divided by. The bounds below are divisors too: the
    // camera's displacement is the position over the bound, times the range.
    for (float divisor : {p.bankReturnRate, p.pitchReturnRate, p.cameraYaw})
        EXPECT_GT(divisor, 0.0f);
    EXPECT_GT(p.boundX, 0);
    EXPECT_GT(p.boundY, 0);
    EXPECT_EQ(p.deadZone, 0);
    // Holds from a slowTime of about 0.018 upwards, as 1000 * 0.018 / 9 = 2.
    EXPECT_GE(static_cast<int>(1000 * p.slowTime / 9), 2);
    EXPECT_GT(p.maxSpeedX, 0);
    EXPECT_GT(p.accelX, 0.0f);
    EXPECT_GT(p.cameraStart.z(), 0.0f);
}

}  // namespace
