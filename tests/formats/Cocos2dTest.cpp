/*
 * Builds small Cocos2d sprite sheets as plist text, loads them as X3D scenes and checks the
 * result. Plist wraps frames and metadata into a document, Frame writes one format 2 frame for it,
 * and Load hands the text to the loader under the name sheet.plist. The tests then search the
 * returned node tree for interpolators, time sensors, triangle sets and textures, and compare
 * their numbers. Where warnings matter, a TCapturedWarnings object is created ahead of the load,
 * so that it stands ready when the loader speaks. Broken input is expected to raise an error with
 * a given text.
 */
#include "base/url/Uri.h"
#include "formats/Models.h"
#include "support/Errors.h"
#include "support/MathMatchers.h"
#include "support/TemporaryFolder.h"
#include "support/Warnings.h"
#include "x3d/graph/Search.h"
#include "x3d/load/LoadSave.h"
#include "x3d/nodes/interpolation/ListInterpolators.h"
#include "x3d/nodes/rendering/CoordinateNode.h"
#include "x3d/nodes/rendering/TriangleSets.h"
#include "x3d/nodes/texturing/ImageTextureNode.h"
#include "x3d/nodes/texturing/TextureCoordinateNode.h"
#include "x3d/nodes/time/TimeSensorNode.h"

