/*
 * Checks what Sound leaves behind in OpenAL by asking the library itself for source and buffer
 * state. The tests write short square waves under the relative path data/sound, load them by path
 * or by kind, and read state, pitch, gain and size back. The last test runs without the audio
 * fixture and expects no source or buffer at all. Failed loads are judged by the lines printed to
 * stderr.
 */
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "audio/audio_fixture.h"
#include "audio/sound.h"

using audio_test::AudioTest;
using audio_test::sourceFloat;
using audio_test::sourceInt;
using audio_test::writeSquareWav;

// Two owners of one source and buffer would delete them twice.
static_assert(!std::is_copy_constructible_v<Sound> && !std::is_copy_assignable_v<Sound>);

namespace {

// AL_SIZE counts bytes, so 1000 frames of two bytes each give 2000. The zero stays if the query
// fails, because OpenAL leaves the output alone on an error.
ALint bufferSize(ALuint buffer)
{
    ALint size = 0;
    alGetBufferi(buffer, AL_SIZE, &size);
    return size;
}

}  // namespace

using SoundTest = AudioTest;

TEST_F(SoundTest, PlaysOnlyWhileTheEffectsOptionIsOn)
{
    writeSquareWav("data/sound/laser.wav", 11025);
    Sound sound;
    sound.load("data/sound/laser.wav");
    // The first expectation below would also hold for a source that was never made, so its name is
    // checked before anything is played.
    ASSERT_NE(sound.getSource(), 0u);

    folders.options().fx = 0;
    sound.play();
    EXPECT_NE(sourceInt(sound.getSource(), AL_SOURCE_STATE), AL_PLAYING);

    // The file is loaded only once, so the option has to be read at each play and not at load.
    folders.options().fx = 1;
    sound.play();
    EXPECT_EQ(sourceInt(sound.getSource(), AL_SOURCE_STATE), AL_PLAYING);
}

TEST_F(SoundTest, PlayingAgainRestartsTheOneSource)
{
    writeSquareWav("data/sound/dash.wav", 22050);
    Sound sound;
    sound.load("data/sound/dash.wav");
    sound.play();
    audio_test::sleepSeconds(0.3);
    const ALint later = sourceInt(sound.getSource(), AL_SAMPLE_OFFSET);
    sound.play();
    // The source must be well into its 22050 frames before the restart, otherwise a smaller offset
    // afterwards would prove little.
    EXPECT_GT(later, 2000);
    EXPECT_LT(sourceInt(sound.getSource(), AL_SAMPLE_OFFSET), later);
    EXPECT_EQ(sourceInt(sound.getSource(), AL_SOURCE_STATE), AL_PLAYING);
}

TEST_F(SoundTest, KindsLoadTheirFileWithTheirPitchAndGain)
{
    // Each file has a length of its own, so the buffer's size tells which was loaded.
    const struct {
        const char* file;
        int frames;
    } files[] = {{"shoot_03", 1000}, {"explosion_10", 1100}, {"explosion_03", 1200},
                 {"ouaw", 1300},     {"powerup_cool", 1400}};
    for (const auto& file : files)
        writeSquareWav(std::string("data/sound/") + file.file + ".wav", file.frames);

    // Kind 0 alone is pitched up to 1.5 and has half the gain of the others. Kinds without a file
    // of their own, here 7 and -1, fall back to kind 0's file but take the common pitch and gain.
    const struct {
        int kind;
        int frames;
        float pitch;
        float gain;
    } cases[] = {{0, 1000, 1.5f, 0.2f}, {1, 1100, 1.0f, 0.4f}, {2, 1200, 1.0f, 0.4f},
                 {3, 1300, 1.0f, 0.4f}, {4, 1400, 1.0f, 0.4f}, {7, 1000, 1.0f, 0.4f},
                 {-1, 1000, 1.0f, 0.4f}};
    for (const auto& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        Sound sound;
        sound.loadKind(c.kind);
        EXPECT_EQ(bufferSize(sound.getBuffer()), 2 * c.frames);
        EXPECT_EQ(static_cast<ALuint>(sourceInt(sound.getSource(), AL_BUFFER)), sound.getBuffer());
        EXPECT_FLOAT_EQ(sourceFloat(sound.getSource(), AL_PITCH), c.pitch);
        EXPECT_FLOAT_EQ(sourceFloat(sound.getSource(), AL_GAIN), c.gain);
    }
}

TEST_F(SoundTest, LoadKeepsTheSourceDefaults)
{
    writeSquareWav("data/sound/lock.wav", 500);
    Sound sound;
    sound.load("data/sound/lock.wav");
    // Loading by path touches neither value, so both stay at OpenAL's initial 1; the values in the
    // table above come with loadKind.
    EXPECT_FLOAT_EQ(sourceFloat(sound.getSource(), AL_PITCH), 1.0f);
    EXPECT_FLOAT_EQ(sourceFloat(sound.getSource(), AL_GAIN), 1.0f);
}

TEST_F(SoundTest, DestructionFreesTheSourceAndTheBufferItHolds)
{
    writeSquareWav("data/sound/missile.wav", 5000);
    ALuint buffer = 0;
    ALuint source = 0;
    {
        Sound sound;
        sound.load("data/sound/missile.wav");
        sound.play();
        buffer = sound.getBuffer();
        source = sound.getSource();
        ASSERT_TRUE(alIsBuffer(buffer));
    }
    EXPECT_FALSE(alIsSource(source));
    EXPECT_FALSE(alIsBuffer(buffer));
    // OpenAL refuses to delete a buffer that is still attached to a source, so an error here would
    // betray the wrong order of deletion.
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST_F(SoundTest, MissingOrDamagedFileIsReportedAndStaysSilent)
{
    std::filesystem::create_directories("data/sound");
    writeWholeFile("data/sound/broken.wav", "RIFF not really a wave file");
    for (const char* file : {"data/sound/missing.wav", "data/sound/broken.wav"}) {
        SCOPED_TRACE(file);
        testing::internal::CaptureStderr();
        {
            Sound sound;
            sound.load(file);
            sound.play();
            EXPECT_EQ(bufferSize(sound.getBuffer()), 0);
            EXPECT_NE(sourceInt(sound.getSource(), AL_SOURCE_STATE), AL_PLAYING);
        }
        const std::string errors = testing::internal::GetCapturedStderr();
        // rfind from position 0 can only match at the very start, so nothing may be printed before
        // this line.
        EXPECT_EQ(errors.rfind(std::string("loadBuffer : could not load ") + file + " : ", 0), 0u)
            << errors;
        // A single newline means that playing the silent sound adds no message of its own.
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_EQ(alGetError(), AL_NO_ERROR);
    }
}

TEST(SoundWithoutDevice, ReportsEachFailureOnceAndPlaysNothing)
{
    audio_test::GameFolders folders;
    writeSquareWav("data/sound/laser.wav", 500);
    testing::internal::CaptureStderr();
    {
        Sound sound;
        sound.loadKind(0);
        sound.play();
        // Both names stay 0 here, and play and the destructor have to cope with that.
        EXPECT_EQ(sound.getSource(), 0u);
        EXPECT_EQ(sound.getBuffer(), 0u);
    }
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("loadBuffer : error alGenBuffers\n"), std::string::npos) << errors;
    EXPECT_NE(errors.find("loadBuffer : could not load data/sound/shoot_03.wav : "),
              std::string::npos)
        << errors;
    EXPECT_NE(errors.find("bindBufferToSource : error alGenSources\n"), std::string::npos)
        << errors;
}
