/*
 * Checks how playbacks share a limited pool of sources, and what ends them: a more important
 * sound, a lower maximum, the freeing of their sound, a closed context or sound being turned off.
 * Most tests start loops, which do not end by themselves, and then look at Playing and
 * UsedSources. TStopCounter tells how often a playback was stopped. Nothing here listens to the
 * output.
 */
#include "audio/SoundFixture.h"
#include "base/Parameters.h"

#include <thread>

namespace tarn {
namespace {

using testing::ElementsAre;
using Playback = TSoundFixture;

TEST_F(Playback, FullPoolGivesUpTheFirstOfTheLeastImportant)
{
    TTarnSound& sound = MakeTone();
    TStopCounter stops;
    TTarnPlayingSound& first = MakePlayback(sound);
    stops.Watch(first);
    Engine.Play(first);
    // Sources are allocated as needed: the first playback brings 4, and the maximum is 16.
    EXPECT_EQ(Engine.AllocatedSources().size(), 4u);
    for (int i = 1; i < 16; ++i)
        PlayLoop(sound);

    // At 0.8 the newcomer finds no source to take, and nobody is stopped for it. At the default
    // priority of PlayLoop it takes the source of the first playback.
    EXPECT_FALSE(PlayLoop(sound, 0.8f).Playing());
    EXPECT_EQ(stops.Count, 0);

    EXPECT_TRUE(PlayLoop(sound).Playing());
    EXPECT_FALSE(first.Playing());
    EXPECT_EQ(stops.Count, 1);
    EXPECT_EQ(UsedSources(), 16u);
}

TEST_F(Playback, ValueRefusedForOneSoundDoesNotFailAnother)
{
    TTarnSound& sound = MakeTone();
    TTarnPlayingSound& first = PlayLoop(sound);

    // The later ones need new sources.
    for (int i = 1; i <= 5; ++i) {
        // OpenAL refuses a negative gain and keeps the error until it is asked for, so it could be
        // blamed on the next sound. Five turns and the first playback use 6 sources, more than the
        // 4 allocated at first.
        first.SetVolume(-i);
        EXPECT_TRUE(PlayLoop(sound).Playing());
        EXPECT_THAT(Warnings.Take(), ElementsAre(testing::HasSubstr("OpenAL error")));
    }
}

TEST_F(Playback, LowerMaximumKeepsTheMostImportant)
{
    TTarnSound& sound = MakeTone();
    std::vector<TTarnPlayingSound*> playbacks;
    // The two to be kept, 0.9 and 1.0, stand neither first nor last, so order alone cannot give
    // the right answer.
    for (const float priority : {0.1f, 0.9f, 0.2f, 0.3f, 1.0f, 0.4f})
        playbacks.push_back(&PlayLoop(sound, priority));

    Engine.SetMaxAllocatedSources(2);
    for (const TTarnPlayingSound* playback : playbacks)
        EXPECT_EQ(playback->Playing(), playback->Priority() > 0.5f);
}

TEST_F(Playback, OnStopMayPlayAgainWithoutSharingItsSource)
{
    TTarnSound& sound = MakeTone(0.01);
    for (int i = 0; i < 3; ++i)
        PlayLoop(sound);

    // Static, so that the handler can use it without a capture. It is set apart from its
    // definition, as a static is initialized only once if the test is repeated.
    static int replays;
    replays = 1;
    TTarnPlayingSound& ended = MakePlayback(sound, false);
    ended.SetOnStop([](TTarnComponent& sender) {
        if (replays-- > 0)
            SoundEngine().Play(static_cast<TTarnPlayingSound&>(sender));
    });
    Engine.Play(ended);
    // Waits for the source itself to finish, without an Update, so that the engine has not yet
    // dealt with the end when the next sound is played.
    while (ended.InternalSource()->PlayingOrPaused())
        std::this_thread::yield();

    // Three loops and `ended` hold the 4 sources allocated at first. Reusing the finished one runs
    // OnStop, which plays `ended` again in the middle of the search, and the two must not get the
    // same source.
    const TTarnPlayingSound& next = PlayLoop(sound);
    ASSERT_TRUE(ended.Playing() && next.Playing());
    EXPECT_NE(ended.InternalSource(), next.InternalSource());

    // Allows one more replay, so that the handler calls Play while the context is closing; the
    // context must stay closed.
    replays = 1;
    Engine.ContextClose();
    EXPECT_FALSE(ended.Playing() || Engine.IsContextOpen());
}

TEST_F(Playback, FollowsItsSoundAndEndsWithIt)
{
    TTarnSound& sound = MakeTone();
    TStopCounter stops;
    // An observer, as the playback frees itself when it stops and a plain reference would dangle.
    const TObserver playback(&MakePlayback(sound));
    playback->SetFreeOnStop(true);
    playback->SetVolume(0.5f);
    stops.Watch(*playback);
    Engine.Play(*playback);
    Engine.Play(&sound);

    sound.SetVolume(0.5f);
    EXPECT_EQ(playback->InternalSource()->Volume(), 0.25f);
    EXPECT_ERROR(playback->SetSound(nullptr), EError, "Cannot change TTarnPlayingSound.Sound during playback");
    EXPECT_ERROR(Engine.Play(*playback), EError, "before previous one finished");
    EXPECT_EQ(UsedSources(), 2u);

    sound.Free();
    EXPECT_EQ(stops.Count, 1);
    EXPECT_EQ(playback.Get(), nullptr);
    EXPECT_EQ(UsedSources(), 0u);
}

TEST_F(Playback, PriorityIsClamped)
{
    // The warning tells 1.50, the value before it was clamped, which is not the 3 of the playback
    // alone.
    EXPECT_EQ(PlayLoop(MakeTone(), 3).InternalSource()->Priority(), 1);
    EXPECT_THAT(Warnings.Take(), ElementsAre("Sound priority must be within 0..1 range, but is 1.50"));
}

TEST_F(Playback, SoundsOfOneUrlShareABufferUntilTheLastGoes)
{
    TTarnSound& first = MakeSound(Folder.Write("a.wav", ToneWav(1)));
    // The file now lasts 2 s, but the second sound still gets the 1 s buffer that the first holds
    // for this URL. Only when both have let go of it is the file read again.
    TTarnSound& second = MakeSound(Folder.Write("a.wav", ToneWav(2)), true);
    first.SetUrl("");
    EXPECT_EQ(first.Duration(), -1);
    EXPECT_EQ(second.Duration(), 1);

    second.Free();
    EXPECT_EQ(MakeSound(Folder.Path("a.wav")).Duration(), 2);

    first.LoadFromStream(ToneWav(0.5), "audio/wav");
    EXPECT_EQ(first.Duration(), 0.5);
}

TEST_F(Playback, ResumeReopensOnlyWhatWasOpen)
{
    // Playing null opens no context, so the resume has none to reopen.
    Engine.Play(nullptr);
    ApplicationProperties().OnPause.ExecuteAll();
    ApplicationProperties().OnResume.ExecuteAll();
    EXPECT_FALSE(Engine.IsContextOpen());

    TTarnSound& sound = MakeTone();
    ApplicationProperties().OnPause.ExecuteAll();
    EXPECT_FALSE(PlayLoop(sound).Playing());
    ApplicationProperties().OnResume.ExecuteAll();
    EXPECT_EQ(sound.Duration(), 1);
}

TEST_F(Playback, NoSoundOptionEndsEveryPlaybackAtOnce)
{
    // The engine takes out the options it knows, along with the value "left", and leaves the
    // others in their order.
    Parameters = {"program", "--no-sound", "--other", "--audio-device", "left", "model.x3d"};
    Engine.ParseParameters();
    EXPECT_THAT(Parameters, ElementsAre("program", "--other", "model.x3d"));
    EXPECT_EQ(Engine.Device(), "left");

    TStopCounter stops;
    TTarnPlayingSound& playback = MakePlayback(MakeTone());
    stops.Watch(playback);
    Engine.Play(playback);
    // OnStop is called even though nothing was played, so code that waits for the end is not left
    // hanging.
    EXPECT_EQ(stops.Count, 1);
    EXPECT_EQ(Engine.InformationSummary(), "Disabled");

    EXPECT_THAT(Engine.ParseParametersHelp(),
                testing::HasSubstr("):\n" + std::string(26, ' ') + "Default Device (internal name: \"\")\n"));
}

} // namespace
} // namespace tarn