namespace tarn {
namespace {

using namespace testing;

// The given metadata comes before the size and texture name that are written here, so a test can
// add keys, leave the format out, or put a size of its own ahead of the fixed one. The image is
// 100 pixels wide and 200 high, which the expected texture coordinates divide by.
std::string Plist(std::string_view frames, std::string_view metadata = "<key>format</key><integer>2</integer>")
{
    // This is a format string, so the doubled braces of the size come out single, while braces
    // inside the two arguments are inserted as they stand. Its line breaks matter as well: the
    // test of error messages counts lines from them.
    return fmt::format(R"(<?xml version="1.0"?><plist version="1.0"><dict>
        <key>frames</key><dict>{}</dict>
        <key>metadata</key><dict>{}<key>size</key><string>{{100, 200}}</string>
            <key>textureFileName</key><string>sheet.png</string></dict>
        </dict></plist>)",
                       frames, metadata);
}

// The default keys are a plain argument and not part of the format string, so their doubled braces
// reach the file and form a nested rectangle: origin 0,0 and size 10 x 20. The source size of 100
// x 100 is added whatever keys are passed, even none.
std::string Frame(std::string_view name, std::string_view keys = "<key>frame</key><string>{{0,0},{10,20}}</string>")
{
    return fmt::format("<key>{}</key><dict>{}<key>sourceSize</key><string>{{100,100}}</string></dict>", name, keys);
}

TNodePtr<TX3DRootNode> Load(const std::string& plist)
{
    return LoadModelBytes("sheet.plist", plist);
}

// An animation's name is the frame's name without its extension, its trailing digits and an
// underscore before them: walk0001.png gives walk, idle_01.png gives idle. The frames a1, b1, a2,
// b2 interleave two names, which costs one warning for a and one for b.
TEST(Cocos2d, FramesJoinAnimationsByName)
{
    const TCapturedWarnings warnings;
    const auto root = Load(Plist(Frame("walk0001.png") + Frame("walk0002.png") + Frame("idle_01.png") + Frame("a1") +
                                 Frame("b1") + Frame("a2") + Frame("b2")));
    const auto& walk = FindNodeByName<TCoordinateInterpolatorNode>(*root, "walk_Coord");
    // Two frames share the time from 0 to 1. Each has a key where it begins and one where it ends,
    // so 0.5 appears twice and the picture jumps there instead of sliding from one frame into the
    // next.
    EXPECT_THAT(walk.Key(), ElementsAre(0, 0.5f, 0.5f, 1));
    // 2 frames x 2 keys x 6 corners of two triangles makes 24 values.
    EXPECT_THAT(walk.KeyValue(), SizeIs(24));
    // Two frames last 0.25 seconds together, which is a rate of 8 frames per second when the URL
    // names none.
    EXPECT_DOUBLE_EQ(FindNodeByName<TTimeSensorNode>(*root, "walk").CycleInterval(), 0.25);
    EXPECT_THAT(FindNodeByName<TCoordinateInterpolator2DNode>(*root, "idle_TexCoord").Key(), ElementsAre(0, 1));
    // 12 values are one frame with 2 keys of 6 corners, so the interpolator found under this name
    // does not hold b1 and b2 together.
    EXPECT_THAT(FindNodeByName<TCoordinateInterpolator2DNode>(*root, "b_TexCoord").KeyValue(), SizeIs(12));
    EXPECT_THAT(warnings.Texts(), ElementsAre(HasSubstr("Mixed animations tags (animation: a)"),
                                              HasSubstr("Mixed animations tags (animation: b)")));
}

// The rate is given in the URL's fragment, so this test writes a real file and loads it by
// address, not from bytes as the others do. A rate of 0 is warned of and the default of 8 stays in
// force: the single frame lasts 1 / 8 = 0.125 seconds.
TEST(Cocos2d, RatesThatAreNotPositiveAreRefused)
{
    RegisterAllFormats();
    const TTemporaryFolder folder;
    const std::string url = AbsoluteUri(folder.Write("sheet.plist", Plist(Frame("walk0001.png"))));
    const TCapturedWarnings warnings;
    const auto root = LoadNode(url + "#fps:0");
    EXPECT_DOUBLE_EQ(FindNodeByName<TTimeSensorNode>(*root, "walk").CycleInterval(), 0.125);
    EXPECT_THAT(warnings.Texts(), ElementsAre(HasSubstr("Invalid frames per second (0)")));
}

// Covers a frame that lies turned in the image and one whose transparent border was cut off. The
// trimmed frame's rectangle is written without the outer braces, which must be read like the
// braced form.
TEST(Cocos2d, RotatedAndTrimmedFrames)
{
    const TCapturedWarnings warnings;
    const auto root =
        Load(Plist(Frame("turned", "<key>frame</key><string>{{10,20},{30,40}}</string><key>rotated</key><true/>") +
                   Frame("trimmed", "<key>frame</key><string>{10,20},{60,70}</string>"
                                    "<key>sourceColorRect</key><string>{{10,20},{60,70}}</string>")));

    // Stored turned, the frame takes 40 x 30 pixels of the image from (10, 20) down.
    const auto& texCoord = Expect<TTextureCoordinateNode>(FindNode<TTriangleSetNode>(*root).FdTexCoord.Value());
    // Across, 10 / 100 to 50 / 100 gives 0.1 to 0.5; down, 1 - 20 / 200 to 1 - 50 / 200 gives 0.9
    // to 0.75. The corners run in the same direction as for an upright frame but start at the top
    // right, not the top left, and that shift turns the picture back.
    EXPECT_THAT(texCoord.FdPoint.Items(),
                AreNear(std::vector{Vector2(0.5f, 0.9f), Vector2(0.5f, 0.75f), Vector2(0.1f, 0.75f),
                                    Vector2(0.5f, 0.9f), Vector2(0.1f, 0.75f), Vector2(0.1f, 0.9f)}));

    // The trimmed part's anchor is the whole frame's centre: 40 pixels right of its left side, 30 below its top.
    const auto& trimmed = FindNodeByName<TCoordinateInterpolatorNode>(*root, "trimmed_Coord");
    // The part begins at (10, 20) in a source of 100 x 100 whose centre is (50, 50): 10 - 50 = -40
    // across and 50 - 20 = 30 up. Point 0 is the top left corner.
    EXPECT_THAT(trimmed.KeyValue()[0], IsNear(Vector3(-40, 30, 0), 1e-4));
    // Point 5 is the bottom left corner: the part is 70 high, so its lower edge lies at 30 - 70 =
    // -40.
    EXPECT_THAT(trimmed.KeyValue()[5], IsNear(Vector3(-40, -40, 0), 1e-4));
    // A value that is its tag is read by it.
    EXPECT_THAT(warnings.Texts(), IsEmpty());
}

// Without a format key the version counts as 0. That is warned of, and the frame is still read by
// the keys of format 3.
TEST(Cocos2d, FormatThreeAndUnknownFormats)
{
    const std::string frame =
        "<key>f</key><dict><key>textureRect</key><string>{{0,0},{10,20}}</string>"
        "<key>spriteSourceSize</key><string>{10,20}</string><key>spriteOffset</key><string>{1,2}</string></dict>";
    const TCapturedWarnings warnings;
    const auto root = Load(Plist(frame, ""));
    EXPECT_THAT(warnings.Texts(), ElementsAre(HasSubstr("Unsupported format version 0")));
    // The top left corner of a centred 10 x 20 frame is (-5, 10). The offset {1,2} is added across
    // and taken away upwards, which gives (-4, 8).
    EXPECT_THAT(Expect<TCoordinateNode>(FindNode<TTriangleSetNode>(*root).FdCoord.Value()).FdPoint.Items()[0],
                IsNear(Vector3(-4, 8, 0)));
}

TEST(Cocos2d, FormatThreeFramesStoredTurned)
{
    // As the turned frame of format 2 above, which it must sample alike; a polygon sprite is drawn as its rectangle.
    const std::string frame = "<key>turned</key><dict><key>textureRect</key><string>{{10,20},{30,40}}</string>"
                              "<key>spriteSize</key><string>{30,40}</string><key>spriteTrimmed</key><false/>"
                              "<key>spriteSourceSize</key><string>{30,40}</string><key>textureRotated</key><true/>"
                              "<key>aliases</key><array/><key>triangles</key><string>0 1 2</string></dict>";
    const TCapturedWarnings warnings;
    const auto root = Load(Plist(frame, "<key>format</key><integer>3</integer>"));
    const auto& texCoord = Expect<TTextureCoordinateNode>(FindNode<TTriangleSetNode>(*root).FdTexCoord.Value());
    EXPECT_THAT(texCoord.FdPoint.Items(),
                AreNear(std::vector{Vector2(0.5f, 0.9f), Vector2(0.5f, 0.75f), Vector2(0.1f, 0.75f),
                                    Vector2(0.5f, 0.9f), Vector2(0.1f, 0.75f), Vector2(0.1f, 0.9f)}));
    // The size, trimming and alias keys pass without a word; the triangles key alone is reported,
    // since the frame is drawn as a rectangle without it.
    EXPECT_THAT(warnings.Texts(), ElementsAre(R"(Cocos2d: Key "triangles" of a frame is not read)"));
}

// Unread keys are gathered over the whole file and reported once with a count. The key color
// stands in three frames and becomes one line with "(3 times)", while author, met once, has no
// count.
TEST(Cocos2d, SaysEachKeyThatItDoesNotReadOnce)
{
    const std::string keys = "<key>frame</key><string>{{0,0},{10,20}}</string><key>color</key><string>red</string>";
    const TCapturedWarnings warnings;
    Load(Plist(Frame("a1", keys) + Frame("a2", keys) + Frame("a3", keys),
               "<key>format</key><integer>2</integer><key>author</key><string>me</string>"));
    EXPECT_THAT(warnings.Texts(), ElementsAre(R"(Cocos2d: Key "author" of the metadata is not read)",
                                              R"(Cocos2d: Key "color" of a frame is not read (3 times))"));
}

// The real texture name wins over the plain one, although Plist writes sheet.png into the same
// metadata.
TEST(Cocos2d, TheImageIsNamedFromThePlistAndByItsOwnNameWithoutOne)
{
    const auto url = [](TX3DRootNode& root) { return FindNode<TImageTextureNode>(root).Url(); };
    // Relative to the plist, so that a converted sheet moved with its image still shows it.
    EXPECT_THAT(url(*Load(Plist(Frame("a"), "<key>format</key><integer>2</integer>"
                                            "<key>realTextureFileName</key><string>art/real.png</string>"))),
                ElementsAre("art/real.png"));

    const std::string unnamed = R"(<plist><dict><key>frames</key><dict>)" + Frame("a") + R"(</dict>
        <key>metadata</key><dict><key>format</key><integer>2</integer><key>size</key><string>{100,200}</string>
        <key>textureFileName</key><string></string></dict></dict></plist>)";
    // The name is the plist's own with the extension replaced, and it is given as a URL, so the
    // space becomes %20.
    EXPECT_THAT(url(*LoadModelBytes("my sheet.plist", unnamed)), ElementsAre("my%20sheet.png"));
}

