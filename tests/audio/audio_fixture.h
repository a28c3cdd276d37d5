#pragma once

// Shared by the audio tests: fixture files written here (not by the game's code nor the
// data-set tool), and a real OpenAL Soft device with an options record of its own.
#include <AL/al.h>
#include <AL/alut.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vorbis/vorbisenc.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/options.h"
#include "support/temp_folder.h"

namespace audio_test {

// 16-bit mono PCM: a square wave of the given length, loud enough to be heard.
inline void writeSquareWav(const std::filesystem::path& path, int frames, int rate = 22050)
{
    std::string bytes;
    const auto put = [&bytes](uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes.push_back(static_cast<char>(value >> (8 * i)));
    };
    bytes += "RIFF";
    put(36 + 2 * frames, 4);
    bytes += "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(rate, 4);
    put(2 * rate, 4);
    put(2, 2);
    put(16, 2);
    bytes += "data";
    put(2 * frames, 4);
    for (int i = 0; i < frames; ++i)
        put(static_cast<uint16_t>((i / 50) % 2 ? 12000 : -12000), 2);
    std::filesystem::create_directories(path.parent_path());
    writeWholeFile(path, bytes);
}

// A mono Ogg Vorbis sine tone encoded at low quality: few, large pages.
inline void writeToneOgg(const std::filesystem::path& path, double seconds, int rate = 48000,
                         double frequency = 440.0)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    vorbis_info info;
    vorbis_info_init(&info);
    ASSERT_EQ(vorbis_encode_init_vbr(&info, 1, rate, 0.0f), 0);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 7);
    ogg_page page;
    const auto pages = [&](bool flush) {
        while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
            out.write(reinterpret_cast<char*>(page.header), page.header_len);
            out.write(reinterpret_cast<char*>(page.body), page.body_len);
        }
    };
    ogg_packet header[3];
    vorbis_analysis_headerout(&dsp, &comment, &header[0], &header[1], &header[2]);
    for (ogg_packet& packet : header)
        ogg_stream_packetin(&stream, &packet);
    pages(true);

    const long total = std::lround(seconds * rate);
    for (long done = 0;;) {
        const int frames = static_cast<int>(std::min<long>(1024, total - done));
        if (frames > 0) {
            float* samples = vorbis_analysis_buffer(&dsp, frames)[0];
            for (int i = 0; i < frames; ++i)
                samples[i] = 0.5f * static_cast<float>(std::sin(6.283185307 * frequency * (done + i) / rate));
            done += frames;
        }
        vorbis_analysis_wrote(&dsp, frames);
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                pages(false);
            }
        }
        if (frames == 0)
            break;
    }
    pages(true);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
}

inline void sleepSeconds(double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

inline ALint sourceInt(ALuint source, ALenum what)
{
    ALint value = 0;
    alGetSourcei(source, what, &value);
    return value;
}

inline float sourceFloat(ALuint source, ALenum what)
{
    ALfloat value = 0.0f;
    alGetSourcef(source, what, &value);
    return value;
}

// The options record of a fresh per-user folder, and a working folder of its own that the
// game's relative "data/sound/..." names resolve in.
class GameFolders {
public:
    GameFolders()
    {
        if (const char* old = std::getenv("XDG_DATA_HOME"))
            oldDataHome_ = old;
        setenv("XDG_DATA_HOME", dataHome_.path().c_str(), 1);
        options_ = std::make_unique<Options>();
        oldWorking_ = std::filesystem::current_path();
        std::filesystem::current_path(working_.path());
    }
    ~GameFolders()
    {
        std::filesystem::current_path(oldWorking_);
        options_.reset();
        if (oldDataHome_)
            setenv("XDG_DATA_HOME", oldDataHome_->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }
    GameFolders(const GameFolders&) = delete;
    GameFolders& operator=(const GameFolders&) = delete;

    Options& options() { return *options_; }
    std::filesystem::path working() const { return working_.path(); }

private:
    TempFolder dataHome_;
    TempFolder working_;
    std::optional<std::string> oldDataHome_;
    std::filesystem::path oldWorking_;
    std::unique_ptr<Options> options_;
};

// A real device (OpenAL Soft's null driver under ctest) for the length of each case.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(alutInit(nullptr, nullptr), AL_TRUE) << alutGetErrorString(alutGetError()); }
    void TearDown() override { alutExit(); }

    GameFolders folders;
};

}  // namespace audio_test
