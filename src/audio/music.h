#pragma once

#include "app/interpolator.h"
#include "audio/ogg_stream.h"

// The title track (track 0) and the two game tracks that take turns as track 1, with the
// fade-out of the game music that the ship's death starts. Loaded step by step; pumped by
// update from whichever screen is on top. The operations that start or move music do
// nothing while the music option is off; stopping and the gain work regardless.
class Music {
public:
    static constexpr float kFadeSeconds = 3.0f;

    Music() = default;
    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;

    // One file per call; true from the fourth call on.
    bool loadStep();

    // Track 0: the title stream; track 1: the current game stream. Null for other tracks.
    OggStream* getStream(int track);

    void play(int track);
    void stop(int track);
    void stopUnlessFading(int track);
    void stopAll();
    void pause(int track);
    void resume(int track);
    void update(float dt);
    void startFade();
    void resetGain();

private:
    OggStream& currentGame() { return useB ? gameB : gameA; }
    OggStream& otherGame() { return useB ? gameA : gameB; }
    void setGameGain(float gain);

    // Held by value: they exist before loading, so nothing can reach an absent stream.
    OggStream title;
    OggStream gameA;
    OggStream gameB;
    int step = 0;
    bool useB = false;
    Interpolator<float> fade;
};
