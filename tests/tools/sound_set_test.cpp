// The generated sounds and music in the run folder, read back without the tool's code.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace {

// Reads the sound effects and music tracks back from the run folder and checks their format,
// length and loudness. WAV files are parsed by hand from their bytes, Ogg files are decoded with
// vorbisfile, and both end up as 16-bit samples that rootMeanSquare() turns into a level. A file
// that cannot be parsed or opened comes back as a default result, which the tests then reject.
const std::filesystem::path kSoundFolder = std::filesystem::path(QUELON_RUN_DIR) / "data/sound";

// Builds the value from the highest byte down: the bytes 22 56 (hex) give 0x5622 = 22050. The cast
// to unsigned char keeps bytes from 0x80 up from being sign-extended over the others. Reading past
// the end throws, through at().
uint32_t littleEndian(const std::string& bytes, size_t at, int size)
{
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes.at(at + i));
    return value;
}

struct WavFile {
    int format = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    std::vector<int16_t> samples;
};

// Walks the RIFF chunks: "fmt " gives the format, "data" the samples.
WavFile readWav(const std::filesystem::path& path)
{
    const std::string bytes = readWholeFile(path);
    WavFile wav;
    // The length is tested first. The result returned here has format 0 and no samples, so the
    // effects test fails on it.
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return wav;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const uint32_t size = littleEndian(bytes, at + 4, 4);
        const size_t body = at + 8;
        if (id == "fmt ") {
            wav.format = static_cast<int>(littleEndian(bytes, body, 2));
            wav.channels = static_cast<int>(littleEndian(bytes, body + 2, 2));
            wav.rate = static_cast<int>(littleEndian(bytes, body + 4, 4));
            // Bytes 8 to 13 of the chunk, the byte rate and block alignment, are skipped.
            wav.bits = static_cast<int>(littleEndian(bytes, body + 14, 2));
        } else if (id == "data") {
            // Stops at the end of the chunk or of the file, whichever comes first, so a size that
            // is too large does not read past the end. An odd last byte is dropped.
            for (size_t i = body; i + 1 < body + size && i + 1 < bytes.size(); i += 2)
                wav.samples.push_back(static_cast<int16_t>(littleEndian(bytes, i, 2)));
        }
        // RIFF pads chunks to an even length without counting the pad byte: a size of 5 takes 8 +
        // 5 + 1 = 14 bytes. Without the last term the next id would be read one byte early.
        at = body + size + (size & 1);
    }
    return wav;
}

// The level is a share of full scale: samples of 16384 and -16384 give 0.5. No samples give 0,
// which fails the tests' minimum.
double rootMeanSquare(const std::vector<int16_t>& samples)
{
    double sum = 0.0;
    for (int16_t sample : samples)
        sum += static_cast<double>(sample) * sample;
    return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size())) / 32768.0;
}

struct DecodedOgg {
    bool opened = false;
    int channels = 0;
    long rate = 0;
    std::vector<int16_t> samples;  // interleaved
};

DecodedOgg decodeOgg(const std::filesystem::path& path)
{
    DecodedOgg decoded;
    OggVorbis_File file;
    // Zero means success. After a failure there is nothing to clear.
    if (ov_fopen(path.c_str(), &file) != 0)
        return decoded;
    decoded.opened = true;
    // The info belongs to the open file, so its values are copied out before ov_clear().
    const vorbis_info* info = ov_info(&file, -1);
    decoded.channels = info->channels;
    decoded.rate = info->rate;
    char block[8192];
    int section = 0;
    long read;
    // Asks for little-endian, 2-byte, signed samples. The result is a byte count, often less than
    // the block, 0 at the end and negative on an error, which also ends the loop and leaves the
    // track short.
    while ((read = ov_read(&file, block, sizeof block, 0, 2, 1, &section)) > 0) {
        const auto* words = reinterpret_cast<const int16_t*>(block);
        decoded.samples.insert(decoded.samples.end(), words, words + read / 2);
    }
    ov_clear(&file);
    return decoded;
}

const char* const kEffects[] = {"shoot_03",  "explosion_10",     "explosion_03", "ouaw",
                                "powerup_cool", "destroy",       "dash",         "explosion_castle",
                                "laser",     "obstacle",         "lock",         "missile"};
const char* const kTracks[] = {"quarvel_init_", "the_ostrand_quarvel", "starlight"};

}  // namespace

TEST(GeneratedSounds, AreShortAudibleMono16BitPcm)
{
    for (const char* name : kEffects) {
        SCOPED_TRACE(name);
        const WavFile wav = readWav(kSoundFolder / (std::string(name) + ".wav"));
        EXPECT_EQ(wav.format, 1);
        EXPECT_EQ(wav.channels, 1);
        EXPECT_EQ(wav.bits, 16);
        EXPECT_TRUE(wav.rate == 22050 || wav.rate == 44100) << wav.rate;
        ASSERT_FALSE(wav.samples.empty());
        // With one channel, samples divided by rate are seconds: at 22050 Hz there must be fewer
        // than 22050 samples.
        EXPECT_LT(static_cast<double>(wav.samples.size()) / wav.rate, 1.0);
        EXPECT_GT(rootMeanSquare(wav.samples), 0.02);
    }
}

TEST(GeneratedMusic, DecodesToThirtySecondsOrMoreOfSound)
{
    for (const char* name : kTracks) {
        SCOPED_TRACE(name);
        const DecodedOgg track = decodeOgg(kSoundFolder / (std::string(name) + ".ogg"));
        ASSERT_TRUE(track.opened);
        ASSERT_GT(track.channels, 0);
        // The samples are interleaved, so the channel count divides too: 30 seconds of stereo at
        // 44100 Hz are 2,646,000 values.
        const double seconds =
            static_cast<double>(track.samples.size()) / track.channels / static_cast<double>(track.rate);
        EXPECT_GE(seconds, 30.0);
        EXPECT_GT(rootMeanSquare(track.samples), 0.03);
    }
}

TEST(GeneratedMusic, TracksDiffer)
{
    std::vector<std::string> contents;
    for (const char* name : kTracks)
        contents.push_back(readWholeFile(kSoundFolder / (std::string(name) + ".ogg")));
    // Compares the files' bytes, not their sound, over the three pairs.
    EXPECT_NE(contents[0], contents[1]);
    EXPECT_NE(contents[1], contents[2]);
    EXPECT_NE(contents[0], contents[2]);
}
