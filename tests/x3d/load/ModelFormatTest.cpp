/*
 * Checks the rules for registering model formats and the file filters built from them, then loads
 * and saves real files. The first two tests fill a local format list, so they don't depend on what
 * is registered elsewhere. The loading tests call RegisterX3D before LoadNode, write their input
 * into a temporary folder and compare the resulting nodes as outline text.
 */
#include "x3d/load/ModelFormat.h"

#include "base/url/DownloadInPlace.h"
#include "support/Errors.h"
#include "support/Program.h"
#include "support/TemporaryFolder.h"
#include "x3d/support/ModelText.h"

namespace tarn {
namespace {

// Gives a format a non-null load function; the filter test never calls it.
TNodePtr<TX3DRootNode> LoadNothing(std::string, const std::string& baseUrl, const TTarnSceneLoadOptions*)
{
    return MakeNode<TX3DRootNode>("", baseUrl);
}

void SaveNothing(TX3DRootNode&, TOutputStream&, const TTarnSceneSaveOptions*) {}

TEST(ModelFormats, RefuseIncompleteAndRivalFormats)
{
    TModelFormatList formats;
    formats.Add({{"model/a"}, "A", {".a"}});

    EXPECT_ERROR(formats.Add({{}, "B", {".b"}}), EError, "MimeTypes must be non-empty");
    EXPECT_ERROR(formats.Add({{"model/b"}, "", {".b"}}), EError, "FileFilters must be non-empty");
    EXPECT_ERROR(formats.Add({{"model/b"}, "B", {}}), EError, "Extensions must be non-empty");
    EXPECT_ERROR(formats.Add({{"model/b"}, "B", {".b", "bb"}}), EError, "but \"bb\" does not");
    // "model/b" comes first and is free, so the lookup below shows that a refused Add keeps none
    // of its types. The clash with "model/a" also shows that case is ignored.
    EXPECT_ERROR(formats.Add({{"model/b", "MODEL/A"}, "B", {".b"}}), EError, "\"MODEL/A\" is already registered");
    EXPECT_EQ(formats.FindMimeType("model/b"), nullptr);
}

TEST(ModelFormats, TheSaveFilterListsOnlyWhatCanBeWritten)
{
    TModelFormatList formats;
    // Without a save function, A appears in the load filters but not in the save filters.
    formats.Add({{"model/a"}, "A", {".a"}, LoadNothing});
    formats.Add({{"model/b"}, "B", {".b", ".b.gz"}, LoadNothing, SaveNothing});

    EXPECT_EQ(formats.LoadFileFilters(), "All Files|*|*All Scenes|*.a;*.b;*.b.gz|A|*.a|B|*.b;*.b.gz");
    EXPECT_EQ(formats.SaveFileFilters(), "All Files|*|*All Scenes|*.b;*.b.gz|B|*.b;*.b.gz");
}

TEST(LoadNode, KeepsTheAnchorInTheBaseUrlAndMakesNamesUnique)
{
    RegisterX3D();
    const TTemporaryFolder folder;
    const std::string url = "file://" + folder.Write("a.x3d", XmlFile("<Group DEF='A'/><Group DEF='A'/>")) + "#view";

    const auto root = LoadNode(url);
    EXPECT_EQ(root->BaseUrl(), url);
    EXPECT_EQ(Outline(*root), "DEF A Group { } DEF A_2 Group { }");
}

TEST(LoadNode, ReadsLargeFilesInPlaceAndUnpacksThemToo)
{
    RegisterX3D();
    const TTemporaryFolder folder;
    // A comment of printable noise stays large when packed, so the packed file is mapped too.
    std::string noise(MinimumMappedFileSize * 2, ' ');
    // Unsigned overflow wraps, so the noise is the same on each run. The first state is
    // 1103527590; shifted it is 16838, modulo 90 it is 8, giving ')'. Characters stay within '!'
    // to 'z', so no line break can end the comment early.
    for (uint32_t state = 1; char& c : noise) {
        state = state * 1103515245 + 12345;
        c = char('!' + (state >> 16) % 90);
    }
    const std::string plain = folder.Write("plain.wrl", "#VRML V2.0 utf8\n#" + noise + "\nDEF A Group {}\n");
    const std::string packed = folder.Write("packed.wrl", RunShell("gzip < " + plain).Output);
    // Guards the premise: a smaller packed file would not exercise mapping.
    ASSERT_GE(folder.Read("packed.wrl").size(), MinimumMappedFileSize);

    for (const std::string& file : {plain, packed, "file://" + plain + "#view"})
        EXPECT_EQ(Outline(*LoadNode(file)), "DEF A Group { }") << file;
}

TEST(LoadNode, PlaysNumberedFilesAsOneAnimation)
{
    RegisterX3D();
    const TTemporaryFolder folder;
    const std::string pattern = folder.Path("frame@counter(2).x3d");
    // With no files yet, the error names the first frame, so counting starts at 1, padded to two
    // digits.
    EXPECT_ERROR(LoadNode(pattern), EError, "frame01.x3d\") cannot be found");

    // Frame 4 is left out on purpose: the sequence ends at the gap, so frame 5 must not appear.
    for (const std::string number : {"1", "2", "3", "5"})
        folder.Write("frame0" + number + ".x3d", XmlFile("<Transform DEF='T' translation='" + number + " 0 0'/>"));

    const std::string outline = Outline(*LoadNode(pattern));
    EXPECT_THAT(outline, testing::HasSubstr("DEF animation TimeSensor { cycleInterval 0.06666"));
    EXPECT_THAT(outline, testing::HasSubstr("translation 3 0 0"));
    EXPECT_THAT(outline, testing::Not(testing::HasSubstr("translation 5 0 0")));
}

TEST(SaveNode, PicksTheFormatByNameAndLeavesTheFileWhenItRefuses)
{
    const TTemporaryFolder folder;
    const auto root = ModelFromText("#VRML V2.0 utf8\nGroup {}");

    SaveNode(*root, folder.Path("a.wrl"));
    EXPECT_EQ(folder.Read("a.wrl"), "#VRML V2.0 utf8\r\n\r\nGroup {\r\n}\r\n");

    // Write creates the file and returns its path, so the refusal must come before the existing
    // content is touched.
    EXPECT_ERROR(SaveNode(*root, folder.Write("old.iv", "kept")), EError, "Cannot save model format");
    EXPECT_ERROR(SaveNode(*root, folder.Path("new/a.unheard")), EError, "for saving scene");
    EXPECT_EQ(folder.Read("old.iv"), "kept");
    // The refused save to "new/a.unheard" must not leave its folder behind either.
    EXPECT_THAT(folder.Names(), testing::ElementsAre("a.wrl", "old.iv"));
}

} // namespace
} // namespace tarn
