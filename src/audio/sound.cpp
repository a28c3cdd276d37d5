/*
 * Loads a sound file into an OpenAL buffer, attaches it to a source and plays it on demand. The
 * buffer has to be filled before it is bound, which load takes care of; loadKind then adds pitch
 * and gain. A failed step leaves a zero name or an empty buffer, so play stays silent without
 * stopping the program.
 */
#include "audio/sound.h"

#include <AL/alut.h>

#include <cstdlib>
#include <iostream>

#include "app/options.h"

namespace {

constexpr char kShootFile[] = "data/sound/shoot_03.wav";
constexpr float kShootPitch = 1.5f;
constexpr float kShootGain = 0.2f;
constexpr float kEffectGain = 0.4f;

const char* kindFile(int kind)
{
    switch (kind) {
    case kSoundHit:
        return "data/sound/explosion_10.wav";
    case kSoundExplosion:
        return "data/sound/explosion_03.wav";
    case kSoundOuaw:
        return "data/sound/ouaw.wav";
    case kSoundPowerUp:
        return "data/sound/powerup_cool.wav";
    default:
        return kShootFile;
    }
}

}  // namespace

Sound::~Sound()
{
    // A buffer still attached to a source cannot be deleted: the source goes first.
    if (source != 0)
        alDeleteSources(1, &source);
    if (buffer != 0)
        alDeleteBuffers(1, &buffer);
}

ALuint Sound::loadBuffer(const std::string& fileName)
{
    alGetError();  // only our own call's error counts below
    ALuint name = 0;
    alGenBuffers(1, &name);
    if (alGetError() != AL_NO_ERROR) {
        std::cerr << "loadBuffer : error alGenBuffers" << std::endl;
        // The file is still read with name 0, so a loading error is reported too, but nothing is
        // uploaded.
        name = 0;
    }
    ALenum format = 0;
    ALsizei size = 0;
    ALfloat frequency = 0.0f;
    ALvoid* data = alutLoadMemoryFromFile(fileName.c_str(), &format, &size, &frequency);
    if (!data) {
        std::cerr << "loadBuffer : could not load " << fileName << " : "
                  << alutGetErrorString(alutGetError()) << std::endl;
        return name;
    }
    if (name != 0)
        alBufferData(name, format, data, size, static_cast<ALsizei>(frequency));
    // alBufferData has copied the samples, and ALUT leaves its memory to the caller to free.
    std::free(data);
    return name;
}

void Sound::bindBufferToSource()
{
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        std::cerr << "bindBufferToSource : error alGenSources" << std::endl;
        // Zero marks the missing source, which loadKind, play and the destructor test.
        source = 0;
        return;
    }
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
}

void Sound::load(const std::string& fileName)
{
    buffer = loadBuffer(fileName);
    bindBufferToSource();
}

void Sound::loadKind(int kind)
{
    load(kindFile(kind));
    if (source == 0)
        return;
    // Only the real shot kind gets pitch 1.5 and gain 0.2. Kind 7, for example, loads the same
    // file but plays at normal pitch with gain 0.4.
    if (kind == kSoundShoot)
        alSourcef(source, AL_PITCH, kShootPitch);
    alSourcef(source, AL_GAIN, kind == kSoundShoot ? kShootGain : kEffectGain);
}

void Sound::play()
{
    const Options* options = Options::instance();
    // The option is read at each play, so switching it affects the next effect without reloading.
    if (source != 0 && options && options->fx)
        alSourcePlay(source);
}
