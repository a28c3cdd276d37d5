/*
 * Runs the music player against an OpenAL device with generated Ogg tones, and judges it by stream
 * state, source queries and elapsed time. Track 0 is the title and track 1 is whichever game file
 * is current, so a changed pointer from getStream(1) shows that the game music has moved on.
 * Loading must finish before a track is played, and update() must then be called repeatedly, since
 * refilling, fading and switching happen there. The last case has no device and checks what is
 * reported instead.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "audio/audio_fixture.h"
#include "audio/music.h"

using audio_test::sleepSeconds;
using audio_test::sourceFloat;
using audio_test::sourceInt;
using audio_test::writeToneOgg;

namespace {

// These names are relative: they resolve in the temporary working folder that GameFolders enters,
// so the tests don't touch real game data.
constexpr char kGameA[] = "data/sound/the_ostrand_quarvel.ogg";
constexpr char kGameB[] = "data/sound/starlight.ogg";
constexpr char kTitle[] = "data/sound/quarvel_init_.ogg";
// At 48 kHz mono one 32 KiB block holds about 0.34 s.
constexpr double kBlockSeconds = 16384.0 / 48000.0;

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

class MusicTest : public audio_test::AudioTest {
protected:
    // Writes the tracks that are given a length (the others stay missing) and loads.
    void load(double gameA, double gameB, double title)
    {
        if (gameA > 0) writeToneOgg(kGameA, gameA, 48000, 330.0);
        if (gameB > 0) writeToneOgg(kGameB, gameB, 48000, 550.0);
        if (title > 0) writeToneOgg(kTitle, title, 48000, 440.0);
        // Starts at 1 because the call that returns true ends the loop uncounted: three false
        // results and one true make 4.
        int calls = 1;
        while (!music.loadStep())
            ++calls;
        EXPECT_EQ(calls, 4);
    }

    // Pumps the music as the screens do, about every 10 ms, until done() or the time runs out.
    template <class Done>
    bool pumpUntil(Done done, double seconds)
    {
        // Playback advances in real time whatever step update() is given, so the limit is measured
        // on the clock and not by adding up steps. The condition is tested after each update, and
        // false means that the time ran out.
        const Clock::time_point start = Clock::now();
        while (secondsSince(start) < seconds) {
            music.update(0.01f);
            if (done())
                return true;
            sleepSeconds(0.01);
        }
        return false;
    }

    bool playing(int track) { return music.getStream(track)->isPlaying(); }
    ALuint source(int track) { return music.getStream(track)->getSource(); }

    // Constructed before SetUp() opens the device and destroyed after TearDown() has closed it, so
    // neither its constructor nor its destructor can count on a current context. The options
    // record in the base class already exists by then.
    Music music;
};

}  // namespace

TEST_F(MusicTest, LoadsInFourStepsAndThenStaysLoaded)
{
    load(1.0, 1.0, 1.0);
    // A further call after loading has finished must still return true and leave the streams open.
    EXPECT_TRUE(music.loadStep());
    EXPECT_TRUE(music.getStream(0)->isOpen());
    EXPECT_TRUE(music.getStream(1)->isOpen());
    EXPECT_EQ(music.getStream(2), nullptr);
}

TEST_F(MusicTest, GameTracksAlternateEachPlayedToItsEnd)
{
    // The first track spans several blocks, so it is refilled while it plays; the second
    // is shorter than the four blocks the stream starts with.
    const double lengthA = 5 * kBlockSeconds;
    // About 0.51 s against 1.71 s for the first track.
    const double lengthB = 1.5 * kBlockSeconds;
    load(lengthA, lengthB, 1.0);
    OggStream* const gameA = music.getStream(1);
    music.play(1);
    ASSERT_TRUE(playing(1));

    Clock::time_point start = Clock::now();
    ASSERT_TRUE(pumpUntil([&] { return music.getStream(1) != gameA; }, lengthA + 3.0));
    // The clock starts just after play(), so the measured time may fall slightly short of the
    // track length; 0.05 s allows for that.
    EXPECT_GE(secondsSince(start), lengthA - 0.05) << "the first track was cut short";
    OggStream* const gameB = music.getStream(1);
    EXPECT_TRUE(gameB->isPlaying()) << "a short track must still play";
    EXPECT_FALSE(gameA->isPlaying());

    start = Clock::now();
    ASSERT_TRUE(pumpUntil([&] { return music.getStream(1) == gameA; }, lengthB + 3.0));
    EXPECT_GE(secondsSince(start), lengthB - 0.05) << "the second track was cut short";
    EXPECT_TRUE(gameA->isPlaying());
    EXPECT_FALSE(gameB->isPlaying());

    // A new game starts again on the first track.
    ASSERT_TRUE(pumpUntil([&] { return music.getStream(1) == gameB; }, lengthA + 3.0));
    // The second track has to be current at this point, or going back to the first would prove
    // nothing.
    music.resetGain();
    EXPECT_EQ(music.getStream(1), gameA);
}

TEST_F(MusicTest, ShortTitleTrackPlaysToItsEndAndRestarts)
{
    const double length = 1.5 * kBlockSeconds;
    load(1.0, 1.0, length);
    music.play(0);
    ASSERT_TRUE(playing(0));
    // One and a half blocks fill one buffer wholly and one partly; the stream must not queue empty
    // buffers for the rest.
    EXPECT_EQ(sourceInt(source(0), AL_BUFFERS_QUEUED), 2);

    const Clock::time_point start = Clock::now();
    ASSERT_TRUE(pumpUntil([&] { return music.getStream(0)->isFinished(); }, length + 3.0));
    EXPECT_GE(secondsSince(start), length - 0.05);

    // The title screen restarts it after its pause.
    music.stop(0);
    // stop() also clears the finished state, before the track is played again.
    EXPECT_FALSE(music.getStream(0)->isFinished());
    music.play(0);
    EXPECT_TRUE(playing(0));
}

TEST_F(MusicTest, PauseAndResumeActOnTheCurrentGameTrack)
{
    // The first track is short so that the second soon becomes current, and the second is long
    // enough to be still sounding when it is paused.
    load(1.5 * kBlockSeconds, 5 * kBlockSeconds, 1.0);
    OggStream* const gameA = music.getStream(1);
    music.play(1);
    ASSERT_TRUE(pumpUntil([&] { return music.getStream(1) != gameA; }, 3.0));
    OggStream* const gameB = music.getStream(1);

    music.pause(1);
    EXPECT_EQ(sourceInt(gameB->getSource(), AL_SOURCE_STATE), AL_PAUSED);
    music.resume(1);
    EXPECT_TRUE(gameB->isPlaying());
    EXPECT_FALSE(gameA->isPlaying());
}

TEST_F(MusicTest, ResumeStartsAStreamThatHadNothingQueued)
{
    load(1.0, 1.0, 1.0);
    // There was no play() before this, so resume() has to fill the queue itself.
    music.resume(0);
    EXPECT_TRUE(playing(0));
}

TEST_F(MusicTest, DeathFadeLowersTheGameGainOverThreeSeconds)
{
    load(5 * kBlockSeconds, 1.0, 1.0);
    music.play(1);
    music.startFade();
    // 15 steps of 0.1 s make 1.5 s, half of the three-second fade, so the gain is 1 - 1.5 / 3 =
    // 0.5. The loop doesn't sleep, so hardly any of the track is played meanwhile.
    for (int i = 0; i < 15; ++i)
        music.update(0.1f);
    EXPECT_NEAR(sourceFloat(source(1), AL_GAIN), 0.5f, 0.02f);
    // Brings the total to 3.1 s; the step beyond 3 s covers rounding in the sum and shows that the
    // gain stops at 0.
    for (int i = 0; i < 16; ++i)
        music.update(0.1f);
    EXPECT_FLOAT_EQ(sourceFloat(source(1), AL_GAIN), 0.0f);
    EXPECT_TRUE(playing(1)) << "the faded music streams on, unheard";

    music.resetGain();
    EXPECT_FLOAT_EQ(sourceFloat(source(1), AL_GAIN), 1.0f);
}

TEST_F(MusicTest, StopUnlessFadingLeavesTheFadingMusicAlone)
{
    load(5 * kBlockSeconds, 1.0, 1.0);
    music.play(1);
    music.startFade();
    music.stopUnlessFading(1);
    EXPECT_TRUE(playing(1));
    // A plain stop() takes no notice of the fade and empties the queue.
    music.stop(1);
    EXPECT_FALSE(playing(1));
    EXPECT_EQ(sourceInt(source(1), AL_BUFFERS_QUEUED), 0);

    // Ends the fade as well as restoring the gain, so stopUnlessFading() now does stop the track.
    music.resetGain();
    music.play(1);
    music.stopUnlessFading(1);
    EXPECT_FALSE(playing(1));
    EXPECT_EQ(sourceInt(source(1), AL_BUFFERS_QUEUED), 0);
}

TEST_F(MusicTest, MissingOrDamagedFilesAreReportedAndStaySilent)
{
    std::filesystem::create_directories("data/sound");
    // Written before load(), which leaves a track of length 0 as it finds it: the title exists but
    // isn't Vorbis, while the second game track is missing. The messages come in loading order,
    // game track first.
    writeWholeFile(kTitle, std::string(4096, 'x'));
    testing::internal::CaptureStderr();
    load(1.5 * kBlockSeconds, 0, 0);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors,
              "OggStream::open : Could not Open oggfile : \n"
              "Could not open Ogg stream. Not Vorbis data.\n");

    OggStream* const gameA = music.getStream(1);
    music.play(1);
    music.play(0);
    EXPECT_FALSE(playing(0));
    EXPECT_FALSE(music.getStream(0)->isFinished());

    // After the first track the missing second one becomes current: it neither sounds nor
    // ends, so the music does not flip back and forth every frame.
    ASSERT_TRUE(pumpUntil([&] { return music.getStream(1) != gameA; }, 3.0));
    OggStream* const gameB = music.getStream(1);
    EXPECT_FALSE(pumpUntil([&] { return music.getStream(1) != gameB; }, 0.3));
    EXPECT_FALSE(gameB->isPlaying());
    EXPECT_FALSE(gameB->isFinished());
    // None of these calls may raise an OpenAL error on a stream that never opened; alGetError() at
    // the end checks that.
    music.pause(1);
    music.resume(1);
    music.stop(1);
    music.startFade();
    music.update(0.1f);
    EXPECT_FALSE(gameB->isPlaying());
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST_F(MusicTest, MusicOptionOffLeavesEverythingButStopAlone)
{
    load(5 * kBlockSeconds, 1.0, 1.0);
    // The player consults the option at the time of each call, so changing the record takes effect
    // at once.
    folders.options().music = 0;
    music.play(0);
    music.play(1);
    EXPECT_FALSE(playing(0));
    EXPECT_FALSE(playing(1));

    folders.options().music = 1;
    music.play(1);
    // Leaves the title paused and the game track playing, so that a pause, resume or stopAll()
    // that wrongly got through with the option off would show.
    music.play(0);
    music.pause(0);
    folders.options().music = 0;
    music.pause(1);
    EXPECT_TRUE(playing(1));
    music.resume(0);
    EXPECT_EQ(sourceInt(source(0), AL_SOURCE_STATE), AL_PAUSED);
    music.stopAll();
    EXPECT_TRUE(playing(1));
    // Longer than one block, about 0.44 s, so at least one buffer has been played out and would be
    // taken back if update() were refilling.
    sleepSeconds(kBlockSeconds + 0.1);
    music.update(0.1f);
    EXPECT_GT(sourceInt(source(1), AL_BUFFERS_PROCESSED), 0) << "nothing is refilled";

    // stop() works with the option off, so music already started can still be silenced.
    music.stop(1);
    music.stop(0);
    EXPECT_FALSE(playing(1));
    EXPECT_EQ(sourceInt(source(1), AL_BUFFERS_QUEUED), 0);
    EXPECT_EQ(sourceInt(source(0), AL_BUFFERS_QUEUED), 0);
}

TEST(MusicWithoutDevice, StaysSilentAfterReportingItsStreams)
{
    // This is a plain TEST, so nothing calls alutInit(); the folders and options that AudioTest
    // would supply are made here.
    audio_test::GameFolders folders;
    writeToneOgg(kGameA, 1.0);
    writeToneOgg(kGameB, 1.0);
    writeToneOgg(kTitle, 1.0);
    testing::internal::CaptureStderr();
    Music music;
    while (!music.loadStep()) {
    }
    music.play(0);
    music.play(1);
    for (int i = 0; i < 10; ++i)
        music.update(0.1f);
    music.stopAll();
    const std::string errors = testing::internal::GetCapturedStderr();
    // Each stream reports its buffers and its source once, and is then left unopened.
    size_t reports = 0;
    for (size_t at = errors.find("OggStream::errorCheck : OpenAL error\n"); at != std::string::npos;
         at = errors.find("OggStream::errorCheck : OpenAL error\n", at + 1))
        ++reports;
    // Three streams with two reports each; the play(), update() and stopAll() calls add none.
    EXPECT_EQ(reports, 6u) << errors;
    EXPECT_FALSE(music.getStream(0)->isOpen());
    EXPECT_FALSE(music.getStream(1)->isFinished());
}
