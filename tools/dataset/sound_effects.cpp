/*
 * Turns the entries of assets/sounds.yaml into WAV files under data/sound in the run folder. An
 * entry is read into an Effect, checked for duration, rendered to float samples, scaled to its
 * peak and written out. The first entry that fails ends the loop with an exception carrying its
 * name, and the files written before it stay on disk.
 */
#include "sound_effects.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>

#include "synth.h"

namespace {

// The game's effects are short one-shots: each must end within a second.
constexpr double kLongestEffect = 1.0;

void putLittleEndian(std::string& bytes, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void writeMonoWav(const std::filesystem::path& path, const std::vector<float>& samples, int rate)
{
    const uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
    std::string bytes = "RIFF";
    // The RIFF size leaves out the first 8 bytes of the 44-byte header, so 100 samples give 200
    // data bytes and 236 here.
    putLittleEndian(bytes, 36 + dataSize, 4);
    bytes += "WAVEfmt ";
    putLittleEndian(bytes, 16, 4);
    putLittleEndian(bytes, 1, 2);  // PCM
    putLittleEndian(bytes, 1, 2);  // mono
    putLittleEndian(bytes, static_cast<uint32_t>(rate), 4);
    putLittleEndian(bytes, static_cast<uint32_t>(rate * 2), 4);
    putLittleEndian(bytes, 2, 2);
    putLittleEndian(bytes, 16, 2);
    bytes += "data";
    putLittleEndian(bytes, dataSize, 4);
    for (float sample : samples) {
        // The clamp keeps the value inside 16 bits. A sample of -1 becomes -32767, whose low two
        // bytes are stored as 01 80.
        const long value = std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f);
        putLittleEndian(bytes, static_cast<uint32_t>(value), 2);
    }
    makeParentFolders(path);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

void writeSoundEffects(const DatasetPaths& paths)
{
    const YAML::Node sounds = YAML::LoadFile((paths.assets / "sounds.yaml").string());
    const int rate = sounds["rate"].as<int>();
    const float peak = static_cast<float>(sounds["peak"].as<double>());
    for (const auto& entry : sounds["effects"]) {
        const std::string name = entry.first.as<std::string>();
        try {
            const Effect effect = readEffect(entry.second);
            if (effect.duration >= kLongestEffect)
                throw std::runtime_error("lasts a second or more");
            std::vector<float> samples = renderEffect(effect, rate);
            // The entry's own peak overrides the file-wide one. After this step layer gains matter
            // only relative to each other.
            normalisePeak(samples, static_cast<float>(numberOr(entry.second, "peak", peak)));
            writeMonoWav(paths.run / "data/sound" / (name + ".wav"), samples, rate);
        } catch (const std::exception& e) {
            throw std::runtime_error("sound effect " + name + ": " + e.what());
        }
    }
}
