/*
 * Checks an XML configuration through a whole life: paths are turned into elements and attributes,
 * values are read with or without a default, and changes are written back to a file. Most tests
 * share a fixture whose temporary folder holds the files and whose warning catcher shows what was
 * reported. Several depend on call order, because loading, renaming the root and adding listeners
 * each act on the state the earlier calls left.
 */
#include "base/config/Config.h"

#include "base/url/DataDirectories.h"
#include "base/url/Uri.h"
#include "support/Errors.h"
#include "support/TemporaryFolder.h"
#include "support/Warnings.h"

#include <cstdlib>

namespace tarn {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// GoogleTest builds a new fixture for each test, so files, warnings and the load count start
// afresh.
struct ConfigTest : testing::Test {
    TTemporaryFolder Folder;
    TCapturedWarnings Warnings;
    TTarnConfig Config;
    int Loads = 0;

    void CountLoad(TTarnConfig&) { ++Loads; }
};

TEST_F(ConfigTest, PathsNameElementsAndAnAttribute)
{
    // The last part of a path names the attribute and the earlier ones elements; surplus slashes
    // are ignored, and a quoted part may contain one. A character that XML names or the escaping
    // cannot take becomes _ and its UTF-16 code in hex, so a space is _20 and an emoji two codes.
    // A name starting with a digit or an escape gets a further _ in front.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"top", "<CONFIG top=\"v\" />"},
        {"/a//b/c/", "<a>\r\n    <b c=\"v\" />"},
        {"1st/my key", "<_1st _my_20key=\"v\" />"},
        {"ş_😀", "__15F_5F_D83D_DE00=\"v\""},
        {"'a/b'/c", "<__27a_2Fb_27 c=\"v\" />"},
    };
    for (const auto& [path, written] : cases) {
        Config.Clear();
        Config.SetValue(path, "v");
        EXPECT_THAT(Config.SaveToString(), HasSubstr(written));
        EXPECT_EQ(Config.GetValue(path, ""), "v");
        Config.DeleteValue(path);
        EXPECT_FALSE(Config.TryGetValue(path));
    }

    Config.SetUseEscaping(false);
    EXPECT_ERROR(Config.SetValue("my key", 1), EXMLConfigError, "escaping must be enabled");
}

TEST_F(ConfigTest, BadValuesGiveTheDefaultOrRaise)
{
    Config.LoadFromString("<CONFIG word='x' big='5000000000' flag='TRUE' real='1.5' url='t.png'><n>a\nb</n></CONFIG>",
                          "file:///d/a.conf");
    // Text that is no number gives the default, and so does 5000000000, which overflows an int but
    // fits GetInt64 below.
    EXPECT_EQ(Config.GetValue("word", 7), 7);
    EXPECT_EQ(Config.GetValue("big", 7), 7);
    EXPECT_EQ(Config.GetInt64("big"), 5000000000);
    EXPECT_TRUE(Config.GetValue("flag", false));
    EXPECT_EQ(Config.GetFloat("real", 0), 1.5);
    // A relative address is resolved against the one given to LoadFromString.
    EXPECT_EQ(Config.GetUrl("url"), "file:///d/t.png");
    EXPECT_EQ(Config.GetMultilineText("n"), "a\r\nb");

    // Without a default there is nothing to fall back on, so these raise.
    EXPECT_ERROR(Config.GetBoolean("word"), EConvertError, "Invalid boolean value \"x\"");
    EXPECT_ERROR(Config.GetFloat("none"), EMissingAttribute, "\"none\"");
    EXPECT_ERROR(Config.PathElement("n/none"), EError, "Missing element \"n/none\"");
}

TEST_F(ConfigTest, OnlyRealChangesAreSaved)
{
    Config.Load(Folder.Write("a.conf", "<CONFIG><!--mine--><a n='7' other='1'/><gone/></CONFIG>"));
    // None of these four calls alters the document: 7 is already stored, a value equal to its
    // default is removed where none existed, and neither "/" nor the empty path names anything.
    // Flush therefore has nothing to write.
    Config.SetValue("a/n", 7);
    Config.SetDeleteValue("b/flag", true, true);
    Config.DeletePath("/");
    Config.SetValue("", "nowhere");
    EXPECT_FALSE(Config.Flush());

    // The value equals the default 5, so the stored 7 is deleted instead of being replaced.
    Config.SetDeleteValue("a/n", 5, 5);
    Config.DeletePath("gone");
    // The listener runs before the text is produced, so the value it sets lands in the same file.
    Config.AddSaveListener([](TTarnConfig& config) { config.SetValue("saved", true); });
    Config.Save();
    EXPECT_THAT(Folder.Read("a.conf"),
                testing::EndsWith("<CONFIG saved=\"True\">\r\n  <!--mine-->\r\n  <a other=\"1\" />\r\n</CONFIG>\r\n"));
}

