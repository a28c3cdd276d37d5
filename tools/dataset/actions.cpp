/*
 * Turns a YAML map of named key lists into one binary file: a count of actions, then for each its
 * name, a key count and its keys at 52 bytes apiece. The bytes gather in memory and are saved
 * last, so a faulty action throws before the file is touched.
 */
#include "actions.h"

#include <osg/Quat>
#include <yaml-cpp/yaml.h>

#include <stdexcept>
#include <string>

#include "binary_writer.h"
#include "yaml_values.h"

namespace {

// Writes time, rotation and position in a fixed order with no marker for what was given. A key
// without a rotation gets the identity, 0, 0, 0, 1.
void writeKey(BinaryWriter& out, const YAML::Node& key, const std::string& where)
{
    out.f64(key["time"].as<double>());
    const osg::Quat rotation = key["rotation"] ? readRotation(key["rotation"], where)
                                               : osg::Quat();
    out.f64(rotation.x());
    out.f64(rotation.y());
    out.f64(rotation.z());
    out.f64(rotation.w());
    const osg::Vec3 position = readVec3(key["position"], where + " position");
    out.f32(position.x());
    out.f32(position.y());
    out.f32(position.z());
}

} // namespace

void writeActions(const DatasetPaths& paths)
{
    const YAML::Node source = YAML::LoadFile((paths.assets / "fish_action.yaml").string());
    BinaryWriter out;
    out.i32(static_cast<std::int32_t>(source.size()));
    for (const auto& action : source) {
        const std::string name = action.first.as<std::string>();
        const std::string where = "fish_action.yaml: " + name;
        if (name.empty() || name.size() > 255)
            throw std::runtime_error(where + ": a name takes 1 to 255 characters");
        const YAML::Node keys = action.second;
        if (!keys.IsSequence() || keys.size() == 0)
            throw std::runtime_error(where + ": needs a list of keys");
        // The length goes into a single byte, hence the limit of 255 above.
        out.u8(static_cast<std::uint8_t>(name.size()));
        out.text(name);
        out.i32(static_cast<std::int32_t>(keys.size()));
        // Below 0, so that a first key at time 0 passes.
        double previousTime = -1;
        for (const auto& key : keys) {
            // A key at the time of an earlier one would silently replace it in the game.
            if (key["time"].as<double>() <= previousTime)
                throw std::runtime_error(where + ": key times must increase");
            previousTime = key["time"].as<double>();
            writeKey(out, key, where);
        }
    }
    out.save(paths.run / "property" / "fish.action.bin");
}
