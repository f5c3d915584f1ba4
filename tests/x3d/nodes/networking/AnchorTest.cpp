/*
 * Checks where a click on an Anchor leads: to a viewpoint of the current model, to another model,
 * to a document handed to an opener, or nowhere. Click resolves relative URLs against main.x3dv
 * and loads the anchor with the Current root, and the tests compare the returned target with the
 * warnings. Open takes the place of the real opener and notes URLs in Opened, so no browser
 * starts.
 */
#include "base/Guards.h"
#include "x3d/nodes/navigation/AbstractViewpointNode.h"
#include "x3d/nodes/networking/AnchorNode.h"
#include "x3d/nodes/networking/ModelFiles.h"

#include <filesystem>

namespace tarn {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

struct Anchor : TModelFiles {
    // Opened is static, as Open has no fixture to write to, so it would carry URLs from one test
    // to the next.
    Anchor() { Opened.clear(); }

    std::optional<TAnchorTarget> Click(std::vector<std::string> urls)
    {
        const auto anchor = MakeNode<TAnchorNode>("", Url("main.x3dv"));
        anchor->SetUrl(std::move(urls));
        return anchor->LoadAnchor(Current.Get());
    }

    static bool Open(std::string_view url)
    {
        Opened.emplace_back(url);
        return true;
    }

    static inline std::vector<std::string> Opened;
    TScopedValue<decltype(AnchorDocumentOpener)> Opener{AnchorDocumentOpener, Open};
    // The base constructor has registered the X3D nodes by the time this initializer loads a
    // model.
    TNodePtr<TX3DRootNode> Current = Load("DEF Here Viewpoint {}");
};

TEST_F(Anchor, LeadsToAViewpointOfThisOrAnotherModel)
{
    const auto here = Click({"#Typo", "#Here"}).value();
    EXPECT_FALSE(here.NewRootNode);
    EXPECT_EQ(here.NewViewpoint, Current->FdChildren.Item(0));
    EXPECT_THAT(Warnings.Take(), ElementsAre("X3D: Viewpoint \"Typo\" specified by Anchor not found"));

    Write("other.x3dv", "Viewpoint {} DEF There Viewpoint {}");
    const auto there = Click({"missing.x3dv", "other.x3dv#There"}).value();
    EXPECT_EQ(there.NewViewpoint, there.NewRootNode->FdChildren.Item(1));
    // A world that loads is a target even if its viewpoint is not found. A bare fragment that is
    // not found, as #Typo above, gives way to the next entry.
    EXPECT_TRUE(Click({"other.x3dv#Here"}).value().NewRootNode);
    EXPECT_THAT(Warnings.Take(), ElementsAre(HasSubstr("Loading world from Anchor URL"), HasSubstr("\"Here\"")));
}

TEST_F(Anchor, FindsAViewpointByTheNameThatAFileEncoded)
{
    Current = Load("DEF Far%View Viewpoint {} DEF Far$View Viewpoint {}");
    // After the TarnEncoded_ prefix, a number between two dots or two dollar signs is a character
    // code: 37 is %, 36 is $.
    for (const auto& [url, index] : {std::pair{"#TarnEncoded_Far.37.View", 0},
                                     {"#TarnEncoded_Far$37$View", 0},
                                     {"#Far%View", 0},
                                     {"#TarnEncoded_Far.36.View", 1}})
        EXPECT_EQ(Click({url}).value().NewViewpoint, Current->FdChildren.Item(index)) << url;
    EXPECT_THAT(Warnings.Take(), IsEmpty());
}

TEST_F(Anchor, OpensDocuments)
{
    Folder.Write("my manual.pdf", "%PDF-1.4");
    EXPECT_FALSE(Click({"my manual.pdf#page=2"}).value().NewRootNode);
    EXPECT_TRUE(Click({"https://example.org/a.html;b?c#d"}));
    EXPECT_THAT(Opened, ElementsAre(Url("my manual.pdf") + "#page=2", "https://example.org/a.html;b?c#d"));
}

TEST_F(Anchor, NeverOpensAProgram)
{
    namespace fs = std::filesystem;
    fs::permissions(Folder.Write("tool", "echo"), fs::perms::owner_all);
    // The link ends in .pdf but leads to a JAR, so its own name does not decide.
    fs::create_symlink(Folder.Write("setup.JAR", "PK"), Folder.Path("link.pdf"));
    Folder.Write("script.txt", "#!/bin/sh");
    Folder.Write("launcher", "# Hello\n[Desktop Entry]\nExec=true");

    // Other protocols are handed to the programs that claimed them.
    for (const std::string entry : {"tool", "tool#a#b", "tool?x", "t%6Fol", "setup.JAR", "link.pdf", "script.txt",
                                    "launcher", "FILE://localhost/bin/sh", "ssh://host/", "vscode://file/etc/passwd",
                                    "javascript:alert(1)", "smb://host/share/setup.pdf"}) {
        // The entry t%6Fol names the same program as tool, since 6F is the letter o.
        EXPECT_FALSE(Click({entry})) << entry;
        EXPECT_THAT(Warnings.Take(), ElementsAre(HasSubstr("Cannot open browser"))) << entry;
    }
    EXPECT_THAT(Opened, IsEmpty());
}

} // namespace
} // namespace tarn
