/*
 * Checks how an index of sounds in XML becomes named sounds, and how a looping channel keeps its
 * source. The index and its sound files are written to the test's folder, and SetRepositoryUrl
 * reads them. Names inside a group get the group's name as a prefix, aliases lead to other names,
 * and stMenuClick follows the name "menu_click" of the current repository. Faulty indexes throw
 * from SetRepositoryUrl, while lesser faults only warn.
 */
#include "audio/SoundFixture.h"

namespace tarn {
namespace {

using testing::HasSubstr;
using SoundRepository = TSoundFixture;

TEST_F(SoundRepository, ReadsGroupsAliasesAndOldAttributes)
{
    Folder.Write("menu/click.wav", ToneWav(0.5));
    Folder.Write("other.wav", ToneWav(0.25));
    Engine.SetRepositoryUrl(Folder.Write("index.xml", R"(<sounds>
        <alias name="menu_click"><target name="ui/jingle"/></alias>
        <group name="ui" subdirectory="menu">
            <sound name="click" volume="0.5" priority="high" stream="true"/>
            <alias name="jingle"><target name="click"/></alias>
        </group>
        <sound name="click" file_name="other.wav" volume="0.5" gain="0.25" max_gain="2" default_importance="player"/>
        <sound name="lost"/>
    </sounds>)"));

    // The alias leads through two steps, menu_click to ui/jingle to ui/click, and stands before
    // its target in the file, so targets are looked up after the reading. The assertion guards the
    // dereferences below.
    ASSERT_NE(stMenuClick, nullptr);
    EXPECT_EQ(stMenuClick, Engine.SoundFromName("ui/click"));
    EXPECT_EQ(stMenuClick->Duration(), 0.5);
    EXPECT_EQ(stMenuClick->Volume(), 0.5f);
    EXPECT_EQ(stMenuClick->Priority(), 0.5f);
    EXPECT_TRUE(stMenuClick->Stream());

    // This "click" lies outside the group, so it does not clash with "ui/click". Its gain of 0.25
    // wins over its volume of 0.5, and its max_gain of 2 is cut to 1.
    const TTarnSound& old = *Engine.SoundFromName("click");
    EXPECT_EQ(old.Duration(), 0.25);
    EXPECT_EQ(old.Volume(), 0.25f);
    EXPECT_EQ(old.MaxGain(), 1);
    EXPECT_FLOAT_EQ(old.Priority(), 0.31622776f);

    EXPECT_EQ(Engine.SoundFromName(""), nullptr);
    // The alias is known only as "ui/jingle"; without its group the name is not found, which gives
    // the last of the warnings below.
    EXPECT_EQ(Engine.SoundFromName("jingle"), nullptr);
    EXPECT_THAT(Warnings.Take(), testing::ElementsAre(HasSubstr("deprecated"), HasSubstr("max value is 1.0"),
                                                      HasSubstr("instead of \"importance\""),
                                                      "No matching sound file found for sound \"lost\"",
                                                      "Sound: Unknown sound name \"jingle\""));

    Engine.SetRepositoryUrl("");
    EXPECT_EQ(stMenuClick, nullptr);
}

TEST_F(SoundRepository, BadFilesAreRefused)
{
    // A target named within a group is sought in that group, hence "ui/b". The alias that targets
    // itself is stopped by a limit on the depth, not by a search for cycles.
    const std::pair<const char*, const char*> cases[] = {
        {"<soundz/>", "must be <sounds>"},
        {"<sounds><noise/></sounds>", "Invalid XML element \"noise\""},
        {"<sounds><sound name='a'/><sound name='a'/></sounds>", "Sound name \"a\" is not unique"},
        {"<sounds><group name='g'/><group name='g'/></sounds>", "Group name \"g\" is not unique"},
        {"<sounds><sound name='a' default_importance='abc'/></sounds>", "abc"},
        {"<sounds><alias name='a'/></sounds>", "does not define any targets"},
        {"<sounds><group name='ui'><alias name='a'><target name='b'/></alias></group></sounds>",
         "Alias \"ui/a\" target \"ui/b\" not found"},
        {"<sounds><alias name='menu_click'><target name='menu_click'/></alias></sounds>", "Recursion depth 101"},
    };
    for (const auto& bad : cases) {
        Engine.SetRepositoryUrl("");
        EXPECT_ERROR(Engine.SetRepositoryUrl(Folder.Write("index.xml", bad.first)), EError, bad.second);
    }
    // Drops what the cases warned of, as the fixture fails a test that leaves warnings behind.
    Warnings.Take();
}

TEST_F(SoundRepository, LoopingChannelHoldsOneSourceThroughReopeningAndReloading)
{
    TTarnSound& music = MakeTone();
    Engine.ContextClose();

    // The context was closed above, yet the channel holds a source as soon as it has a sound.
    TLoopingChannel& channel = Engine.LoopingChannel(2);
    channel.SetSound(&music);
    EXPECT_EQ(UsedSources(), 1u);

    Engine.SetEnabled(false);
    Engine.SetEnabled(true);
    music.SetUrl(Folder.Write("next.wav", ToneWav(2)));
    channel.SetVolume(0.5f);
    music.SetVolume(0.5f);
    // The source in use is read by index next. Its volume is the product of the channel's and the
    // sound's: 0.5 * 0.5 = 0.25.
    ASSERT_EQ(UsedSources(), 1u);
    EXPECT_EQ(Engine.AllocatedSources()[0]->Volume(), 0.25f);

    // Freeing the sound clears the channel's pointer to it and gives the source back.
    music.Free();
    EXPECT_EQ(channel.Sound(), nullptr);
    EXPECT_EQ(UsedSources(), 0u);
}

} // namespace
} // namespace tarn