TEST_F(ConfigTest, DamagedFilesAreMovedAside)
{
    Config.AddLoadListener(Bind<&ConfigTest::CountLoad>(this));
    Config.Load(Folder.Write("a.conf", "<X/>"));
    TTarnConfig().Load(Folder.Write("a.conf", "<CONFIG"));

    // A file with the wrong root still ends in a load, of an empty configuration, so the listener
    // is called.
    EXPECT_EQ(Loads, 1);
    EXPECT_THAT(Warnings.Take(), ElementsAre(HasSubstr("wrong root element"), HasSubstr("Error when reading XML")));
    EXPECT_EQ(Folder.Read("a.conf.corrupted.0"), "<X/>");
    Config.SetValue("n", 1);
    Config.Save();
    // Both bad files were renamed under rising numbers, and Save then wrote a new a.conf beside
    // them.
    EXPECT_THAT(Folder.Names(), ElementsAre("a.conf", "a.conf.corrupted.0", "a.conf.corrupted.1"));
}

TEST_F(ConfigTest, MissingFileIsEmptyAndLateListenersAreCalled)
{
    Config.Load(Folder.Path("new.conf"));
    // The configuration is already loaded, so a listener added now is called at once.
    Config.AddLoadListener(Bind<&ConfigTest::CountLoad>(this));
    EXPECT_EQ(Loads, 1);
    EXPECT_THAT(Warnings.Texts(), ElementsAre());
}

TEST_F(ConfigTest, FailureToWriteTheOldFileDoesNotCondemnTheNew)
{
    // "file" is an ordinary file, so nothing can be created below it and Save must fail.
    Config.LoadEmpty(Folder.Write("file", "") + "/unwritable.conf");
    Config.SetValue("n", 1);
    try {
        Config.Save();
        ADD_FAILURE() << "saved into a file below a file";
    } catch (const EError& error) {
        EXPECT_THAT(error.Message(),
                    HasSubstr("Cannot save configuration to \"" + Folder.Path("file/unwritable.conf")));
    }

    // The failure was told to the caller once; the same changes are not tried again.
    Config.Load(Folder.Write("good.conf", "<CONFIG n='2'/>"));
    EXPECT_EQ(Config.GetInteger("n"), 2);
    EXPECT_THAT(Warnings.Texts(), ElementsAre());
}

TEST_F(ConfigTest, RenamedRootKeepsItsValues)
{
    Config.SetValue("top", 1);
    Config.SetValue("a/b", 2);
    Config.SetRootName("Other");
    EXPECT_THAT(Config.SaveToString(), HasSubstr("<Other top=\"1\">\r\n  <a b=\"2\" />"));

    // The text has the old root name, yet the chosen one is kept when writing.
    Config.LoadFromString("<CONFIG/>", "");
    EXPECT_THAT(Config.SaveToString(), HasSubstr("<Other />"));
}

TEST_F(ConfigTest, ReadingFromADesignDoesNotOverwriteTheFile)
{
    Config.InternalLoading();
    // The address arrives before the root name that fits the file. Loading waits for
    // InternalLoaded; done here, it would find the wrong root and move the file aside.
    Config.SetUrl(Folder.Write("a.conf", "<Other n='3'/>"));
    Config.SetRootName("Other");
    Config.InternalLoaded();
    EXPECT_EQ(Config.GetInteger("n"), 3);
}

TEST_F(ConfigTest, UserConfigIsFlushedWhenTheProgramEnds)
{
    const auto run = [&] {
        ApplicationConfigOverride = FilenameToUriSafe(Folder.Path());
        ApplicationProperties().SetApplicationName("app");
        UserConfig().Load();
        UserConfig().SetValue("n", 4);
        std::exit(0);
    };
    // The lambda runs in a child process, so the file is the evidence left to check. Nothing calls
    // Save, and std::exit does not destroy locals, which leaves the folder in place for the
    // parent.
    EXPECT_EXIT(run(), testing::ExitedWithCode(0), "");
    EXPECT_THAT(Folder.Read("app.conf"), HasSubstr("n=\"4\""));
}

} // namespace
} // namespace tarn
