/*
 * Packs named YAML values into a fixed binary record, driven by one table that gives each value's
 * name, kind and place. The source is checked first against that table, in both directions, and
 * then for values the game cannot work with. Only then does a second pass over the table write the
 * bytes. The total size is compared before saving, so a faulty source or table leaves the old file
 * alone.
 */
#include "hero_record.h"

#include <yaml-cpp/yaml.h>

#include <cmath>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "binary_writer.h"

namespace {

enum class FieldKind {
    Float,
    Integer,
    Vector3,
    // Three floats from the source and a fourth the game reads and ignores.
    HalfExtents,
    // Four bytes the game reads and ignores; written as zeros, not in the source.
    Unused,
};

// One row of the table. The name is the key in the YAML source; Unused rows leave it empty and are
// never looked up.
struct Field {
    const char* name;
    FieldKind kind;
};

// The record in file order; the game reads it field by field with no padding.
const std::vector<Field> heroLayout = {
    {"bankRate", FieldKind::Float},        {"leanRate", FieldKind::Float},
    {"pitchRate", FieldKind::Float},       {"bankReturnRate", FieldKind::Float},
    {"pitchReturnRate", FieldKind::Float}, {"maxBank", FieldKind::Float},
    {"maxLean", FieldKind::Float},         {"maxPitch", FieldKind::Float},
    {"cameraRoll", FieldKind::Float},      {"cameraYaw", FieldKind::Float},
    {"accelX", FieldKind::Float},          {"accelY", FieldKind::Float},
    {"", FieldKind::Unused},               {"", FieldKind::Unused},
    {"slowTime", FieldKind::Float},        {"", FieldKind::Unused},
    {"", FieldKind::Unused},               {"crosshairOffset", FieldKind::Vector3},
    {"", FieldKind::Unused},               {"bodyHalfExtents", FieldKind::HalfExtents},
    {"startPosition", FieldKind::Vector3}, {"cameraStart", FieldKind::Vector3},
    {"wobbleTime", FieldKind::Float},      {"wobbleAngle", FieldKind::Float},
    {"", FieldKind::Unused},               {"", FieldKind::Unused},
    {"", FieldKind::Unused},               {"hitTime", FieldKind::Float},
    {"shakeTime", FieldKind::Float},       {"knockBackX", FieldKind::Float},
    {"knockBackY", FieldKind::Float},      {"", FieldKind::Unused},
    {"", FieldKind::Unused},               {"cameraRangeX", FieldKind::Integer},
    {"cameraRangeY", FieldKind::Integer},  {"maxSpeedX", FieldKind::Integer},
    {"maxSpeedY", FieldKind::Integer},     {"deadZone", FieldKind::Integer},
    {"boundX", FieldKind::Integer},        {"boundY", FieldKind::Integer},
    {"leanReturnTime", FieldKind::Float},  {"dashDuration", FieldKind::Float},
    {"dashCooldown", FieldKind::Float},    {"dashSpeed", FieldKind::Float},
    {"leanKeyAngle", FieldKind::Float},    {"leanKeyRate", FieldKind::Float},
};

// The table adds up to 42 values of 4 bytes, three vectors of 12 and one of 16 with its extra
// float: 168 + 36 + 16. Adding or removing a row means changing this number and the game's reader
// together.
const std::size_t heroRecordSize = 220;

// The game divides by these and cuts its shake into slowTime / 9 millisecond lobes.
void checkPlayable(const YAML::Node& source)
{
    // Read as double so that one loop serves both the float and the integer fields.
    for (const char* divisor :
         {"bankReturnRate", "pitchReturnRate", "cameraYaw", "boundX", "boundY"})
        if (source[divisor].as<double>() == 0)
            throw std::runtime_error(std::string("hero.yaml: ") + divisor +
                                     " must not be 0: the game divides by it");
    // A slowTime of 0.02 gives 2.2, cut to 2, and passes; 0.017 gives 1.9, cut to 1, and is
    // refused. Negative times fail here as well.
    if (std::trunc(1000 * source["slowTime"].as<float>() / 9) < 2)
        throw std::runtime_error("hero.yaml: slowTime is too short for the hit shake "
                                 "(1000 * slowTime / 9 must be at least 2)");
}

// Writes 12 bytes with no length in front, so a list of another size would shift all that follows;
// name serves only the message.
void writeVector(BinaryWriter& out, const YAML::Node& value, const char* name)
{
    if (!value.IsSequence() || value.size() != 3)
        throw std::runtime_error(std::string("hero.yaml: ") + name + " needs [x, y, z]");
    for (const auto& component : value)
        out.f32(component.as<float>());
}

} // namespace

void writeHeroRecord(const DatasetPaths& paths)
{
    const YAML::Node source = YAML::LoadFile((paths.assets / "hero.yaml").string());
    std::set<std::string> expected;
    for (const Field& field : heroLayout) {
        if (field.kind == FieldKind::Unused)
            continue;
        expected.insert(field.name);
        if (!source[field.name])
            throw std::runtime_error(std::string("hero.yaml: ") + field.name + " is missing");
    }
    // Catches misspelt or outdated keys, which would otherwise be ignored without a word.
    for (const auto& entry : source)
        if (!expected.count(entry.first.as<std::string>()))
            throw std::runtime_error("hero.yaml: unknown value " + entry.first.as<std::string>());
    // Has to come after the check for missing values, because it reads them without testing that
    // they exist.
    checkPlayable(source);

    BinaryWriter out;
    for (const Field& field : heroLayout) {
        const YAML::Node value = field.kind == FieldKind::Unused ? YAML::Node() : source[field.name];
        switch (field.kind) {
        case FieldKind::Float: out.f32(value.as<float>()); break;
        case FieldKind::Integer: out.i32(value.as<std::int32_t>()); break;
        case FieldKind::Vector3: writeVector(out, value, field.name); break;
        case FieldKind::HalfExtents:
            writeVector(out, value, field.name);
            out.f32(0);
            break;
        case FieldKind::Unused: out.u32(0); break;
        }
    }
    // A logic_error, since only a change to the table can cause it, not the source file.
    if (out.bytes().size() != heroRecordSize)
        throw std::logic_error("the ship's record layout is not 220 bytes");
    out.save(paths.run / "property" / "hero.bin");
}