// This oldest layout has a texture dictionary with the image's size instead of metadata, and
// spells out x, y, width and height as separate keys. The image takes its name from the plist:
// old.plist gives old.png.
TEST(Cocos2d, FormatZeroGivesEachNumberItsOwnKey)
{
    // The frame's centre lies 5 pixels left of and 10 above the untrimmed frame's centre.
    const auto root = LoadModelBytes("old.plist", R"(<plist><dict>
        <key>texture</key><dict><key>width</key><integer>100</integer><key>height</key><integer>200</integer></dict>
        <key>frames</key><dict><key>walk1.png</key><dict>
            <key>x</key><integer>10</integer><key>y</key><real>20</real>
            <key>width</key><integer>30</integer><key>height</key><integer>40</integer>
            <key>offsetX</key><real>-5</real><key>offsetY</key><real>10</real>
            <key>originalWidth</key><integer>40</integer><key>originalHeight</key><integer>-60</integer>
        </dict></dict></dict></plist>)");
    EXPECT_THAT(FindNode<TImageTextureNode>(*root).Url(), ElementsAre("old.png"));
    const auto& triangles = FindNode<TTriangleSetNode>(*root);
    // An upright frame starts at its top left corner: 10 / 100 to 40 / 100 across, and 1 - 20 /
    // 200 to 1 - 60 / 200 down.
    EXPECT_THAT(Expect<TTextureCoordinateNode>(triangles.FdTexCoord.Value()).FdPoint.Items(),
                AreNear(std::vector{Vector2(0.1f, 0.9f), Vector2(0.4f, 0.9f), Vector2(0.4f, 0.7f), Vector2(0.1f, 0.9f),
                                    Vector2(0.4f, 0.7f), Vector2(0.1f, 0.7f)}));
    const auto& points = Expect<TCoordinateNode>(triangles.FdCoord.Value()).FdPoint.Items();
    // The centre (-5, 10) less half of the width 30 and plus half of the height 40 gives (-20,
    // 30). Point 2, the opposite corner, is (-5 + 15, 10 - 20) = (10, -10).
    EXPECT_THAT(points[0], IsNear(Vector3(-20, 30, 0), 1e-4));
    EXPECT_THAT(points[2], IsNear(Vector3(10, -10, 0), 1e-4));
    EXPECT_NE(TryFindNodeByName(*root, "walk"), nullptr);

    EXPECT_ERROR(LoadModelBytes("old.plist", R"(<plist><dict>
        <key>texture</key><dict><key>width</key><integer>1</integer><key>height</key><integer>1</integer></dict>
        <key>frames</key><dict><key>a</key><dict><key>x</key><integer>0</integer></dict></dict></dict></plist>)"),
                 EError, "frame data incomplete.");
}

