/*
 * Plays the title stream and alternates two game streams, each pumped from one update call per
 * frame. A flag picks the current game stream, and update flips it when that stream has run out,
 * so the game music goes on without a gap in control. The fade changes the gain of both game
 * streams together.
 */
#include "audio/music.h"

#include "app/options.h"

namespace {

bool musicOn()
{
    const Options* options = Options::instance();
    return options && options->music;
}

}  // namespace

// The first call only advances the counter. The fourth opens the title, makes step 4 and returns
// true; later calls change nothing.
bool Music::loadStep()
{
    switch (step) {
    case 0:
        break;  // the three streams are members, already there
    case 1:
        gameA.open("data/sound/the_ostrand_quarvel.ogg");
        break;
    case 2:
        gameB.open("data/sound/starlight.ogg");
        break;
    case 3:
        title.open("data/sound/quarvel_init_.ogg");
        break;
    default:
        return true;
    }
    ++step;
    return step > 3;
}

OggStream* Music::getStream(int track)
{
    if (track == 0)
        return &title;
    if (track == 1)
        return &currentGame();
    return nullptr;
}

void Music::play(int track)
{
    if (!musicOn())
        return;
    if (track == 0)
        title.playback();
    else if (track == 1)
        gameA.playback();  // a game always opens with the first game track
}

void Music::stop(int track)
{
    // Both game streams are rewound, since either may be the one whose turn it is.
    if (track == 0) {
        title.rewind();
    } else if (track == 1) {
        gameA.rewind();
        gameB.rewind();
    }
}

void Music::stopUnlessFading(int track)
{
    // During a fade the stream is left running so that the fade-out can be heard.
    if (!fade.active)
        stop(track);
}

void Music::stopAll()
{
    if (!musicOn())
        return;
    title.rewind();
    gameB.rewind();
    gameA.rewind();
}

void Music::pause(int track)
{
    if (!musicOn())
        return;
    if (OggStream* stream = getStream(track))
        stream->pause();
}

void Music::resume(int track)
{
    if (!musicOn())
        return;
    if (OggStream* stream = getStream(track))
        stream->resume();
}

void Music::update(float dt)
{
    if (!musicOn())
        return;
    title.update();
    currentGame().update();
    // The finished stream is rewound first, ready for its next turn. The flag flips last because
    // currentGame and otherGame both depend on it: with useB false, gameA is rewound, gameB
    // starts, then useB becomes true.
    if (currentGame().isFinished()) {
        currentGame().rewind();
        otherGame().playback();
        useB = !useB;
    }
    if (fade.active) {
        fade.update(dt);
        setGameGain(fade.current);
    }
}

void Music::startFade()
{
    fade.start(1.0f, 0.0f, kFadeSeconds, Interpolator<float>::kLinear);
}

void Music::resetGain()
{
    useB = false;
    fade.active = false;
    setGameGain(1.0f);
}

void Music::setGameGain(float gain)
{
    gameA.setGain(gain);
    gameB.setGain(gain);
}
