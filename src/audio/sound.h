#pragma once

#include <AL/al.h>

#include <string>

// The built-in effects of Sound::loadKind; any other kind falls back to the shot at gain 0.4.
enum SoundKind : int {
    kSoundShoot = 0,
    kSoundHit = 1,
    kSoundExplosion = 2,
    kSoundOuaw = 3,
    kSoundPowerUp = 4,
};

// One sound effect: a WAV file in one OpenAL buffer, played by a source of its own, so a
// second play restarts it. Plays only while the effects option is on. Not copyable: the
// OpenAL names it owns would be deleted twice.
class Sound {
public:
    Sound() = default;
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // A new buffer filled from the file; 0 when no buffer could be made. Failures are
    // reported on the error stream and loading goes on.
    ALuint loadBuffer(const std::string& fileName);
    void bindBufferToSource();
    void load(const std::string& fileName);
    void loadKind(int kind);
    void play();

    ALuint getBuffer() const { return buffer; }
    ALuint getSource() const { return source; }

private:
    ALuint buffer = 0;
    ALuint source = 0;
};
