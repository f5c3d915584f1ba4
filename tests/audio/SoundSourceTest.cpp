/*
 * Checks when a sound behavior takes a source from the engine, where it places it, how fast it
 * says it moves and when it gives it back. The fixture hangs a speaker below a group, so that
 * moving the group must carry the sound along. The behavior starts detached, and each test
 * attaches it at the point it needs.
 */
#include "audio/behaviors/SoundSource.h"

#include "audio/SoundFixture.h"
#include "base/component/Design.h"
#include "transform/TestWorld.h"

namespace tarn {
namespace {

class SoundSource : public TSoundFixture {
protected:
    TTestRoot World;
    TTarnTransform& Group = World.Put(World, {10, 0, 0});
    TTarnTransform& Speaker = World.Put(Group, {0, 1, 0});
    TTarnSoundSource& Behavior = Owner.Create<TTarnSoundSource>();
    TTarnSound& Tone = MakeTone(9);

    const TInternalSoundSource& Source(size_t index) const { return *Engine.AllocatedSources().at(index); }
};

TEST_F(SoundSource, MainSoundLoopsWhileAttachedAndSwitchedOn)
{
    Behavior.SetSound(&Tone);
    EXPECT_EQ(UsedSources(), 0u);
    EXPECT_ERROR(Behavior.Play(&Tone), EError, "not attached to any TTarnTransform");

    Speaker.AddBehavior(Behavior);
    Behavior.Play(&Tone);
    Behavior.SetVolume(0.5f);
    // The main sound took the first source when the behavior was attached, and the separate
    // playback took the second. SetVolume reaches the main one alone.
    EXPECT_TRUE(Source(0).Loop());
    EXPECT_EQ(Source(0).Volume(), 0.5f);
    EXPECT_EQ(Source(1).Volume(), 1);

    Behavior.SetSoundPlaying(false);
    // The separate playback keeps its source while the main sound is switched off.
    EXPECT_EQ(UsedSources(), 1u);
    Behavior.SetSoundPlaying(true);
    Tone.SetUrl(Folder.Write("next.wav", ToneWav(2)));
    EXPECT_EQ(UsedSources(), 1u);

    Speaker.RemoveBehavior(Behavior);
    EXPECT_EQ(UsedSources(), 0u);

    Speaker.AddBehavior(Behavior);
    Tone.Free();
    EXPECT_EQ(Behavior.Sound(), nullptr);
    EXPECT_THAT(Behavior.Components(), testing::IsEmpty());
}

TEST_F(SoundSource, SoundMovesWithItsParentAtALimitedSpeed)
{
    Speaker.AddBehavior(Behavior);
    Behavior.SetSound(&Tone);
    // The position is in world space: the group's (10, 0, 0) plus the speaker's (0, 1, 0).
    EXPECT_EQ(Source(0).Position(), TVector3(10, 1, 0));
    Behavior.Update(0.01f);

    // Ten units in 0.01 seconds would be 1000 units a second, but the reported velocity stops at
    // 20.
    Group.Translate({0, 0, 10});
    Behavior.Update(0.01f);
    EXPECT_NEAR(Source(0).Velocity().Z, 20, 1e-3);

    Group.Translate({0, 0, -1});
    // A step of no time still moves the source, to 10 - 1 = 9, but gives no new velocity, so the
    // last one stays.
    Behavior.Update(0);
    EXPECT_EQ(Source(0).Position(), TVector3(10, 1, 9));
    EXPECT_NEAR(Source(0).Velocity().Z, 20, 1e-3);
}

TEST_F(SoundSource, OnlyWhatDoesNotFollowOutlivesTheBehavior)
{
    Speaker.AddBehavior(Behavior);
    TTarnPlayingSoundSource following;
    TTarnPlayingSoundSource staying;
    staying.Follow = false;
    for (TTarnPlayingSoundSource* playback : {&following, &staying}) {
        playback->SetSound(&Tone);
        Behavior.Play(*playback);
    }

    Behavior.Free();
    EXPECT_FALSE(following.Playing());
    EXPECT_TRUE(staying.Playing());
}

TEST_F(SoundSource, PlaysASoundOfADesignInATreeWithoutWorld)
{
    auto& sound = static_cast<TTarnSound&>(StringToComponent(
        FormatDot(R"({{"$$ClassName": "TTarnSound", "Url": "{}", "Volume": 0.5}})", Folder.Write("a.wav", ToneWav(2))),
        Owner));
    EXPECT_EQ(sound.Duration(), 2);

    // The speaker keeps its parent but no longer belongs to a world, and the sound must still get
    // a source.
    World.Remove(Group);
    Speaker.AddBehavior(Behavior);
    Behavior.SetSound(&sound);
    ASSERT_EQ(UsedSources(), 1u);
    EXPECT_EQ(Source(0).Volume(), 0.5f);
}

} // namespace
} // namespace tarn