// Each case pairs a file holding one unusable number with the same file holding 0 in that place,
// and both must give equal points. The rest of the frame therefore has to survive the bad number.
TEST(Cocos2d, ANumberThatIsInfiniteOrNotANumberCostsItselfAlone)
{
    // The return type is deduced as a value, so the caller gets a copy of the points that does not
    // depend on the life of the scene.
    const auto points = [](const TNodePtr<TX3DRootNode>& root) {
        return Expect<TCoordinateNode>(FindNode<TTriangleSetNode>(*root).FdCoord.Value()).FdPoint.Items();
    };
    const auto anchored = [](std::string_view anchor) {
        return Plist(Frame("a.png", "<key>frame</key><string>{{0,0},{10,20}}</string><key>anchor</key><string>" +
                                        std::string(anchor) + "</string>"));
    };
    // The line breaks of this raw string fall inside some integer elements, so reading "10" here
    // also relies on white space around a number being ignored.
    const auto old = [](std::string_view offsetX) {
        return R"(<plist><dict><key>texture</key><dict><key>width</key><integer>100</integer><key>height</key>
            <integer>200</integer></dict><key>frames</key><dict><key>walk1.png</key><dict><key>x</key><integer>10
            </integer><key>y</key><real>20</real><key>width</key><integer>30</integer><key>height</key><integer>40
            </integer><key>offsetX</key><real>)" +
               std::string(offsetX) + "</real></dict></dict></dict></plist>";
    };
    // 1e39 is a proper decimal number but exceeds the largest float, about 3.4e38, so it counts as
    // infinite just as -INF does.
    const std::pair<std::string, std::string> cases[] = {
        {anchored("{nan,0.5}"), anchored("{0,0.5}")},
        {anchored("{0.5,1e39}"), anchored("{0.5,0}")},
        {old("-INF"), old("0")},
    };
    for (const auto& [file, asRead] : cases) {
        const TCapturedWarnings warnings;
        // Both loads happen under one capture, so the single warning expected below also shows
        // that the file with the plain 0 adds none.
        EXPECT_EQ(points(Load(file)), points(Load(asRead))) << file;
        EXPECT_THAT(warnings.Texts(),
                    ElementsAre("Cocos2d: 1 number of the file is infinite or not a number, and is read as 0"))
            << file;
    }
}

