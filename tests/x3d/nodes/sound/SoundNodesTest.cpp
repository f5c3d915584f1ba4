/*
 * Plays audio clips through a real sound engine running on a null output, so that loading, timing
 * and placement can be checked without sound hardware. A test reads a small model whose URLs point
 * into a temporary folder, attaches it to a scene, which loads the file, and then moves the clip's
 * time by hand with SetTime. The sounds appear as children of the fixture's SceneTransform. The
 * engine is shared by all tests, so each one closes its context at the end.
 */
#include "audio/RepoSoundEngine.h"
#include "audio/behaviors/PlayingSoundSource.h"
#include "base/Guards.h"
#include "support/MathMatchers.h"
#include "support/TemporaryFolder.h"
#include "support/Warnings.h"
#include "transform/Transform.h"
#include "x3d/nodes/sound/AudioClipNode.h"
#include "x3d/nodes/sound/SoundNode.h"
#include "x3d/support/EventLog.h"
#include "x3d/support/PlacingScene.h"

namespace tarn {
namespace {

using namespace std::string_literals;

/// Two seconds of 8-bit samples, 8000 in each.
std::string LongWav()
{
    // The s suffix keeps the whole literal: as a plain C string it would end at its first zero
    // byte. The 16000 bytes after the header, at 8000 a second, make the two seconds.
    return "RIFF\xA4\x3E\0\0WAVEfmt \x10\0\0\0\1\0\1\0\x40\x1F\0\0\x40\x1F\0\0\1\0\x08\0data\x80\x3E\0\0"s +
           std::string(16000, '\x80');
}

struct SoundNodesTest : testing::Test {
    SoundNodesTest()
    {
        // OpenAL Soft takes its driver list from the environment when it starts up, so this must
        // be set before a context is opened.
        setenv("ALSOFT_DRIVERS", "null", true);
        Folder.Write("long.wav", LongWav());
        Scene.SceneTransform = &SceneTransform;
    }

    // Runs before the members are destroyed, so the context closes while the scene and its sounds
    // still exist.
    ~SoundNodesTest() override { SoundEngine().ContextClose(); }

    TNodePtr<TX3DRootNode> Read(const std::string& statements)
    {
        // The base URL lies in the folder, so a relative name such as "long.wav" finds the file
        // written there.
        return ModelFromText(ClassicFile(statements), "file://" + Folder.Path());
    }

    TAudioClipNode& Clip() { return Scene.Find<TAudioClipNode>("Clip"); }
    TSoundNode& Sound() { return Scene.Find<TSoundNode>("Place"); }
    bool Playing() { return Clip().PlayingSound()->Playing(); }

    TTemporaryFolder Folder;
    TCapturedWarnings Warnings;
    // Declared before Scene, which holds a pointer to it and is therefore destroyed first.
    TTarnTransform SceneTransform;
    TPlacingScene Scene;
};

TEST_F(SoundNodesTest, TheFirstReadableFileIsLoadedOnlyInAScene)
{
    const auto root = Read(R"(Sound { source DEF Clip AudioClip { url ["missing.wav", "long.wav"] pitch 2 } })");
    // Reading the model alone must not start the sound engine.
    EXPECT_FALSE(SoundEngine().IsContextOpen());

    // The log has to listen before Attach, because loading sends the event at once.
    TEventLog events(&FindNode<TAudioClipNode>(*root));
    Scene.Attach(root);
    // Duration is that of the file, 2 seconds, whatever the pitch. The cycle is duration divided
    // by pitch: 2 / 2 = 1.
    EXPECT_EQ(events.Take(), "duration_changed 2");
    EXPECT_EQ(Clip().CycleInterval(), 1);
    EXPECT_THAT(Warnings.Take(), testing::ElementsAre(testing::HasSubstr("missing.wav")));
}

TEST_F(SoundNodesTest, WithoutAFileThatLoadsNoDurationIsSent)
{
    Folder.Write("noise.wav", "RIFF, but no sound");
    const auto root = Read(R"(Sound { source DEF Clip AudioClip { url ["missing.wav", "noise.wav"] } })");
    TEventLog events(&FindNode<TAudioClipNode>(*root));
    Scene.Attach(root);
    EXPECT_EQ(events.Take(), "");
    EXPECT_EQ(Clip().CycleInterval(), 0);
    EXPECT_THAT(Warnings.Take(),
                testing::ElementsAre(testing::HasSubstr("missing.wav"), testing::HasSubstr("noise.wav")));
}

TEST_F(SoundNodesTest, PlaysAtItsPlaceWhileAllIsEnabled)
{
    Scene.Attach(Read(R"(Transform { scale 2 2 2  children DEF Place Sound { location 1 0 0  intensity 0.5
        source DEF Clip AudioClip { url "long.wav"  loop TRUE  gain 0.5 } } })"));
    Clip().SetTime(1, 0, false);
    ASSERT_TRUE(Playing());

