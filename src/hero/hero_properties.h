#pragma once

#include <cstdint>
#include <istream>
#include <string>

#include <osg/Vec3f>
#include <osg/Vec4f>

// The ship's tuning, "property/hero.bin": 220 little-endian bytes read field by field.
// Angles in radians, times in seconds, distances in world units. The defaults fly the ship
// when the file is missing or cut short; none of the divisors is 0.
struct HeroProperties {
    static constexpr std::size_t kRecordSize = 220;

    // Reads the record; fields the stream does not fully supply keep their values.
    // False, with one line on the error stream, unless every field was read.
    bool read(const std::string& fileName);
    bool read(std::istream& in);

    float bankRate = 2.0f;
    float leanRate = 3.5f;
    float pitchRate = 1.6f;
    float bankReturnRate = 1.2f;
    float pitchReturnRate = 1.2f;
    float maxBank = 0.3f;
    float maxLean = 0.55f;
    float maxPitch = 0.22f;
    float cameraRoll = 0.1f;
    float cameraYaw = 0.08f;
    float accelX = 260.0f;
    float accelY = 200.0f;
    float slowTime = 1.0f;
    osg::Vec3f crosshairOffset{0.0f, 0.0f, -40.0f};
    // The fourth component is read and not used.
    osg::Vec4f bodyHalfExtents{2.0f, 1.0f, 3.0f, 0.0f};
    osg::Vec3f startPosition{0.0f, 0.0f, 0.0f};
    osg::Vec3f cameraStart{0.0f, 0.0f, 50.0f};
    float wobbleTime = 1.4f;
    float wobbleAngle = 0.04f;
    float hitTime = 0.3f;
    float shakeTime = 1.0f;
    float knockBackX = 2500.0f;
    float knockBackY = 2000.0f;
    std::int32_t cameraRangeX = 22;
    std::int32_t cameraRangeY = 11;
    std::int32_t maxSpeedX = 60;
    std::int32_t maxSpeedY = 40;
    std::int32_t deadZone = 0;
    std::int32_t boundX = 30;
    std::int32_t boundY = 15;
    float leanReturnTime = 0.35f;
    float dashDuration = 0.25f;
    float dashCooldown = 0.7f;
    float dashSpeed = 100.0f;
    float leanKeyAngle = 1.5707964f;
    float leanKeyRate = 7.0f;
};