TEST(Cocos2d, BrokenFilesRaise)
{
    const TCapturedWarnings warnings;
    EXPECT_ERROR(Load("<dict/>"), EError, "plist node not found.");
    EXPECT_ERROR(Load("<plist><dict><key>textures</key><dict/></dict></plist>"), EError,
                 "file version 1 is unsupported.");
    EXPECT_ERROR(Load("<plist><dict><key>frames</key><dict/></dict></plist>"), EError, "metadata dict node not found.");
    // This file has no metadata either; the error expected is about the frames, so their type is
    // checked before the metadata is looked for.
    EXPECT_ERROR(Load("<plist><dict><key>frames</key><string/></dict></plist>"), EError, "dict node expected.");
    EXPECT_ERROR(Load(Plist(Frame("a", ""))), EError, "frame data incomplete.");
    // The document holds two sizes, this one and the valid one that Plist adds after it. The
    // malformed first one, with no comma, must raise and not be passed over for the second.
    EXPECT_ERROR(Load(Plist("", "<key>size</key><string>{1 2}</string>")), EError, "invalid size.");
    EXPECT_THAT(warnings.Texts(), testing::Contains(R"(Cocos2d: Invalid dual value "{1 2}".)"));
}

TEST(Cocos2d, ABadNumberIsSaidToBeOfItsKeyAndLine)
{
    // The frames begin on line 2, the metadata on line 3.
    const std::pair<std::string, std::string> cases[] = {
        {Plist("\n" + Frame("a.png", "<key>frame</key><string>{{0,0},{1.5,2}}</string>")),
         R"(Invalid value of key "frame" in frame "a.png" at line 3: "1.5" is an invalid integer)"},
        {Plist("\n" + Frame("b.png", "\n\n<key>sourceColorRect</key>\n<string>{{0,0},{99999999999,2}}</string>")),
         R"(Invalid value of key "sourceColorRect" in frame "b.png" at line 6: "99999999999" is an invalid integer)"},
        {Plist(Frame("c.png"), "\n<key>format</key><integer>two</integer>"),
         R"(Invalid value of key "format" in metadata at line 4: "two" is an invalid integer)"},
        {Plist(Frame("d.png", "<key>frame</key><string>{{0,0},{1,2}}</string><key>anchor</key><string>{x,0}</string>")),
         R"(Invalid value of key "anchor" in frame "d.png" at line 2: "x" is an invalid float)"},
    };
    for (const auto& [plist, message] : cases)
        EXPECT_ERROR(Load(plist), EConvertError, message);

    // Format 3 reads its own keys.
    EXPECT_ERROR(Load(Plist(Frame("e.png", "<key>textureRect</key><string>{{0,0},{1,4294967296}}</string>"),
                            "<key>format</key><integer>3</integer>")),
                 EConvertError, R"(Invalid value of key "textureRect" in frame "e.png" at line 2)");
}

} // namespace
} // namespace tarn
