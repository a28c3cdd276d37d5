/*
 * Decodes a Vorbis file block by block into a small ring of OpenAL buffers. Playback fills and
 * queues the first blocks, then update takes back each played buffer, refills it and queues it
 * again. When the decoder reports the end, buffers stop going back, the queue drains and the
 * stream counts as finished; rewind must come before it can be played from the start again. The
 * opened flag guards the public operations, so they are harmless before a successful open.
 */
#include "audio/ogg_stream.h"

#include <iostream>

OggStream::~OggStream()
{
    release();
}

void OggStream::open(const std::string& path)
{
    // A second open is ignored and the first file stays in use.
    if (opened)
        return;
    file = std::fopen(path.c_str(), "rb");
    if (!file) {
        std::cerr << "OggStream::open : Could not Open oggfile : " << std::endl;
        return;
    }
    const int result = ov_open_callbacks(file, &vorbisFile, nullptr, 0, OV_CALLBACKS_DEFAULT);
    if (result < 0) {
        // A failed open leaves the file with the caller, so it is closed here and not by ov_clear.
        std::fclose(file);
        file = nullptr;
        std::cerr << "Could not open Ogg stream. " << errorString(result) << std::endl;
        return;
    }
    opened = true;  // from here on release() clears the decoder, which closes the file
    info = ov_info(&vorbisFile, -1);
    // The 16-bit formats must match the two-byte samples that ov_read is asked for in stream.
    format = info->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;

    alGetError();  // only our own calls' errors count below
    alGenBuffers(kBufferCount, buffers);
    const bool buffersFailed = errorCheck();
    alGenSources(1, &source);
    const bool sourceFailed = errorCheck();
    if (buffersFailed || sourceFailed) {
        // Without a device (or out of names) the stream could never sound: keep it unopened.
        release();
        return;
    }

    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSource3f(source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    alSource3f(source, AL_DIRECTION, 0.0f, 0.0f, 0.0f);
    // No rolloff and a position relative to the listener keep the music equally loud wherever the
    // listener goes.
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
}

void OggStream::release()
{
    if (source != 0)
        alDeleteSources(1, &source);  // before the buffers it holds
    source = 0;
    for (ALuint& buffer : buffers) {
        if (buffer != 0)
            alDeleteBuffers(1, &buffer);
        buffer = 0;
    }
    // ov_clear also closes the file through the default callbacks, so a separate fclose would
    // close it twice.
    if (opened)
        ov_clear(&vorbisFile);
    opened = false;
    file = nullptr;
    info = nullptr;
}

bool OggStream::errorCheck()
{
    if (alGetError() == AL_NO_ERROR)
        return false;
    std::cerr << "OggStream::errorCheck : OpenAL error" << std::endl;
    return true;
}

std::string OggStream::errorString(int code)
{
    switch (code) {
    case OV_EREAD:
        return "Read from media.";
    case OV_EFAULT:
        return "Internal logic fault (bug or heap/stack corruption.";
    case OV_ENOTVORBIS:
        return "Not Vorbis data.";
    case OV_EBADHEADER:
        return "Invalid Vorbis header.";
    case OV_EVERSION:
        return "Vorbis version mismatch.";
    default:
        return "Unknown Ogg error.";
    }
}

bool OggStream::stream(ALuint buffer)
{
    char block[kBlockBytes];
    int size = 0;
    // ov_read may return far less than asked for, so it is called until the block is full, the
    // file ends or an error occurs.
    while (size < kBlockBytes) {
        int section = 0;
        // The arguments ask for little-endian, two-byte, signed samples.
        const long result = ov_read(&vorbisFile, block + size, kBlockBytes - size, 0, 2, 1, &section);
        if (result == 0) {
            endOfStream = true;
            break;
        }
        if (result < 0) {
            std::cout << "OggStream::stream : " << errorString(static_cast<int>(result)) << std::endl;
            break;
        }
        size += static_cast<int>(result);
    }
    // A partly filled last block is still uploaded; only an empty one counts as failure, and the
    // buffer then keeps its old contents.
    if (size == 0)
        return false;
    alBufferData(buffer, format, block, size, static_cast<ALsizei>(info->rate));
    errorCheck();
    return true;
}

bool OggStream::playback()
{
    if (!opened)
        return false;
    if (isPlaying())
        return true;
    // Whatever a stopped or paused source still holds would be queued twice below.
    alSourceStop(source);
    // Unqueuing works only on processed buffers, and stopping the source marks them all as
    // processed.
    empty();
    int filled = 0;
    // A short file may fill fewer than four buffers; only the filled ones are queued.
    while (filled < kBufferCount && stream(buffers[filled]))
        ++filled;
    if (filled == 0)
        return false;
    alSourceQueueBuffers(source, filled, buffers);
    alSourcePlay(source);
    return true;
}

bool OggStream::update()
{
    if (!opened)
        return false;
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    bool streamed = true;
    while (processed-- > 0) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source, 1, &buffer);
        errorCheck();
        streamed = stream(buffer);
        // At the end of the file an old block queued again would be heard twice; after a
        // decoding error it keeps the source going until the decoder recovers.
        if (streamed || !endOfStream) {
            alSourceQueueBuffers(source, 1, &buffer);
            errorCheck();
        }
    }
    return streamed;
}

void OggStream::empty()
{
    ALint queued = 0;
    alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    while (queued-- > 0) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source, 1, &buffer);
        errorCheck();
    }
}

void OggStream::rewind()
{
    if (!opened)
        return;
    alSourceStop(source);
    empty();
    // Clearing the end flag along with the seek lets update queue buffers again.
    ov_raw_seek(&vorbisFile, 0);
    endOfStream = false;
}

bool OggStream::isPlaying() const
{
    if (!opened)
        return false;
    ALint state = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

bool OggStream::isFinished() const
{
    if (!opened || !endOfStream)
        return false;
    // A source also stops after a rewind or when it is starved of data, so the stopped state
    // counts only once the decoder has reached the end.
    ALint state = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_STOPPED;
}

void OggStream::pause()
{
    if (opened)
        alSourcePause(source);
}

void OggStream::resume()
{
    if (!opened)
        return;
    // Playing a paused source continues it. With nothing queued it does not stay in the playing
    // state, so the second check falls through to playback, which decodes fresh blocks.
    if (!isPlaying())
        alSourcePlay(source);
    if (!isPlaying())
        playback();
}

void OggStream::setGain(float gain)
{
    if (opened)
        alSourcef(source, AL_GAIN, gain);
}
