#pragma once

#include <AL/al.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <string>

// Streams one Ogg Vorbis file through four queued OpenAL buffers. There is no audio thread:
// the stream keeps playing only while update is called often enough to refill it.
// A stream that failed to open stays silent: its operations do nothing and it never
// finishes.
class OggStream {
public:
    static constexpr int kBufferCount = 4;
    static constexpr int kBlockBytes = 32768;

    OggStream() = default;
    ~OggStream();
    OggStream(const OggStream&) = delete;
    OggStream& operator=(const OggStream&) = delete;

    void open(const std::string& path);
    bool isOpen() const { return opened; }

    // Starts the source with as many fresh blocks as the file still gives (up to four);
    // false when it gave none. True at once when already playing.
    bool playback();
    // Refills the buffers the source has played; false once the file has nothing more.
    bool update();
    // Stops, drops the queue and goes back to the start of the file.
    void rewind();
    bool isPlaying() const;
    // The whole file has been decoded and the source has played all of it.
    bool isFinished() const;

    void pause();
    // Plays on where it was paused; starts afresh when nothing was left queued.
    void resume();
    void setGain(float gain);
    ALuint getSource() const { return source; }

    static std::string errorString(int code);

private:
    bool stream(ALuint buffer);
    void empty();
    // Reports a pending OpenAL error; true when there was one.
    bool errorCheck();
    void release();

    FILE* file = nullptr;
    OggVorbis_File vorbisFile{};
    vorbis_info* info = nullptr;
    ALuint buffers[kBufferCount] = {};
    ALuint source = 0;
    ALint format = 0;
    bool opened = false;
    // The decoder answered "no more data": the queue plays out and is not refilled.
    bool endOfStream = false;
};
