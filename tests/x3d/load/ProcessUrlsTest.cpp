/*
 * Runs `ProcessUrls` over small node trees and checks which URLs each `TUrlProcessing` value
 * leaves in the nodes. The nodes take their base URL from "in/model.x3d" in a temporary folder and
 * the tree is processed for another place, so a relative result shows the way from the new file to
 * the old one's neighbours. All tests but the last go through `Processed`, which also checks that
 * the node's base URL becomes the new one.
 */
#include "x3d/load/ProcessUrls.h"

#include "base/Guards.h"
#include "base/url/DataDirectories.h"
#include "base/url/Download.h"
#include "base/url/Uri.h"
#include "images/Register.h"
#include "support/Errors.h"
#include "support/TemporaryFolder.h"
#include "support/Warnings.h"
#include "x3d/graph/statements/Prototype.h"
#include "x3d/nodes/environmentaleffects/BackgroundNode.h"
#include "x3d/nodes/grouping/GroupNode.h"
#include "x3d/nodes/networking/AnchorNode.h"

namespace tarn {
namespace {

using testing::ElementsAre;
using enum TUrlProcessing;

class ProcessUrlsTest : public testing::Test {
protected:
    std::string Url(std::string_view name) const { return FilenameToUriSafe(Folder.Path(name)); }

    /// What becomes of the URLs of a node of "in/model.x3d" that is used twice, and saved as "out/scene.x3d".
    std::vector<std::string> Processed(TUrlProcessing processing, std::vector<std::string> urls) const
    {
        const auto anchor = MakeNode<TAnchorNode>("", Url("in/model.x3d"));
        anchor->SetUrl(std::move(urls));
        const auto root = MakeNode<TGroupNode>();
        root->SetChildren({anchor, anchor});

        ProcessUrls(*root, Url("out/scene.x3d"), processing);
        EXPECT_EQ(anchor->BaseUrl(), Url("out/scene.x3d"));
        return anchor->Url();
    }

    // Has to stand before `DataDirectory`, whose initializer calls `Url` and so needs the folder's
    // path; members are built in the order of declaration.
    TTemporaryFolder Folder;
    TScopedValue<std::string> DataDirectory{ApplicationDataOverride, Url("data/")};
    TCapturedWarnings Warnings;
};

TEST_F(ProcessUrlsTest, MakesPathsRelativeAndKeepsAnchors)
{
    const std::vector<std::string> urls{"a%20b.x3d#View", "tarn-data:/c.x3d#Door", "https://example.org/d.png"};
    EXPECT_EQ(Processed(suNone, urls), urls);
    // Seen from "out/", the file in the overridden data directory is "../data/c.x3d". The plain
    // relative path is left as it was in this mode.
    EXPECT_THAT(Processed(suChangeTarnDataToRelative, urls), ElementsAre(urls[0], "../data/c.x3d#Door", urls[2]));
    EXPECT_THAT(Processed(suChangeAllPathsToRelative, urls),
                ElementsAre("../in/a%20b.x3d#View", "../data/c.x3d#Door", urls[2]));
}

TEST_F(ProcessUrlsTest, LeavesAloneWhatNamesNoResource)
{
    const std::vector<std::string> urls{"", "#View", "void main()\n{}", "tarnscript: x := 1", "urn:web3d:x3d:node:Box"};
    for (const TUrlProcessing processing :
         {suNone, suChangeAllPathsToRelative, suEmbedResources, suCopyResourcesToSubdirectory}) {
        EXPECT_EQ(Processed(processing, urls), urls);
        // One warning, though the group holds the anchor twice: a shared node is processed once.
        // `Take` also has to empty the list, or the next mode would find two.
        EXPECT_THAT(Warnings.Take(), ElementsAre(testing::StartsWith("Empty URL should not be processed")));
    }
}

TEST_F(ProcessUrlsTest, EmbedsResources)
{
    RegisterImages();
    Folder.Write("in/a.png", "abc");
    const std::string embedded = Processed(suEmbedResources, {"a.png"}).at(0);
    // The type comes from the file's name, since "abc" is no PNG image.
    EXPECT_THAT(embedded, testing::StartsWith("data:image/png;base64,"));
    EXPECT_EQ(Download(embedded), "abc");

    EXPECT_ERROR(Processed(suEmbedResources, {"missing.png"}), EDownloadError, "missing.png");
}

TEST_F(ProcessUrlsTest, CopiesDifferentFilesOfOneNameApart)
{
    Folder.Write("in/a.png", "first");
    Folder.Write("in/same/a.png", "first");
    Folder.Write("in/other/a.png", "second");

    // The first two files have equal contents and share "a.png"; the third differs and becomes
    // "a_2.png". The second run finds these copies in place and must reuse them, not go on to
    // further numbers.
    for (int run = 0; run < 2; ++run)
        EXPECT_THAT(Processed(suCopyResourcesToSubdirectory, {"a.png#x", "same/a.png", "other/a.png"}),
                    ElementsAre("scene_resources/a.png#x", "scene_resources/a.png", "scene_resources/a_2.png"));
    EXPECT_EQ(Folder.Read("out/scene_resources/a.png"), "first");
    EXPECT_EQ(Folder.Read("out/scene_resources/a_2.png"), "second");
}

TEST_F(ProcessUrlsTest, ReachesBackgroundsAndExternalPrototypes)
{
    const auto prototype = std::make_shared<TX3DExternalPrototype>();
    prototype->BaseUrl = Url("in/model.x3d");
    prototype->UrlList.SetValue({"library.x3d#Wheel"});
    const auto background = MakeNode<TBackgroundNode>("", prototype->BaseUrl);
    background->SetTopUrl({"sky.png"});
    background->EditStatements().Prototypes.push_back(prototype);

    ProcessUrls(*background, Url("scene.x3d"), suChangeAllPathsToRelative);
    EXPECT_THAT(background->TopUrl(), ElementsAre("in/sky.png"));
    EXPECT_THAT(prototype->UrlList.Items(), ElementsAre("in/library.x3d#Wheel"));
}

} // namespace
} // namespace tarn
