/*
 * Plays short tones through the engine and judges them by what OpenAL has written to its output
 * file. A test makes a playback, starts it, lets RunWhilePlaying drive the engine until it stops,
 * and only then asks SecondsHeard how long a frequency sounded. That order matters, as
 * SecondsHeard closes the context. The last test needs no sound: it parses version texts.
 */
#include "audio/SoundFixture.h"
#include "audio/openal/OpenALBackend.h"

namespace tarn {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using SoundOutput = TSoundFixture;

TEST_F(SoundOutput, ToneIsHeardOnceAtItsPitch)
{
    TTarnPlayingSound& playback = MakePlayback(MakeTone(0.6), false);
    // Twice the pitch halves the time: 0.6 s at 440 Hz becomes 0.3 s at 880 Hz. Both frequencies
    // are measured, so a tone that was merely cut short would not pass.
    playback.SetPitch(2);
    Engine.Play(playback);
    EXPECT_EQ(Engine.InformationSummary(), "Initialized: OpenAL 1.1");

    RunWhilePlaying(playback);
    EXPECT_FALSE(playback.Playing());
    EXPECT_NEAR(SecondsHeard(880), 0.3, 0.05);
    EXPECT_LT(SecondsHeard(440), 0.05);
}

TEST_F(SoundOutput, SpatialSoundFadesWithTheDistanceToTheListener)
{
    Engine.SetDistanceModel(TSoundDistanceModel::dmLinear);
    // The sound stands at (100, 0, -1). From x = 0 it is about 100 away, far beyond the maximum of
    // 10, where the linear model gives silence; from x = 100 it is 1 away and heard for its whole
    // 0.2 s.
    for (const float listenerX : {0.0f, 100.0f}) {
        Engine.InternalUpdateListener({listenerX, 0, 0}, {0, 0, -1}, {0, 1, 0});
        TTarnPlayingSound& playback = MakePlayback(MakeTone(0.2), false);
        playback.Sound()->SetMaxDistance(10);
        Engine.InternalPlay(playback, true, {100, 0, -1});
        RunWhilePlaying(playback);
        EXPECT_NEAR(SecondsHeard(440), listenerX == 0 ? 0 : 0.2, 0.05);
    }
}

TEST_F(SoundOutput, StreamPlaysToItsEndAndIsReleased)
{
    TTarnPlayingSound& playback = MakePlayback(MakeSound(WriteOgg("a.ogg", 1.2, 1000), true), false);
    EXPECT_NEAR(playback.Sound()->Duration(), 1.2, 0.01);
    Engine.Play(playback);

    RunWhilePlaying(playback);
    EXPECT_FALSE(playback.Playing());
    // SecondsHeard counts in steps of 0.02 s, so this allows an error of three steps.
    EXPECT_NEAR(SecondsHeard(1000), 1.2, 0.06);
}

TEST_F(SoundOutput, StreamLoopsUntilToldNotTo)
{
    TTarnPlayingSound& playback = PlayLoop(MakeSound(WriteOgg("a.ogg", 0.3, 1000), true));
    RunWhilePlaying(playback, 1.2);
    ASSERT_TRUE(playback.Playing());
    // About four rounds of the 0.3 s file have been played by now, yet the offset stays within
    // one.
    EXPECT_LE(playback.Offset(), playback.Sound()->Duration());

    playback.SetLoop(false);
    RunWhilePlaying(playback);
    EXPECT_FALSE(playback.Playing());
    EXPECT_GT(SecondsHeard(1000), 1.1);
}

TEST_F(SoundOutput, ShortStreamDoesNotInheritTheLoopingOfItsSource)
{
    // Leaves behind a source that has looped. Its 2000 Hz is not counted at 440 Hz below, where a
    // repeated stream would be heard for more than its 0.2 s.
    PlayLoop(MakeSound(Folder.Write("before.wav", ToneWav(1, 2000)))).Stop();

    TTarnPlayingSound& playback = MakePlayback(MakeSound(Folder.Write("a.wav", ToneWav(0.2)), true), false);
    Engine.Play(playback);
    RunWhilePlaying(playback);
    EXPECT_NEAR(SecondsHeard(440), 0.2, 0.06);
}

TEST_F(SoundOutput, OnlyWholeSoundsStartAtAnOffset)
{
    for (const bool stream : {false, true, true}) {
        TTarnPlayingSound& playback = MakePlayback(MakeSound(Folder.Write("a.wav", ToneWav(9)), stream));
        playback.SetInitialOffset(5);
        Engine.Play(playback);
        EXPECT_EQ(playback.Offset() >= 5, !stream);
        playback.Sound()->Free();
    }
    // Two streams were played, but exactly one warning is expected.
    EXPECT_THAT(Warnings.Take(), ElementsAre(HasSubstr("will be played from the beginning")));
}

TEST_F(SoundOutput, UnplayableFilesWarnAndEndAtOnce)
{
    // Six bytes are one whole frame of three 16-bit channels, so the size of the data is no reason
    // to refuse the file.
    const std::string surround =
        Folder.Write("a.wav", WavFile(WavChunk("fmt ", WavFormat(3)) + WavChunk("data", "123456")));

    for (const std::string& url : {surround, Folder.Path("missing.wav")})
        for (const bool stream : {false, true}) {
            // Looping, so that a playback that did not end at once would still be playing after
            // the wait.
            TTarnPlayingSound& playback = PlayLoop(MakeSound(url, stream));
            RunWhilePlaying(playback);
            EXPECT_FALSE(playback.Playing());
            EXPECT_THAT(Warnings.Take(), ElementsAre(HasSubstr(stream ? "Cannot load streamed sound file \""
                                                                      : "Cannot load sound file \"")));
            playback.Sound()->Free();
        }
}

TEST_F(SoundOutput, StreamedFileThatCannotBeReadHasNoDuration)
{
    const TTarnSound& sound = MakeSound(Folder.Path("missing.ogg"), true);
    EXPECT_EQ(sound.Duration(), -1);
    EXPECT_EQ(sound.Channels(), 0u);
    // Both questions together give a single warning.
    EXPECT_THAT(Warnings.Take(),
                ElementsAre(HasSubstr("Cannot load sound file \"" + Folder.Path("missing.ogg") + "\": ")));
}

TEST_F(SoundOutput, UnknownDeviceMeansSilenceUntilAnotherIsChosen)
{
    Engine.SetDevice("nowhere");
    TTarnSound& sound = MakeTone();
    EXPECT_EQ(Engine.InformationSummary(), "Failed: OpenAL audio device \"nowhere\" is not available");
    EXPECT_EQ(Engine.DeviceCaption(), "Unnamed Sound Device");
    // The file still tells its length, for whatever waits on it.
    EXPECT_EQ(sound.Duration(), 1);
    EXPECT_EQ(sound.Channels(), 1u);
    EXPECT_FALSE(PlayLoop(sound).Playing());

    // The sound made under the failed device is used again as it is, with no new load asked for.
    // The list must hold at least two devices for at(1).
    Engine.SetDevice("");
    Engine.SetDevice(Engine.Devices().at(1).Name);
    EXPECT_EQ(sound.Duration(), 1);
    EXPECT_TRUE(PlayLoop(sound).Playing());
}

TEST(OpenALVersion, IsTheStartOfTheText)
{
    EXPECT_EQ(ParseALVersion("1.1 ALSOFT 1.23.1"), (TALVersion{1, 1}));
    EXPECT_EQ(ParseALVersion("1.0"), (TALVersion{1, 0}));
    // Without a dot, or with a minor part that is no number, the result is the default value, not
    // half a version.
    EXPECT_EQ(ParseALVersion("11"), TALVersion{});
    EXPECT_EQ(ParseALVersion("1.x"), TALVersion{});
}

} // namespace
} // namespace tarn
