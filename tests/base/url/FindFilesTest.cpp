#include "base/url/FindFiles.h"

#include "base/Guards.h"
#include "base/url/DataDirectories.h"
#include "base/url/DirectoryInformation.h"
#include "base/url/Download.h"
#include "base/url/Uri.h"
#include "support/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace tarn {
namespace {

using namespace testing;
using enum TFindFilesOption;

class FindFilesTest : public Test {
protected:
    FindFilesTest()
    {
        for (const char* name : {"A b.PNG", "c.png.bak", "sub/d.png", "sub/deep/e.png"})
            Folder.Write(name, "123");
        std::filesystem::create_directory_symlink("..", Folder.Path("sub/up"));
    }

    /// Collects the entries, and stops at that number of them.
    TFoundFileMethod Collect(size_t limit = SIZE_MAX)
    {
        Found.clear();
        return [this, limit](const TFileInfo& file, bool& stop) {
            Found.push_back(file);
            stop = Found.size() == limit;
        };
    }

    std::string Names() const
    {
        std::string names;
        for (const TFileInfo& file : Found)
            names = SAppendPart(names, ",", file.Name);
        return names;
    }

    const TTemporaryFolder Folder;
    const std::string Root = FilenameToUriSafe(Folder.Path());
    TFileInfoList Found;
};

TEST_F(FindFilesTest, DescribesWhatMatchesTheMask)
{
    EXPECT_EQ(FindFiles(Root + "a%20*.png", true, Collect()), 1u);
    EXPECT_THAT(Found, ElementsAre(FieldsAre("A b.PNG", Folder.Path("A b.PNG"), Root + "A%20b.PNG", false, false, 3)));

    FindFiles(Folder.Path("sub"), "u?", true, Collect());
    EXPECT_THAT(Found, ElementsAre(FieldsAre("up", _, Root + "sub/up", true, true, 0)));

    for (const std::string& nowhere : {Root + "missing", std::string("unknown:/"), std::string("http://host/")})
        EXPECT_EQ(FindFiles(nowhere, "*", true, {}, ffRecursive), 0u);
}

TEST_F(FindFilesTest, DescendsInOrderButNotThroughLinks)
{
    FindFiles(Root, "*.png", false, Collect(), ffRecursive);
    EXPECT_EQ(Names(), "A b.PNG,d.png,e.png");
    FindFiles(Root, "*", true, Collect(), {ffRecursive, ffDirContentsLast});
    EXPECT_EQ(Names(), "e.png,d.png,deep,up,A b.PNG,c.png.bak,sub");
}

TEST_F(FindFilesTest, StopsAtAnyDepth)
{
    EXPECT_EQ(FindFiles(Root, "*", false, Collect(1), {ffRecursive, ffDirContentsLast}), 1u);
    EXPECT_EQ(FindFiles(Root, "*", false, Collect(3), {ffRecursive, ffReadAllFirst}), 4u);
    EXPECT_EQ(Found.size(), 3u);
}

TEST_F(FindFilesTest, KeepsTheConfigurationProtocol)
{
    const TScopedValue config(ApplicationConfigOverride, Root);
    FindFiles("tarn-config:/", "e*", false, Collect(), ffRecursive);
    EXPECT_THAT(Found, ElementsAre(Field(&TFileInfo::Url, "tarn-config:/sub/deep/e.png")));
}

TEST_F(FindFilesTest, TheDataListingAnswersInPlaceOfTheDisk)
{
    const auto searchListing = [this] {
        TDirectoryInformation listing;
        listing.Generate(Root);
        listing.SaveToFile(Root + "auto_generated/TarnDataInformation.xml");
        ApplicationDataOverride = Root;
        DataDirectoryInformation();
        ApplicationDataOverride.clear();

        FindFiles("tarn-data:/", "*.png", false, Collect(), ffRecursive);
        std::fprintf(stderr, "%s %s %d %d", Names().c_str(), Found.at(0).Url.c_str(),
                     UriFileExists("tarn-data:/A%20b.PNG"), UriFileExists("tarn-data:/sub"));
        std::_Exit(0);
    };

    // A process reads the listing only once, so this takes a fresh one, whose files go with ours.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string temporary = std::filesystem::temp_directory_path();
    setenv("TMPDIR", Folder.Path().c_str(), true);
    EXPECT_EXIT(searchListing(), ExitedWithCode(0), "d.png,e.png tarn-data:/sub/d.png 1 0");
    setenv("TMPDIR", temporary.c_str(), true);
}

TEST_F(FindFilesTest, SearchFileHardGivesTheRealSpelling)
{
    EXPECT_EQ(SearchFileHard(Root, "a B.png"), "A b.PNG");
    EXPECT_EQ(SearchFileHard(Root + "SUB/", "DEEP/E.png"), "deep/e.png");
    EXPECT_EQ(SearchFileHard(Root, "sub"), std::nullopt);
    EXPECT_EQ(SearchFileHard(Root, "*.png"), std::nullopt);
    EXPECT_EQ(SearchFileHard("http://host/", "Any.png"), "Any.png");
}

} // namespace
} // namespace tarn
