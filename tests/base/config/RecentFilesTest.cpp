/*
 * Tests a list of recently used files, newest first, through a subclass that renders its menu as
 * one string and counts the rebuilds. Adding, removing and loading drive the base class, which
 * calls the two private overrides; the settings test passes lists through a configuration.
 */
#include "base/config/RecentFiles.h"

#include "base/config/Config.h"
#include "base/text/Strings.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

class TMenuOfRecentFiles : public TRecentFiles {
public:
    std::string Menu;
    int Rebuilds = 0;

private:
    void MenuDestroy() override { Menu.clear(); }

    void MenuCreate() override
    {
        Menu += StringReplaceAll(GlueStrings(Urls(), " "), "file:///", "");
        ++Rebuilds;
    }
};

TEST(RecentFiles, NewestComesFirstAndTheOldestGoes)
{
    TMenuOfRecentFiles recent;
    for (const char* file : {"/a", "/b", "/c", "/d", "/e", "/E", "file:///c", "/c"})
        recent.Add(file);
    EXPECT_EQ(recent.Menu, "c E e d b");

    recent.Remove("/d");
    recent.Remove("/a");
    EXPECT_EQ(recent.Menu, "c E e b");
    // Six new files, one move and one removal make eight. Adding /c when it is already first, or
    // removing the absent /a, rebuilds nothing.
    EXPECT_EQ(recent.Rebuilds, 8);
}

TEST(RecentFiles, SurviveInTheSettings)
{
    TTarnConfig config;
    TMenuOfRecentFiles saved, loaded;
    for (const char* file : {"/c", "/b", "/a"})
        saved.Add(file);
    saved.SaveToConfig(config);

    loaded.SetMaxCount(1);
    loaded.LoadFromConfig(config);
    // The limit of 1 set before loading does not cut the saved three.
    EXPECT_EQ(loaded.Menu, "a b c");

    config.DeletePath("recent_files/item1");
    config.SetValue("recent_files/count", 2'000'000'000);
    loaded.LoadFromConfig(config);
    // Items count from zero, so item1 was b; the gap is skipped, and the huge count adds no
    // entries.
    EXPECT_EQ(loaded.Menu, "a c");

    TRecentFiles().SaveToConfig(config);
    loaded.LoadFromConfig(config);
    EXPECT_EQ(loaded.Menu, "");
}

} // namespace
} // namespace tarn
