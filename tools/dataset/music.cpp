#include "music.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <stdexcept>

#include "track.h"
#include "vorbis_writer.h"

namespace {

// The game streams its music in blocks of 32 KiB and switches tracks at their ends: a track
// must be long enough to be worth streaming.
constexpr double kShortestTrack = 30.0;

}  // namespace

void writeMusic(const DatasetPaths& paths)
{
    std::vector<std::filesystem::path> sources;
    for (const auto& entry : std::filesystem::directory_iterator(paths.assets / "music"))
        if (entry.path().extension() == ".yaml")
            sources.push_back(entry.path());
    std::sort(sources.begin(), sources.end());
    for (const auto& source : sources) {
        try {
            const Track track = readTrack(YAML::LoadFile(source.string()));
            const StereoMix mix = renderTrack(track);
            const double seconds = static_cast<double>(mix.left.size()) / track.rate;
            if (seconds < kShortestTrack)
                throw std::runtime_error("lasts " + std::to_string(seconds) +
                                         " s, under the 30 s a track needs");
            writeOggVorbis(paths.run / track.file, mix.left, mix.right, track.rate,
                           track.quality, track.serial);
        } catch (const std::exception& e) {
            throw std::runtime_error(source.filename().string() + ": " + e.what());
        }
    }
}