    const TTarnSound& sound = *Clip().PlayingSound()->Sound();
    // Volume is intensity times gain, 0.5 * 0.5. The distance is the default of 10, doubled by the
    // transform's scale, which also turns Y 3 into 6 below.
    EXPECT_EQ(sound.Volume(), 0.25);
    EXPECT_EQ(sound.MaxDistance(), 20);
    Sound().SetLocation({0, 3, 0});
    ASSERT_EQ(SceneTransform.Count(), 1u);
    EXPECT_THAT(SceneTransform.Item(0).Translation(), IsNear(Vector3(0, 6, 0)));

    // A negative gain is limited to silence: the sound goes on playing at volume 0.
    Clip().SetGain(-1);
    Sound().SetEnabled(false);
    EXPECT_FALSE(Playing());
    Sound().SetEnabled(true);
    EXPECT_TRUE(Playing());
    EXPECT_EQ(sound.Volume(), 0);

    // Losing the context must not end the clip; it plays again once a new context is open.
    SoundEngine().ContextClose();
    SoundEngine().ContextOpen();
    EXPECT_TRUE(Playing());

    Scene.Root = nullptr;
    EXPECT_EQ(SceneTransform.Count(), 0u);
    EXPECT_THAT(Warnings.Take(), testing::IsEmpty());
}

TEST_F(SoundNodesTest, WithoutAnOutputAClipRunsItsTimeInSilence)
{
    SoundEngine().SetDevice("nowhere");
    // Puts the device back even when an ASSERT leaves the test early, since the engine is shared
    // with later tests.
    const TScopeExit restore([] { SoundEngine().SetDevice(""); });
    for (const bool loop : {false, true}) {
        SCOPED_TRACE(loop);
        const auto root = Read(FormatDot(R"(DEF Place Sound {{ source DEF Clip AudioClip {{
            url ["missing.wav", "long.wav"]  startTime 1  loop {} }} }})",
                                         loop ? "TRUE" : "FALSE"));
        TEventLog events(&FindNode<TAudioClipNode>(*root));
        Scene.Attach(root);
        ASSERT_FALSE(SoundEngine().IsContextOpenSuccess());
        EXPECT_EQ(events.Take(), "duration_changed 2");

        Clip().SetTime(1, 0, false);
        EXPECT_TRUE(Clip().IsActive());
        EXPECT_FALSE(Playing());
        // The clip started at 1, so 1.5 of its 2 seconds have passed and it is active with or
        // without looping.
        Clip().SetTime(2.5, 1.5, false);
        EXPECT_TRUE(Clip().IsActive());
        Clip().SetTime(3.5, 1, false);
        EXPECT_EQ(Clip().IsActive(), loop);
        // After 2.5 seconds a loop is 0.5 into its second cycle, while a clip that plays once has
        // stopped and keeps 2.5.
        EXPECT_DOUBLE_EQ(Clip().ElapsedTimeInCycle(), loop ? 0.5 : 2.5);
        EXPECT_THAT(Warnings.Take(), testing::ElementsAre(testing::HasSubstr("missing.wav")));
    }
}

TEST_F(SoundNodesTest, AClipOutsideASoundIsSilent)
{
    Scene.Attach(Read(R"(DEF Clip AudioClip { url "long.wav"  loop TRUE })"));
    // Time runs for the clip as usual, but without a Sound node around it nothing is played.
    Clip().SetTime(1, 0, false);
    EXPECT_TRUE(Clip().IsActive());
    EXPECT_FALSE(Playing());
}

} // namespace
} // namespace tarn
