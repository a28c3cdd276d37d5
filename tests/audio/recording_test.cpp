// What was actually heard: the cases run a child copy of this binary whose OpenAL Soft
// device is the wave writer, then read the recording back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "audio/audio_fixture.h"
#include "audio/music.h"
#include "audio/sound.h"
#include "support/child_process.h"

namespace {

// Set in the child: the scenario it plays.
constexpr char kScenarioVariable[] = "QUELON_RECORDING";
constexpr char kEffectFile[] = "effect.wav";

// Null in the parent, which sends a test down its recording and checking branch; recordChild()
// sets the variable for the child.
const char* scenario()
{
    return std::getenv(kScenarioVariable);
}

// The wave writer's file: 32-bit float samples (WAVE_FORMAT_EXTENSIBLE), all channels.
std::vector<float> readFloatWav(const std::filesystem::path& path)
{
    const std::string bytes = readWholeFile(path);
    std::vector<float> samples;
    // A missing or cut-off header gives no samples, which callers see as an empty recording.
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0)
        return samples;
    int bits = 0;
    // Walks the RIFF chunks after the 12-byte file header: a 4-byte id, a 4-byte size, then the
    // content.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        uint32_t size = 0;
        std::memcpy(&size, bytes.data() + at + 4, 4);
        const std::string id = bytes.substr(at, 4);
        if (id == "fmt ") {
            uint16_t value = 0;
            // Bits per sample sit 14 bytes into the format chunk, which must precede the data for
            // the samples to be accepted.
            std::memcpy(&value, bytes.data() + at + 8 + 14, 2);
            bits = value;
        } else if (id == "data") {
            // Clamped to the file, in case the chunk states more than was written.
            const size_t end = std::min(bytes.size(), at + 8 + size);
            for (size_t i = at + 8; bits == 32 && i + 4 <= end; i += 4) {
                float sample = 0.0f;
                std::memcpy(&sample, bytes.data() + i, 4);
                samples.push_back(sample);
            }
        }
        // Chunks are padded to an even length, so one of 5 bytes advances by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return samples;
}

double rootMeanSquare(const std::vector<float>& samples)
{
    double sum = 0.0;
    for (float sample : samples)
        sum += static_cast<double>(sample) * sample;
    // An empty recording also gives 0, so a test for silence must check separately that something
    // was recorded.
    return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

// Runs this test in a child with the wave writer as its device and returns the recording.
std::vector<float> recordChild(const std::string& test, const std::string& scene,
                               const std::string& folder, bool effects)
{
    TempFolder scratch;
    const std::string recording = scratch.file("out.wav");
    writeWholeFile(scratch.file("alsoft.conf"),
                   "drivers=wave\n[wave]\nfile=" + recording + "\n");
    // The child is this same binary, filtered to the calling test. ALSOFT_DRIVERS gets no value
    // because it would take precedence over the driver named in the configuration file.
    ChildProcess child({"/proc/self/exe",
                        folder,
                        {{"ALSOFT_DRIVERS", std::nullopt},
                         {"ALSOFT_CONF", scratch.file("alsoft.conf")},
                         {"GTEST_FILTER", test},
                         {kScenarioVariable, scene},
                         {"QUELON_RECORD_EFFECTS", effects ? "1" : "0"},
                         {"XDG_DATA_HOME", scratch.path().string()}},
                        scratch.file("child.out"),
                        scratch.file("child.err")});
    const std::optional<int> status = child.waitForExit(60);
    // A child that yields no exit status fails here too, and its output is shown since its own
    // assertions are otherwise unseen.
    EXPECT_EQ(status, 0) << readWholeFile(scratch.file("child.out"))
                         << readWholeFile(scratch.file("child.err"));
    return readFloatWav(recording);
}

// The child's side: a device of its own for the whole scene.
class Scene {
public:
    // Declare a Scene before the Music or Sound that uses it: locals are destroyed in reverse
    // order, so those go while the device is still open.
    Scene() { alutInit(nullptr, nullptr); }
    ~Scene() { alutExit(); }
    Options options;
};

}  // namespace

TEST(Recording, TheGeneratedTitleTrackIsHeard)
{
    if (scenario()) {
        Scene scene;
        Music music;
        while (!music.loadStep()) {
        }
        music.play(0);
        // At least 2.5 s of playing, with updates often enough to keep the queue filled.
        for (int i = 0; i < 250; ++i) {
            music.update(0.01f);
            audio_test::sleepSeconds(0.01);
        }
        ASSERT_TRUE(music.getStream(0)->isPlaying());
        return;
    }
    const std::vector<float> heard =
        recordChild("Recording.TheGeneratedTitleTrackIsHeard", "title", QUELON_RUN_DIR, true);
    // 2 * 44100 samples are one second of stereo at 44.1 kHz.
    EXPECT_GT(heard.size(), 2u * 44100u) << "well over a second of stereo";
    EXPECT_GT(rootMeanSquare(heard), 0.01);
}

TEST(Recording, AnEffectIsHeardOnlyWithTheEffectsOptionOn)
{
    if (scenario()) {
        Scene scene;
        // recordChild() passes "1" or "0", so both runs share this branch and differ only in the
        // option.
        scene.options.fx = static_cast<uint8_t>(std::atoi(std::getenv("QUELON_RECORD_EFFECTS")));
        Sound sound;
        sound.load(kEffectFile);
        sound.play();
        // Outlasts the effect, which is 11025 frames at 22050 Hz, or 0.5 s.
        audio_test::sleepSeconds(0.6);
        return;
    }
    TempFolder folder;
    audio_test::writeSquareWav(folder.file(kEffectFile), 11025);
    const std::string test = "Recording.AnEffectIsHeardOnlyWithTheEffectsOptionOn";
    const std::vector<float> off = recordChild(test, "effect", folder.path().string(), false);
    const std::vector<float> on = recordChild(test, "effect", folder.path().string(), true);
    // Without this, a child that recorded nothing would pass as silent.
    ASSERT_FALSE(off.empty());
    EXPECT_EQ(rootMeanSquare(off), 0.0);
    EXPECT_GT(rootMeanSquare(on), 0.05);
}
