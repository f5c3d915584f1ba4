/*
 * Feeds small atlas and skeleton texts, written out in the tests, to the Spine reader and compares
 * the results with numbers worked out by hand. The atlas and timeline tests call the parsers
 * directly, while the skeleton tests write files to a temporary folder, load them by URL and look
 * up nodes by the names that the loader builds from bones, slots, attachments and animations. An
 * atlas has to be in the folder before the skeleton is loaded, because the loader looks for it at
 * that moment. Warnings are part of the contract: a capture object declared before a load collects
 * them, and many tests compare the whole list, so an extra or repeated warning fails them too.
 */
#include "base/Guards.h"
#include "base/json/Json.h"
#include "base/url/Uri.h"
#include "formats/Models.h"
#include "formats/spine/Atlas.h"
#include "formats/spine/BoneTimelines.h"
#include "formats/spine/Bones.h"
#include "formats/spine/SpineReadError.h"
#include "math/Directions.h"
#include "support/Errors.h"
#include "support/MathMatchers.h"
#include "support/TemporaryFolder.h"
#include "support/Warnings.h"
#include "x3d/Version.h"
#include "x3d/graph/Search.h"
#include "x3d/load/LoadSave.h"
#include "x3d/nodes/eventutilities/IntegerSequencerNode.h"
#include "x3d/nodes/grouping/GroupingNodes.h"
#include "x3d/nodes/interpolation/CoordinateInterpolatorNode.h"
#include "x3d/nodes/interpolation/CubicBezierCoordinateInterpolatorNode.h"
#include "x3d/nodes/interpolation/CubicBezierPositionInterpolatorNode.h"
#include "x3d/nodes/interpolation/OrientationInterpolatorNode.h"
#include "x3d/nodes/interpolation/PositionInterpolatorNode.h"
#include "x3d/nodes/interpolation/ScalarInterpolatorNode.h"
#include "x3d/nodes/nurbs/NurbsCurveNode.h"
#include "x3d/nodes/rendering/ClipPlaneNode.h"
#include "x3d/nodes/rendering/CoordinateNode.h"
#include "x3d/nodes/rendering/IndexedTriangleSetNode.h"
#include "x3d/nodes/shape/AppearanceNode.h"
#include "x3d/nodes/shape/UnlitMaterialNode.h"
#include "x3d/nodes/tarnengine/OrientationInterpolator2DNode.h"
#include "x3d/nodes/texturing/ImageTextureNode.h"
#include "x3d/nodes/texturing/TextureCoordinateNode.h"
#include "x3d/nodes/texturing/TexturePropertiesNode.h"
#include "x3d/nodes/time/TimeSensorNode.h"

using testing::AnyOf;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsSupersetOf;
using testing::Not;

namespace tarn {
namespace {

/// A skeleton file, and its atlas when one is given, loaded through its URL with that anchor.
struct TSpineFiles {
    // Shared by the loads of one test: a second skeleton replaces the first under the same file
    // name, while an atlas written once stays and serves the later loads as well.
    TTemporaryFolder Folder;

    // The anchor is passed with its "#", as in "#skin:blue". The file name matters beyond the
    // extension, since the loader derives the names of the atlases it tries from it.
    TNodePtr<TX3DRootNode> Load(std::string_view skeleton, std::string_view anchor = {},
                                std::string_view fileName = "model.json")
    {
        // Repeated at each load, so that a test that runs alone finds the formats registered;
        // registering them again has to stay harmless.
        RegisterAllFormats();
        // The anchor is appended after the conversion to a URL, because a "#" that went through it
        // would count as part of the file name.
        return LoadNode(FilenameToUriSafe(Folder.Write(fileName, skeleton)) + std::string(anchor));
    }
};

/// A skeleton with the root bone and the slots "s0", "s1" … on it, each showing "x", and those members after.
std::string Skeleton(int slotCount, std::string_view members, std::string_view version = "3.8.99")
{
    // For two slots this becomes the items "s0" and "s1" with one comma between them; the order
    // counts, because a slot's place in the list decides its depth.
    std::string slots;
    for (int i = 0; i < slotCount; ++i)
        slots += FormatDot("{}{{\"name\": \"s{}\", \"bone\": \"root\", \"attachment\": \"x\"}}", i ? ", " : "", i);
    // Doubled braces are literal ones in the format. The members come in as an argument, so their
    // own braces stay single, and they must not be empty, since a comma stands before them.
    return FormatDot(R"({{"skeleton": {{"spine": "{}"}}, "bones": [{{"name": "root"}}], "slots": [{}], {}}})", version,
                     slots, members);
}

// Gives a reference, so it is meant for nodes that have to exist. Tests that expect a node to be
// absent call TryFindNodeByName and compare its result with null.
template <class T>
T& Named(TX3DNode& root, std::string_view name)
{
    return FindNodeByName<T>(root, name);
}

// Parses one text with both generations of region members ("xy" and "size", or "bounds" and
// "offsets"), then builds the nodes, then computes the texture coordinates, and checks what each
// step leaves behind.
TEST(SpineAtlas, ReadsPagesRegionsAndTheirTextureCoordinates)
{
    spine::TAtlas atlas;
    // The text mixes the line endings \n, \r\n and \n\r and begins with empty lines, none of which
    // may start a page or a region. The empty line before "b.png" is what ends the first page.
    atlas.Parse(
        "\n\n"
        "a.png\r\nsize: 200, 100\r\nfilter: Linear, Linear\r\nrepeat: none\r\n"
        "quad\r\n  xy: 0, 0\r\n  size: 100, 50\r\n"
        "turned\n  bounds: 20, 10, 40, 30\n  rotate: 90\n"
        "trimmed\n  bounds: 2, 4, 100, 50\n  offsets: 10, 5, 120, 60\n"
        "\n"
        "b.png\n\rsize: 10,10\n\rfilter: Nearest,Nearest\n\rpma: true\n\rquad\n\r  xy: 5, 5\n\r  size: 5, 5\n\r");
    // The checks below index into both lists, so these two stop the test instead of reading past
    // the end.
    ASSERT_EQ(atlas.Pages.size(), 2u);
    ASSERT_EQ(atlas.Pages[0].Regions.size(), 3u);
    EXPECT_EQ(atlas.Pages[0].Filter, "AVG_PIXEL");
    EXPECT_EQ(atlas.Pages[1].Filter, "NEAREST_PIXEL");
    EXPECT_EQ(atlas.Pages[1].Regions.size(), 1u);

    // Pixels that the atlas keeps unfiltered stay sharp; others take the renderer's filtering.
    const TCapturedWarnings warnings;
    // Creates the page nodes that the next checks read, and is also the step that reports the
    // premultiplied alpha; the capture therefore has to exist before it.
    atlas.BuildNodes("");
    EXPECT_THAT(warnings.Texts(),
                ElementsAre(HasSubstr(R"(premultiplied alpha of the atlas page "b.png" is not read)")));
    const auto& sharp = Expect<TTexturePropertiesNode>(atlas.Pages[1].Node->FdTextureProperties.Value());
    EXPECT_EQ(sharp.FdMinificationFilter.Value(), "NEAREST_PIXEL");
    EXPECT_EQ(sharp.FdMagnificationFilter.Value(), "NEAREST_PIXEL");
    const auto& smooth = Expect<TTexturePropertiesNode>(atlas.Pages[0].Node->FdTextureProperties.Value());
    EXPECT_EQ(smooth.FdMinificationFilter.Value(), "DEFAULT");

    // Texture coordinates are pixels divided by the size of the region's own page, so they are
    // computed page by page, and before any TexCoord or TexRect is read below.
    for (spine::TAtlasPage& page : atlas.Pages)
        for (spine::TAtlasRegion& region : page.Regions)
            region.CalculateTexCoord(page.Size.X, page.Size.Y);
    // Both pages have a "quad", and the one of the first page is found. Its 100 by 50 pixels at
    // the top left of a 200 by 100 page span 0 to 0.5 across. Atlas rows count downwards and
    // texture coordinates upwards, so the rows 0 to 50 become 1 down to 0.5. The second page's
    // "quad" would start at 0.5 across.
    const spine::TAtlasRegion& quad = *atlas.Find("quad")->second;
    EXPECT_THAT(quad.TexCoord, ElementsAre(IsNear(Vector2(0, 0.5)), IsNear(Vector2(0.5, 0.5)), IsNear(Vector2(0.5, 1)),
                                           IsNear(Vector2(0, 1))));
    // Without offsets nothing was trimmed, so the region fills the whole rectangle of its
    // attachment, from 0 to 1.
    EXPECT_THAT(quad.TexRect.UpperRight, IsNear(Vector2(1, 1)));

    // A turned region maps the attachment's bottom-left corner to its lower-right corner in the page.
    const spine::TAtlasRegion& turned = *atlas.Find("turned")->second;
    // The bounds give the size before turning, 40 by 30, so the region takes 30 across and 40 down
    // in the page: 20/200 = 0.1 to 50/200 = 0.25, and 1 - 10/100 = 0.9 to 1 - 50/100 = 0.5.
    EXPECT_THAT(turned.TexCoord, ElementsAre(IsNear(Vector2(0.25, 0.5)), IsNear(Vector2(0.25, 0.9)),
                                             IsNear(Vector2(0.1, 0.9)), IsNear(Vector2(0.1, 0.5))));

    // The offsets say that 100 by 50 pixels are left of an image of 120 by 60, starting at (10,
    // 5). TexRect holds that part as fractions of the full image, so its far corner is (10 +
    // 100)/120 and (5 + 50)/60.
    const spine::TAtlasRegion& trimmed = *atlas.Find("trimmed")->second;
    EXPECT_EQ(trimmed.XY, TVector2Integer(2, 4));
    EXPECT_EQ(trimmed.Size, TVector2Integer(100, 50));
    EXPECT_THAT(trimmed.TexRect.LowerLeft, IsNear(Vector2(10.0f / 120, 5.0f / 60)));
    EXPECT_THAT(trimmed.TexRect.UpperRight, IsNear(Vector2(110.0f / 120, 55.0f / 60)));
}

// The second name of the pair decides, and the first is accepted whatever it is: "Linear,Nearest"
// is sharp and "Nearest,Linear" is smooth. The space after the comma is optional.
TEST(SpineAtlas, APageLooksAsItsMagnifyingFilterSays)
{
    // Exporters pair a filter of mipmaps, or another, with either: none of them refuses the atlas.
    const std::pair<std::string_view, std::string_view> cases[] = {{"MipMapLinearLinear,Linear", "AVG_PIXEL"},
                                                                   {"MipMap, Nearest", "NEAREST_PIXEL"},
                                                                   {"Linear,Nearest", "NEAREST_PIXEL"},
                                                                   {"Nearest,Linear", "AVG_PIXEL"}};
    for (const auto& [filter, expected] : cases) {
        // A fresh atlas for each case, so that the count of one page holds.
        spine::TAtlas atlas;
        atlas.Parse("a.png\nfilter: " + std::string(filter) + "\n");
        ASSERT_EQ(atlas.Pages.size(), 1u);
        // The filter is printed on failure, since the expected value alone fits two of the cases.
        EXPECT_EQ(atlas.Pages[0].Filter, expected) << filter;
    }
}

// Each text breaks one rule, and the message has to quote the offending value or line. Lines are
// quoted as they stand, which is why the "bounds" message keeps the two leading spaces.
TEST(SpineAtlas, RefusesWhatItCannotRead)
{
    // An unknown name is reported differently before the first region of a page and within a
    // region. A known name with a value that does not fit, such as three numbers for "bounds" or a
    // turn of 180, ends up in the same message as an unknown one.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"a.png\nfilter: Linear, Blurred\n", "Unsupported filter mode \"Linear, Blurred\""},
        {"a.png\nfilter: Linear\n", "Unsupported filter mode \"Linear\""},
        {"a.png\nrepeat: xy\n", "Unsupported repeat mode \"xy\""},
        {"a.png\nsize: 100\n", "Cannot split a vector of 2 integers \"100\" by a comma"},
        {"a.png\nsize: 1,x\n", "Invalid integer value in vector of 2 integers \"1,x\""},
        {"a.png\nwhat: 1\n", "Unhandled name:value pair (outside region) \"what: 1\""},
        {"a.png\nr\n  index: x\n", "Invalid integer value \"x\""},
        {"a.png\nr\n  bounds: 1, 2, 3\n", "Unhandled name:value pair (inside region) \"  bounds: 1, 2, 3\""},
        {"a.png\nr\n  rotate: 180\n", "Unhandled name:value pair (inside region)"}};
    for (const auto& [text, message] : cases) {
        // The "bounds" case warns before it throws; captured here, that warning stays within its
        // own case.
        const TCapturedWarnings warnings;
        spine::TAtlas atlas;
        EXPECT_ERROR(atlas.Parse(text), ESpineReadError, message);
    }

    const TCapturedWarnings warnings;
    spine::TAtlas atlas;
    // The refusal itself only quotes the line. The warning that precedes it tells the reason, that
    // four numbers were wanted and three came.
    EXPECT_ANY_THROW(atlas.Parse("a.png\nr\n  bounds: 1, 2, 3\n"));
    EXPECT_THAT(warnings.Texts(), ElementsAre("Expected 4 values for \"bounds\", got 3 values"));
}

TEST(SpineTimeline, HoldsOutsideItsKeyframesAndEasesBetweenThem)
{
    // A bone with its default setup, so the keyframe values come back without any offset from the
    // bone.
    const spine::TBone bone;
    spine::TBoneTimeline timeline(spine::TBoneTimelineKind::Translate, bone);
    // "y" is left out everywhere and reads as 0. Two of the three keyframes have no curve, to set
    // straight segments beside the eased one.
    const TJsonItem keyframes = TJson::Parse(
        R"([{"time": 0.5, "x": 2, "curve": [0.25, 0, 0.75, 1]}, {"time": 1.5, "x": 4}, {"time": 2.5, "x": 6}])");
    // The flag is false for the curves of files before version 4, whose numbers are used
    // unchanged.
    timeline.Parse(keyframes.AsArray(), false);

    // Before version 4 the curve is given as fractions already.
    EXPECT_THAT(timeline.CurveControlPoints,
                ElementsAre(Vector4(0.25f, 0, 0.75f, 1), Vector4(0, 0, 1, 1), Vector4(0, 0, 1, 1)));
    // At 0.2 the first keyframe, at 0.5, has not been reached, so its value 2 holds. At 9 the last
    // one, at 2.5, is long past, so its value 6 holds. Nothing is extrapolated.
    EXPECT_EQ(timeline.ValueAt(0.2f), Vector2(2, 0));
    EXPECT_EQ(timeline.ValueAt(9), Vector2(6, 0));
    // The curve is symmetric about its middle, so half the time of the segment from 0.5 to 1.5
    // gives half the way from 2 to 4. The tolerance leaves room for an approximate solution of the
    // curve.
    EXPECT_THAT(timeline.ValueAt(1), IsNear(Vector2(3, 0), 0.02f));
    // Linear progress would give 2.4.
    EXPECT_NEAR(timeline.ValueAt(0.7f).X, 2.26f, 0.01f);
    // Three quarters of the straight segment from 1.5 to 2.5, so 4 + 0.75 * 2 = 5.5.
    EXPECT_THAT(timeline.ValueAt(2.25f), IsNear(Vector2(5.5f, 0)));
}

// Follows one region attachment from the files to the graph: its corners, its texture coordinates,
// the place of its slot and its material. The skeleton has no "skeleton" member, which is
// accepted, since "bones" is there.
TEST(Spine, BuildsARegionFromItsAtlasAndShowsItsSlotColor)
{
    TSpineFiles files;
    // The atlas shares the base name of "model.json", which is how the loader finds it without an
    // anchor.
    files.Folder.Write("model.atlas", "page.png\nsize: 200,100\nregion\n  xy: 0, 0\n  size: 100, 50\n"
                                      "other\n  xy: 0, 0\n  size: 10, 10\n");
    const auto root = files.Load(R"({
        "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 5}],
        "slots": [{"name": "a", "bone": "root"}, {"name": "b", "bone": "arm", "attachment": "region",
                   "color": "ff000080"}],
        "skins": {"default": {"b": {"region": {"width": 100, "height": 50}}}}})");

    // The region is centred on its slot, so a width of 100 and a height of 50 give corners at 50
    // and 25 to either side. They run from the bottom left counterclockwise, and the texture
    // coordinates below have to keep that order.
    const auto& coord = Named<TCoordinateNode>(*root, "Coordinate_Slot_b_Attachment_region");
    EXPECT_THAT(coord.FdPoint.Items(), ElementsAre(IsNear(Vector3(-50, -25, 0)), IsNear(Vector3(50, -25, 0)),
                                                   IsNear(Vector3(50, 25, 0)), IsNear(Vector3(-50, 25, 0))));
    const auto& quad = FindNode<TIndexedTriangleSetNode>(Named<TTransformNode>(*root, "Slot_b_Attachment_region"));
    EXPECT_THAT(Expect<TTextureCoordinateNode>(quad.TexCoord()).FdPoint.Items(),
                ElementsAre(IsNear(Vector2(0, 0.5)), IsNear(Vector2(0.5, 0.5)), IsNear(Vector2(0.5, 1)),
                            IsNear(Vector2(0, 1))));

    // The second slot sits in front of the first, on its own bone; the first shows nothing.
    auto& slot = Named<TTransformNode>(Named<TTransformNode>(*root, "Bone_arm"), "SlotTransform_b");
    // The slot is the second in the list, hence one step of 0.01 towards the viewer. The bone's
    // own shift of 5 is not in it, because it belongs to the transform of the bone around it.
    EXPECT_THAT(slot.Translation(), IsNear(Vector3(0, 0, 0.01f)));
    // A slot without an attachment still gets its Switch, with an empty child as its first.
    EXPECT_EQ(Named<TSwitchNode>(*root, "SlotSwitch_a").FdChildren.Item(0)->X3DName(), "SlotEmptyAttachment_a");
    // The color "ff000080" is red, green, blue and alpha in two hexadecimal digits each. Alpha
    // 0x80 is 128 of 255, and X3D wants transparency, so it becomes 1 - 128/255, about 0.498.
    const auto& material = Named<TUnlitMaterialNode>(*root, "Material_Slot_b_Attachment_region");
    EXPECT_EQ(material.EmissiveColor(), Vector3(1, 0, 0));
    EXPECT_NEAR(material.Transparency(), 1 - 128 / 255.0, 1e-6);
}

// Both meshes have the same vertices and uvs and differ only in their region, so a difference in
// the result comes from the atlas alone.
TEST(Spine, TexturesAMeshFromItsRegionAlsoWhereTheAtlasTurnsIt)
{
    TSpineFiles files;
    files.Folder.Write("model.atlas", "page.png\nsize: 200,100\nupright\n  bounds: 0, 0, 100, 50\n"
                                      "turned\n  bounds: 20, 10, 40, 30\n  rotate: true\n");
    // The uvs count downwards from the top of the image, so (0, 1) is its bottom left corner. The
    // single triangle leaves the fourth vertex unused, and its coordinates are kept all the same.
    const auto root = files.Load(R"({
        "bones": [{"name": "root"}],
        "slots": [{"name": "a", "bone": "root", "attachment": "upright"},
                  {"name": "b", "bone": "root", "attachment": "turned"}],
        "skins": {"default": {
            "a": {"upright": {"type": "mesh", "uvs": [0, 1, 1, 1, 1, 0, 0, 0], "triangles": [0, 1, 2],
                              "vertices": [0, 0, 1, 0, 1, 1, 0, 1]}},
            "b": {"turned": {"type": "mesh", "uvs": [0, 1, 1, 1, 1, 0, 0, 0], "triangles": [0, 1, 2],
                             "vertices": [0, 0, 1, 0, 1, 1, 0, 1]}}}}})");

    // The image's corners from the bottom-left on land on the region's corners in the same order.
    const auto texCoords = [&](std::string_view name) {
        const auto& mesh = FindNode<TIndexedTriangleSetNode>(Named<TTransformNode>(*root, name));
        return Expect<TTextureCoordinateNode>(mesh.TexCoord()).FdPoint.Items();
    };
    // The upright region covers the left half and the upper half of the page, so (0, 1) lands on
    // (0, 0.5) and (1, 0) on (0.5, 1).
    EXPECT_THAT(texCoords("Slot_a_Attachment_upright"), ElementsAre(IsNear(Vector2(0, 0.5)), IsNear(Vector2(0.5, 0.5)),
                                                                    IsNear(Vector2(0.5, 1)), IsNear(Vector2(0, 1))));
    // Turned by 90 degrees, the image's bottom edge runs up the right side of the region: (0, 1)
    // lands on (0.25, 0.5) and (1, 1) on (0.25, 0.9). These are the same corners as for a region
    // attachment with these bounds.
    EXPECT_THAT(texCoords("Slot_b_Attachment_turned"),
                ElementsAre(IsNear(Vector2(0.25, 0.5)), IsNear(Vector2(0.25, 0.9)), IsNear(Vector2(0.1, 0.9)),
                            IsNear(Vector2(0.1, 0.5))));
}

// Three ways lead to an atlas, by a name derived from the skeleton's, by the anchor, and by the
// name without an ending like "-PRO". Without an atlas, the images themselves are used.
TEST(Spine, FindsItsAtlasOrLoadsOneImageForEachAttachment)
{
    // The attachment of "s1" is filed under "x", calls itself "y" and has the path "x". Sharing
    // the image of "s0" at the end shows that the path wins over the name.
    const std::string skeleton = Skeleton(
        2,
        R"("skins": {"default": {"s0": {"x": {"width": 2, "height": 2}}, "s1": {"x": {"name": "y", "path": "x"}}}})");
    {
        // Each block has a folder of its own, so that no atlas of one block lies beside the
        // skeleton of the next. The page name in the texture's name tells which atlas was read.
        TSpineFiles files;
        files.Folder.Write("model_tex.atlas", "page.png\nsize: 4,4\nx\n  xy: 0, 0\n  size: 2, 2\n");
        const auto root = files.Load(skeleton);
        EXPECT_EQ(Named<TAppearanceNode>(*root, "Appearance_Slot_s0_Attachment_x").Texture()->X3DName(),
                  "Page_page.png");
    }
    {
        TSpineFiles files;
        files.Folder.Write("chosen.atlas", "other.png\nsize: 4,4\nx\n  xy: 0, 0\n  size: 2, 2\n");
        // The anchor names the atlas without its extension. The name has nothing in common with
        // "model.json", so without the anchor it would have no link to the skeleton.
        const auto root = files.Load(skeleton, "#atlas:chosen");
        EXPECT_EQ(Named<TAppearanceNode>(*root, "Appearance_Slot_s0_Attachment_x").Texture()->X3DName(),
                  "Page_other.png");
    }
    {
        TSpineFiles files;
        files.Folder.Write("model.atlas", "exported.png\nsize: 4,4\nx\n  xy: 0, 0\n  size: 2, 2\n");
        const auto root = files.Load(skeleton, {}, "model-PRO.json");
        EXPECT_EQ(Named<TAppearanceNode>(*root, "Appearance_Slot_s0_Attachment_x").Texture()->X3DName(),
                  "Page_exported.png");
    }

    TSpineFiles files;
    const auto root = files.Load(skeleton);
    const auto* texture = Named<TAppearanceNode>(*root, "Appearance_Slot_s0_Attachment_x").Texture();
    // Compares the nodes themselves and not their contents: two attachments with one image share
    // one texture node.
    EXPECT_EQ(texture, Named<TAppearanceNode>(*root, "Appearance_Slot_s1_Attachment_x").Texture());
    // The folder holds no such image, so loading a skeleton must not depend on opening it. The
    // cast is there because Texture() gives a const pointer here.
    EXPECT_THAT(Expect<TImageTextureNode>(const_cast<TAbstractTextureNode*>(texture)).FdUrl.Items(),
                ElementsAre("images/x.png"));
}

// The same attachment is 2 wide in the default skin and 4 wide in "blue", so the width tells which
// skin was built.
TEST(Spine, ChoosesTheSkinOfTheAnchor)
{
    const std::string skeleton = Skeleton(1, R"("skins": {"blue": {"s0": {"x": {"width": 4, "height": 4}}},
        "default": {"s0": {"x": {"width": 2, "height": 2}}}, "red": {}})");
    // Returns the X of the second corner, which is half the width, since the region is centred: 1
    // for the default skin and 2 for "blue".
    const auto widthOf = [](TX3DRootNode& root) {
        return FindNode<TCoordinateNode>(*NodeCast<TSwitchNode>(&Named<TSwitchNode>(root, "SlotSwitch_s0")))
            .FdPoint.Items()[1]
            .X;
    };

    TSpineFiles files;
    EXPECT_EQ(widthOf(*files.Load(skeleton)), 1);
    EXPECT_EQ(widthOf(*files.Load(skeleton, "#skin:blue")), 2);

    const TCapturedWarnings warnings;
    // Both parts of the anchor name a skin, the first without the "skin:" prefix, which is
    // accepted with a warning. The later name wins with a second warning, so "blue" is built and
    // not "red", which is empty.
    EXPECT_EQ(widthOf(*files.Load(skeleton, "#red,skin:blue")), 2);
    EXPECT_THAT(warnings.Texts(),
                ElementsAre(HasSubstr("without \"skin:\""), HasSubstr("Multiple skin names given in Spine URL")));
}

// This layout wraps everything in an "armature", uses singular names, keeps a bone's numbers in a
// "transform" and names the bone of a slot "parent". It has to lead to the same nodes as the other
// layout.
TEST(Spine, ReadsTheDragonBonesLayout)
{
    TSpineFiles files;
    // The skin is called "first" and is shown though no anchor asks for it, so no skin named
    // "default" is needed here.
    const auto root = files.Load(R"({"armature": [{
        "bone": [{"name": "root", "transform": {"x": 3, "scX": 2}}, {"name": "arm", "parent": "root", "transform": {}}],
        "slot": [{"name": "s", "parent": "arm", "attachment": "x"}],
        "skin": [{"name": "first", "s": {"x": {"width": 2, "height": 2}}}]}]})");
    // Only "x" and "scX" are given, so the others keep their defaults, 0 for a position and 1 for
    // a scale.
    const auto& bone = Named<TTransformNode>(*root, "Bone_root");
    EXPECT_EQ(bone.Translation(), Vector3(3, 0, 0));
    EXPECT_EQ(bone.Scale(), Vector3(2, 1, 1));
    EXPECT_NE(TryFindNodeByName(Named<TTransformNode>(*root, "Bone_arm"), "Slot_s_Attachment_x"), nullptr);

    // An empty "transform" is accepted, as for "arm" above, but a missing one is an error, and so
    // is a list without any armature.
    EXPECT_ERROR(files.Load(R"({"armature": []})"), ESpineReadError, "Dragon Bones JSON skeleton: no armatures");
    EXPECT_ERROR(files.Load(R"({"armature": [{"bone": [{"name": "root"}]}]})"), ESpineReadError,
                 "Missing \"transform\" of Dragon Bones bone \"root\"");
}

// An empty file and a skeleton that has nothing to show both give an empty root node and not an
// error. The second one also says why.
TEST(Spine, LoadsNothingWithoutADefaultSkin)
{
    TSpineFiles files;
    EXPECT_TRUE(files.Load("")->FdChildren.Count() == 0);

    const TCapturedWarnings warnings;
    // The skin "other" is there but fills no slot, so there is nothing that could be shown in
    // place of the missing default skin.
    EXPECT_TRUE(files.Load(Skeleton(1, R"("skins": {"other": {}})"))->FdChildren.Count() == 0);
    EXPECT_THAT(warnings.Texts(),
                ElementsAre("Spine JSON skeleton: Missing \"default\" skin definition, Spine JSON is empty"));
}

// Each skeleton breaks one rule. Most cases check just the core of the message; the first and the
// last also check that the path of the file is appended.
TEST(Spine, RefusesBrokenSkeletonsNamingTheFile)
{
    // Declared before the cases, because the first expected message contains the path inside this
    // folder.
    TSpineFiles files;
    // A parent has to come before its children, so "a" with the later "b" as its parent fails as
    // not found, and only the first bone may have none. Keyframe times may not fall, as from 1 to
    // 0.5. A deformation that starts at 1 with two numbers would reach 3, past the mesh's 2. A
    // foreign document is described by its first four members and a count of the rest, here "1
    // more".
    const std::pair<std::string, std::string> cases[] = {
        // The file by its name, not as a URL.
        {"[1]", "Expected JSONObject at root (inside " + files.Folder.Path("model.json") + ")"},
        {R"({"skeleton": {}, "slots": []})", "Missing \"bones\" array"},
        // A document that is no skeleton at all says what it holds, once.
        {R"({"slots": [], "a": 1, "b": 2, "c": 3, "d": 4})",
         "The JSON file is not a Spine or Dragon Bones skeleton, which begins with \"skeleton\", \"bones\" or "
         "\"armature\": its object holds \"slots\", \"a\", \"b\", \"c\" and 1 more"},
        {R"({"tiledversion": "1.10.2", "type": "map", "layers": [], "width": 2})",
         "The JSON file holds a Tiled map, not a Spine or Dragon Bones skeleton; a Tiled map is read from its TMX "
         "file"},
        {R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}], "slots": []})", "Bone name \"b\" not found"},
        {R"({"bones": [{"name": "a"}, {"name": "b"}], "slots": []})", "Parent for bone \"b\" expected"},
        {R"({"bones": [{"name": "a"}, {"name": "b", "parent": "b"}], "slots": []})", "Bone \"b\" is its own parent"},
        {R"({"bones": [], "slots": []})", "\"bones\" array has no bones"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "x"}]})", "Bone name \"x\" not found"},
        {Skeleton(1, R"("skins": {"default": {}}, "animations": {"a": {"slots": {"x": {}}}})"),
         "Slot name \"x\" not found"},
        {Skeleton(1, R"("skins": {"default": {}}, "animations": {"a": {"bones": {"root": {"rotate": [
             {"time": 1, "angle": 5}, {"time": 0.5}]}}}})"),
         "Timeline must have increasing time values"},
        {Skeleton(1, R"("skins": {"default": {"s0": {"x": {"type": "mesh", "uvs": [0, 0], "vertices": [0, 0]}}}},
             "animations": {"a": {"deform": {"default": {"s0": {"x": [{"offset": 1, "vertices": [1, 1]}]}}}}})"),
         "Deformation of \"x\" goes past its 2 numbers"}};
    for (const auto& [skeleton, message] : cases)
        EXPECT_ERROR(files.Load(skeleton), ESpineReadError, message);

    // A file cut short.
    const std::string whole = Skeleton(1, R"("skins": {"default": {}})");
    // Half of a text that is valid as a whole fails in the JSON parser, before the Spine reader
    // has anything to judge, hence the more general error type.
    EXPECT_ERROR(files.Load(whole.substr(0, whole.size() / 2)), EError, "Parser error");

    // What is wrong in the atlas is said to be there, and the skeleton that led to it.
    files.Folder.Write("model.atlas", "page.png\nrepeat: xy\n");
    // The skeleton is sound now, so the failure comes from the atlas just written. The message
    // names both files, innermost first, since the user chose the skeleton and the fault is in the
    // other one.
    EXPECT_ERROR(files.Load(whole), ESpineReadError,
                 "Unsupported repeat mode \"xy\", in the atlas \"" + files.Folder.Path("model.atlas") + "\" (inside " +
                     files.Folder.Path("model.json") + ")");
}

// Neither attachment draws anything by itself: a path becomes a curve in a hidden shape, and a
// clipping polygon becomes clip planes.
TEST(Spine, KeepsPathsAsInvisibleCurvesAndClippingAsPlanes)
{
    TSpineFiles files;
    const TCapturedWarnings warnings;
    // The path lists nine points along the X axis, 18 numbers in all. The clipping polygon is a
    // triangle with a right angle at the origin.
    const auto root = files.Load(R"({"bones": [{"name": "root"}],
        "slots": [{"name": "p", "bone": "root", "attachment": "p"}, {"name": "c", "bone": "root", "attachment": "c"}],
        "skins": {"default": {
            "p": {"p": {"type": "path", "vertexCount": 9, "lengths": [1, 2, 3],
                        "vertices": [0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0]}},
            "c": {"c": {"type": "clipping", "vertexCount": 3, "vertices": [0, 0, 1, 0, 0, 1]}}}}})");

    const auto& path = Named<TTransformNode>(*root, "Slot_p_Attachment_p");
    EXPECT_FALSE(FindNode<TShapeNode>(const_cast<TTransformNode&>(path)).Visible());
    const auto& curve = FindNode<TNurbsCurveNode>(const_cast<TTransformNode&>(path));
    EXPECT_EQ(curve.Tessellation(), 70);
    // Two fewer than the nine points of the file, so the curve is not built from the raw list.
    EXPECT_EQ(Expect<TCoordinateNode>(curve.ControlPoint()).FdPoint.Count(), 7u);

    const auto& clipping = Named<TTransformNode>(*root, "Slot_c_Attachment_c");
    // One plane for each side of the triangle. The side from (0, 0) to (1, 0) comes first and
    // gives the normal (0, -1, 0) with no distance from the origin. The planes are built even
    // though the warning below is given.
    ASSERT_EQ(clipping.FdChildren.Count(), 3u);
    EXPECT_THAT(Expect<TClipPlaneNode>(clipping.FdChildren.Item(0)).Plane(), IsNear(Vector4(0, -1, 0, 0)));
    EXPECT_THAT(warnings.Texts(), ElementsAre("Spine: Spine \"clipping\" region type is not yet implemented"));
}

// Covers the way from an animation to its sensor and interpolators. Times in the file are seconds,
// while keys are fractions of the cycle, so the length of the animation has to be known before any
// key is right.
TEST(Spine, AnimatesBonesAndSlotsFromTheSensorOfEachAnimation)
{
    TSpineFiles files;
    const auto root = files.Load(Skeleton(1, R"(
        "skins": {"default": {"s0": {"x": {"width": 2, "height": 2}, "b": {"width": 4, "height": 4}}}},
        "animations": {
            "walk": {
                "bones": {"root": {
                    "translate": [{"time": 1, "curve": [1.5, 0, 1.5, 10, 1.5, 0, 1.5, 20]}, {"time": 2.5, "x": 10, "y": 20}],
                    "scale": [{"time": 0}, {"time": 1}]}},
                "slots": {"s0": {"attachment": [{"time": 0, "name": "b"}, {"time": 1.25, "name": "x"}],
                                 "color": [{"time": 0, "color": "ff000080"}]}}},
            "idle": {}}
    )",
                                          "4.1.00"));

    const auto& walk = Named<TTimeSensorNode>(*root, "walk");
    // The length is the time of the last keyframe of all the animation's timelines, here 2.5 from
    // "translate". An animation without keyframes gets 1, so that its cycle is not 0.
    EXPECT_EQ(walk.FdCycleInterval.Value(), 2.5);
    EXPECT_EQ(Named<TTimeSensorNode>(*root, "idle").FdCycleInterval.Value(), 1);
    // One exported name for each animation, "walk" and "idle".
    EXPECT_EQ(root->ExportedNames.size(), 2u);

    // From version 4 on a curve is in seconds and value units; the two components' curves are averaged.
    const auto& translate = Named<TCubicBezierPositionInterpolatorNode>(*root, "walk_BoneTimeline_translate_root");
    // The keyframes at 1 and 2.5 become 1/2.5 = 0.4 and 1. The curve's times are measured from the
    // start of its segment: (1.5 - 1)/1.5 is a third. Its end heights, 10 of 10 for x and 20 of 20
    // for y, are both 1, and so is their average.
    EXPECT_THAT(translate.FdKey.Items(), ElementsAre(0.4f, 1.0f));
    EXPECT_THAT(translate.FdControlPoints.Items(),
                ElementsAre(IsNear(Vector4(0.5f / 1.5f, 0, 0.5f / 1.5f, 1)), Vector4(0, 0, 1, 1)));
    // A scale that stays the setup one is dropped.
    EXPECT_EQ(TryFindNodeByName(*root, "walk_BoneTimeline_scale_root"), nullptr);

    // The attachment timeline adds to the names of the Switch's children.
    const auto& attachment = Named<TIntegerSequencerNode>(*root, "walk_SlotTimeline_attachment_s0");
    // The switch times 0 and 1.25 become 0 and 0.5 of the cycle. The values are indexes of the
    // Switch's children: "x", the setup attachment, is 0 and "b" is 1. The third child counted
    // below is the empty one.
    EXPECT_THAT(attachment.FdKey.Items(), ElementsAre(0.0f, 0.5f));
    EXPECT_THAT(attachment.FdKeyValue.Items(), ElementsAre(1, 0));
    EXPECT_EQ(Named<TSwitchNode>(*root, "SlotSwitch_s0").FdChildren.Count(), 3u);
    // A color timeline is split, with the alpha in an interpolator of its own, turned into
    // transparency like the color of a slot.
    EXPECT_THAT(Named<TScalarInterpolatorNode>(*root, "walk_SlotTimeline_alpha_s0").FdKeyValue.Items(),
                ElementsAre(testing::FloatNear(1 - 128 / 255.0f, 1e-6f)));
}

// A float ends near 3.4e38, so 1e39 is out of range though a double holds it, while 1e400 is too
// large for a double as well. All three spellings have to end the same way.
TEST(Spine, ANumberPastTheRangeOfAFloatKeepsTheDefaultOfItsMember)
{
    // A scale keeps its 1, which 0 would hide with all that the bone holds; an item of a list is read as 0.
    for (const std::string odd : {"1e39", "-1e39", "1e400"}) {
        TSpineFiles files;
        const TCapturedWarnings warnings;
        // The odd number stands in four places: the bone's "x" and "scaleX", the region's width
        // and the time of the middle keyframe. That is the 4 of the single warning below.
        const auto root = files.Load(FormatDot(R"({{
            "bones": [{{"name": "root", "x": {0}, "y": 2, "scaleX": {0}}}],
            "slots": [{{"name": "s0", "bone": "root", "attachment": "x"}}],
            "skins": {{"default": {{"s0": {{"x": {{"width": {0}, "height": 2}}}}}}}},
            "animations": {{"walk": {{"bones": {{"root": {{
                "translate": [{{"time": 0, "x": 1}}, {{"time": {0}, "x": 2}}, {{"time": 2, "x": 3}}]}}}}}}}}}})",
                                               odd));
        EXPECT_THAT(Named<TTransformNode>(*root, "Bone_root").Translation(), IsNear(Vector3(0, 2, 0)));
        EXPECT_THAT(Named<TTransformNode>(*root, "Bone_root").Scale(), IsNear(Vector3(1, 1, 1)));
        // The width falls back to 0, so the corners have no extent in X.
        EXPECT_THAT(Named<TCoordinateNode>(*root, "Coordinate_Slot_s0_Attachment_x").FdPoint.Items(),
                    Each(testing::Field(&TVector3::X, 0)));
        // The middle keyframe falls back to time 0 beside the first. Equal times are allowed, so
        // this does not become a refusal, and the keys are 0, 0 and 2/2 = 1.
        EXPECT_THAT(Named<TPositionInterpolatorNode>(*root, "walk_BoneTimeline_translate_root").FdKey.Items(),
                    ElementsAre(0, 0, 1));
        EXPECT_THAT(warnings.Texts(), ElementsAre("Spine: 4 numbers of the file are infinite or not a number; they "
                                                  "keep their defaults"));
    }
    TSpineFiles files;
    const TCapturedWarnings warnings;
    // Within a list there is no member with a default, so the number is read as 0 and the items
    // after it keep their places. The warning is worded accordingly.
    const auto root = files.Load(Skeleton(1, R"("skins": {"default": {"s0": {"x": {"type": "mesh",
        "uvs": [0, 0, 1, 0, 0, 1], "triangles": [0, 1, 2], "vertices": [0, 0, 1e39, 0, 0, 1]}}}})"));
    EXPECT_THAT(Named<TCoordinateNode>(*root, "Coordinate_Slot_s0_Attachment_x").FdPoint.Items()[1].X, 0);
    EXPECT_THAT(warnings.Texts(),
                ElementsAre("Spine: 1 number of the file is infinite or not a number, and is read as 0"));
}

// Three vertices allow the indexes 0 to 2. The triangle with 5 and the one with -1 are dropped as
// a whole, and a single warning counts both.
TEST(Spine, TrianglesThatNameMissingVerticesAreLeftOutOnce)
{
    TSpineFiles files;
    const TCapturedWarnings warnings;
    const auto root = files.Load(Skeleton(1, R"("skins": {"default": {"s0": {"x": {"type": "mesh",
        "uvs": [0, 0, 1, 0, 0, 1], "triangles": [0, 1, 2, 0, 2, 5, -1, 0, 1], "vertices": [0, 0, 1, 0, 0, 1]}}}})"));
    EXPECT_THAT(FindNode<TIndexedTriangleSetNode>(*root).FdIndex.Items(), ElementsAre(0, 1, 2));
    EXPECT_THAT(warnings.Texts(),
                ElementsAre("Spine: Left out 2 triangles that name points that the file does not have"));

    // The indexes of a last triangle that the list ends within are no triangle.
    const auto cut = files.Load(Skeleton(1, R"("skins": {"default": {"s0": {"x": {"type": "mesh",
        "uvs": [0, 0, 1, 0, 0, 1], "triangles": [0, 1, 2, 0, 2], "vertices": [0, 0, 1, 0, 0, 1]}}}})"));
    EXPECT_THAT(FindNode<TIndexedTriangleSetNode>(*cut).FdIndex.Items(), ElementsAre(0, 1, 2));
    // The capture spans both loads, so the warning of the first one is still at the front of the
    // list.
    EXPECT_THAT(warnings.Texts(),
                ElementsAre(HasSubstr("Left out 2 triangles"),
                            "Spine: Triangles list ends in the middle of the triangle, which is left out"));
}

// A linked mesh takes the points, triangles and uvs of its parent, and its texture from a region
// of its own. The parent is looked up in the skin that the link names, which need not be the one
// shown.
TEST(Spine, LinksMeshesToTheirParentInAnySkinWithTheirOwnRegion)
{
    // The parent is in the skin "base"; the linked mesh of "girl" textures the same triangles from its own region.
    const auto skeleton = [](std::string_view linkedMembers) {
        // The argument continues the object of the linked mesh right after its "parent", so it has
        // to start with a comma.
        return FormatDot(R"({{"skeleton": {{"spine": "4.2.0"}}, "bones": [{{"name": "root"}}],
            "slots": [{{"name": "foot", "bone": "root", "attachment": "foot"}}],
            "skins": [{{"name": "base", "attachments": {{"foot": {{"foot": {{"type": "mesh",
                "uvs": [0, 1, 1, 1, 0, 0], "triangles": [0, 1, 2], "vertices": [0, 0, 4, 0, 0, 4]}}}}}}}},
                {{"name": "girl", "attachments": {{"foot": {{"foot": {{"type": "linkedmesh", "name": "girl-foot",
                    "parent": "foot"{}}}}}}}}}],
            "animations": {{"walk": {{"attachments": {{"base": {{"foot": {{"foot": {{"deform": [
                {{"time": 0}}, {{"time": 1, "offset": 2, "vertices": [1, 1]}}]}}}}}}}}}}}}}})",
                         linkedMembers);
    };
    TSpineFiles files;
    files.Folder.Write("model.atlas", "page.png\nsize: 100,100\nfoot\n  bounds: 0, 0, 50, 50\n"
                                      "girl-foot\n  bounds: 50, 50, 50, 50\n");
    const auto root = files.Load(skeleton(R"(, "skin": "base")"), "#skin:girl");
    const auto& mesh = FindNode<TIndexedTriangleSetNode>(Named<TTransformNode>(*root, "Slot_foot_Attachment_foot"));
    EXPECT_THAT(mesh.FdIndex.Items(), ElementsAre(0, 1, 2));
    EXPECT_THAT(Expect<TCoordinateNode>(mesh.Coord()).FdPoint.Items(),
                ElementsAre(Vector3(0, 0, 0), Vector3(4, 0, 0), Vector3(0, 4, 0)));
    // The region "girl-foot" is the lower right quarter of the page, 0.5 to 1 across and 0 to 0.5
    // up, so the uv (0, 1) becomes (0.5, 0). With the parent's region it would have been (0, 0.5).
    EXPECT_THAT(Expect<TTextureCoordinateNode>(mesh.TexCoord()).FdPoint.Items(),
                ElementsAre(IsNear(Vector2(0.5, 0)), IsNear(Vector2(1, 0)), IsNear(Vector2(0.5, 0.5))));

    // It plays the parent's deformation, unless told not to; the newer files keep it under "attachments".
    const auto& deform = Named<TCoordinateInterpolatorNode>(*root, "walk_DeformTimeline_foot");
    // The first keyframe has no vertices and repeats the setup mesh. The second adds 1 and 1 from
    // the number 2 on, which is the second point, so (4, 0) becomes (5, 1). The interpolator holds
    // whole frames, hence three points for each of the two keys.
    EXPECT_THAT(deform.FdKeyValue.Items(), ElementsAre(Vector3(0, 0, 0), Vector3(4, 0, 0), Vector3(0, 4, 0),
                                                       Vector3(0, 0, 0), Vector3(5, 1, 0), Vector3(0, 4, 0)));
    EXPECT_EQ(TryFindNodeByName(*files.Load(skeleton(R"(, "skin": "base", "timelines": false)"), "#skin:girl"),
                                "walk_DeformTimeline_foot"),
              nullptr);

    // A parent that is not there, or that is the linked mesh itself, leaves it out, and the slot empty.
    const TCapturedWarnings warnings;
    // The skin "boy" does not exist. In "girl" the name "foot" leads back to the linked mesh
    // itself. Neither may end in an error or an endless search.
    for (const std::string_view parentSkin : {R"(, "skin": "boy")", R"(, "skin": "girl")"})
        EXPECT_EQ(TryFindNodeByName(*files.Load(skeleton(parentSkin), "#skin:girl"), "Slot_foot_Attachment_foot"),
                  nullptr);
    EXPECT_THAT(warnings.Texts(), ElementsAre("Spine: Linked mesh \"foot\" in slot \"foot\" has no parent mesh "
                                              "\"foot\" in the skin \"boy\", and is left out",
                                              HasSubstr("is its own parent")));
}

// The order in the skin is the point: a failing link, the mesh, a working link and another failing
// link.
TEST(Spine, LeavesOutLinkedMeshesWithoutParentsAroundThoseThatHaveOne)
{
    // Meshes left out on either side of one that is linked: dropping the first must not lose the way to the parent.
    TSpineFiles files;
    const TCapturedWarnings warnings;
    // None of the links names a skin, so their parents are looked up in the skin they are in
    // themselves.
    const auto root = files.Load(Skeleton(1, R"("skins": {"default": {"s0": {
        "a": {"type": "linkedmesh", "parent": "nope"},
        "m": {"type": "mesh", "uvs": [0, 0, 1, 0, 0, 1], "triangles": [0, 1, 2], "vertices": [0, 0, 1, 0, 0, 1]},
        "x": {"type": "linkedmesh", "parent": "m"},
        "c": {"type": "linkedmesh", "parent": "gone"}}}})"));
    EXPECT_THAT(FindNode<TIndexedTriangleSetNode>(Named<TTransformNode>(*root, "Slot_s0_Attachment_x")).FdIndex.Items(),
                ElementsAre(0, 1, 2));
    EXPECT_EQ(TryFindNodeByName(*root, "Slot_s0_Attachment_a"), nullptr);
    // The two failures share one warning, which names the first of them in full and counts the
    // other.
    EXPECT_THAT(warnings.Texts(), ElementsAre("Spine: Linked mesh \"a\" in slot \"s0\" has no parent mesh \"nope\" in "
                                              "the skin \"default\", as have 1 more: 2 linked meshes are left out, "
                                              "with those that link to them"));
}

// The cost is the point here: walking anew from each link would take about 50 million steps for a
// chain of 10000, where remembering the links already settled takes one step for each.
TEST(Spine, WalksEachChainOfLinkedMeshesOnceAndSaysOnceWhatItLeavesOut)
{
    // Long chains that reach no mesh: one that ends in a missing name, and a ring.
    constexpr int Length = 10000;
    std::string attachments;
    // "l0" links to "l1" and so on to "l9999", whose parent "l10000" does not exist. The ring is
    // closed by the remainder, which leads "r9999" back to "r0". Each round ends with a comma, so
    // something has to follow the loop.
    for (int i = 0; i < Length; ++i)
        attachments += FormatDot(R"("l{}": {{"type": "linkedmesh", "parent": "l{}"}}, "r{}": {{"type": "linkedmesh",
            "parent": "r{}"}}, )",
                                 i, i + 1, i, (i + 1) % Length);
    // "x" stands before its parent "m", so a link also has to reach a mesh that comes later in the
    // list.
    attachments += R"("x": {"type": "linkedmesh", "parent": "m"}, "m": {"type": "mesh", "uvs": [0, 0, 1, 0, 0, 1],
        "triangles": [0, 1, 2], "vertices": [0, 0, 1, 0, 0, 1]})";
    TSpineFiles files;
    const TCapturedWarnings warnings;
    const auto root = files.Load(Skeleton(1, FormatDot(R"("skins": {{"default": {{"s0": {{{}}}}}}})", attachments)));
    EXPECT_NE(TryFindNodeByName(*root, "Slot_s0_Attachment_x"), nullptr);
    // One warning for the chain and one for the ring, each with its full count. In the chain it
    // names "l9999", the link that really lacks its parent, and not the first one that depends on
    // it.
    EXPECT_THAT(
        warnings.Texts(),
        ElementsAre(FormatDot("Spine: Linked mesh \"l{}\" in slot \"s0\" has no parent mesh \"l{}\" in the skin "
                              "\"default\": {} linked meshes are left out, with those that link to them",
                              Length - 1, Length, Length),
                    FormatDot("Spine: Linked mesh \"r{}\" in slot \"s0\" is its own parent, through other "
                              "linked meshes: {} linked meshes are left out, with those that link to them",
                              Length - 1, Length)));
}

/// Bones that each hang on the one before, with a slot on each.
std::string BoneChain(int length)
{
    // The first bone has no parent, so the loop over bones starts at 1, while the one over slots
    // starts at 0.
    std::string bones = R"({"name": "b0"})", slots;
    for (int i = 1; i < length; ++i)
        bones += FormatDot(R"(, {{"name": "b{}", "parent": "b{}"}})", i, i - 1);
    for (int i = 0; i < length; ++i)
        slots += FormatDot(R"({}{{"name": "s{}", "bone": "b{}"}})", i ? ", " : "", i, i);
    return FormatDot(
        R"({{"skeleton": {{"spine": "3.8.99"}}, "bones": [{}], "slots": [{}], "skins": {{"default": {{}}}}}})", bones,
        slots);
}

// With 3000 bones the chain stays below the depth that a graph may have, so the order of the
// children can be checked at its start and in the middle.
TEST(Spine, PlacesEachBoneBeforeItsSlotsAlsoDownALongChain)
{
    TSpineFiles files;
    const auto root = files.Load(BoneChain(3000));
    for (const std::string_view bone : {"Bone_b0", "Bone_b1500"}) {
        const TMFNode& children = Named<TTransformNode>(*root, bone).FdChildren;
        // The next bone and the slot of this one, in that order. The last bone has no next one and
        // is left with its slot, as checked after the loop.
        ASSERT_EQ(children.Count(), 2u) << bone;
        EXPECT_THAT(children.Item(0)->X3DName(), testing::StartsWith("Bone_b")) << bone;
        EXPECT_THAT(children.Item(1)->X3DName(), testing::StartsWith("SlotTransform_s")) << bone;
    }
    EXPECT_EQ(Named<TTransformNode>(*root, "Bone_b2999").FdChildren.Count(), 1u);

    // Filled from the bottom up, a chain too deep for a graph costs its length before it is refused, where each
    // placement walked up the chain.
    EXPECT_ERROR(files.Load(BoneChain(30000)), EError, "Nodes are nested more than 4000 levels deep");
}

// In the third variant the default skin does fill "s0", but with "y", while the slot is set up to
// show "x". What counts is what a skin would show, not how much it holds.
TEST(Spine, WithoutADefaultSkinShowsTheFullestSkin)
{
    // Skins meant to be mixed: the default skin is missing, or shows nothing in any slot.
    for (const std::string_view defaultSkin : {"", R"({"name": "default", "attachments": {}}, )",
                                               R"({"name": "default", "attachments": {"s0": {"y": {}}}}, )"}) {
        TSpineFiles files;
        const TCapturedWarnings warnings;
        // "bag" fills one of the two slots and "girl" both, so "girl" is shown. The inserted
        // default skin brings its own trailing comma, so that it can also be empty.
        const auto root = files.Load(Skeleton(2, FormatDot(R"("skins": [{}
            {{"name": "bag", "attachments": {{"s0": {{"x": {{"width": 2, "height": 2}}}}}}}},
            {{"name": "girl", "attachments": {{"s0": {{"x": {{"width": 4, "height": 4}}}},
                                              "s1": {{"x": {{"width": 4, "height": 4}}}}}}}}],
            "animations": {{"walk": {{}}}})",
                                                           defaultSkin)));
        // "s1" is filled by "girl" alone, so its attachment proves which skin was taken. The
        // animation has to be exported as well.
        EXPECT_NE(TryFindNodeByName(*root, "Slot_s1_Attachment_x"), nullptr);
        EXPECT_EQ(root->ExportedNames.size(), 1u);
        EXPECT_THAT(warnings.Texts(), ElementsAre(HasSubstr("it shows the skin \"girl\", which shows the most")));

        // A skin that the anchor names is shown as it is.
        EXPECT_EQ(TryFindNodeByName(*files.Load(Skeleton(2, R"("skins": [{"name": "bag", "attachments": {}},
            {"name": "girl", "attachments": {"s0": {"x": {}}}}])"),
                                                "#skin:bag"),
                                    "Slot_s0_Attachment_x"),
                  nullptr);
    }
}

// Puts an unread member at each level of the file, from the skeleton down to a keyframe. A warning
// names the member and the kind of object it is in, and repeats are counted.
TEST(Spine, SaysOnceEachMemberThatItDoesNotRead)
{
    TSpineFiles files;
    const TCapturedWarnings warnings;
    // What only the editor uses (the hash, the folders of images and sounds, colours of bones and paths, events) is
    // quiet.
    files.Load(R"({"skeleton": {"hash": "h", "spine": "4.2.0", "images": "./images/", "audio": ""},
        "bones": [{"name": "root", "color": "ff0000ff", "shearX": 5}, {"name": "b", "parent": "root", "shearX": 1}],
        "slots": [{"name": "s", "bone": "root", "blend": "additive"}],
        "ik": [], "events": {"step": {}},
        "skins": [{"name": "default", "bones": ["b"], "attachments": {"s": {
            "r": {"color": "ff0000ff"},
            "m": {"type": "mesh", "uvs": [0, 0], "vertices": [0, 0], "triangles": [], "sequence": {"count": 2}},
            "p": {"type": "path", "closed": true, "color": "ff0000ff"}}}}],
        "animations": {"a": {"physics": {}, "events": [],
            "bones": {"root": {"shear": [{"time": 0}], "rotate": [{"time": 0, "value": 5, "glow": 1}]}},
            "slots": {"s": {"rgb": [{"time": 0}]}},
            "attachments": {"default": {"s": {"m": {"sequence": [{"time": 0}]}}}}}}})");
    // A subset is enough here, so further warnings for this file do not break the test. "shearX"
    // is on both bones, which gives one line with "2 times".
    EXPECT_THAT(
        warnings.Texts(),
        IsSupersetOf({"Spine: \"ik\" of the skeleton is not read", "Spine: \"shearX\" of a bone is not read (2 times)",
                      "Spine: \"blend\" of a slot is not read", "Spine: \"bones\" of a skin is not read",
                      "Spine: \"color\" of a region attachment is not read",
                      "Spine: \"sequence\" of a mesh attachment is not read",
                      "Spine: \"physics\" of an animation is not read",
                      "Spine: \"shear\" of the animation of a bone is not read",
                      "Spine: \"rgb\" of the animation of a slot is not read",
                      "Spine: \"sequence\" of the animation of an attachment is not read",
                      "Spine: \"glow\" of an item of \"rotate\" of the animation of a bone is not read"}));
    // The opposite check: none of the warnings may mention members that do not affect the picture.
    EXPECT_THAT(warnings.Texts(), Each(Not(AnyOf(HasSubstr("hash"), HasSubstr("images"), HasSubstr("audio"),
                                                 HasSubstr("events"), HasSubstr("closed"), HasSubstr("of a path")))));
}

// A deformation has one curve, so four numbers describe it, unlike the eight of a translation with
// two components.
TEST(Spine, EasesADeformationByTheFirstFourNumbersOfItsCurve)
{
    // Builds a file of version 4.1, where the times of a curve are seconds, with a segment of 2
    // seconds. The folder is gone when the lambda returns, and the graph lives on without it.
    const auto deform = [](std::string_view curve) {
        TSpineFiles files;
        return files.Load(Skeleton(1,
                                   FormatDot(R"("skins": {{"default": {{"s0": {{"x": {{"type": "mesh",
            "uvs": [0, 0, 1, 0, 0, 1], "triangles": [0, 1, 2], "vertices": [0, 0, 1, 0, 0, 1]}}}}}}}},
            "animations": {{"a": {{"deform": {{"default": {{"s0": {{"x": [
                {{"time": 0, "curve": {}}}, {{"time": 2, "vertices": [1, 1]}}]}}}}}}}}}})",
                                             curve),
                                   "4.1.0"));
    };
    // The times 1 and 1.5 are divided by the 2 seconds of the segment, giving 0.5 and 0.75, and
    // the heights 0.25 and 0.75 stay as they are. The four zeros that follow are ignored;
    // averaging them in would halve the heights.
    const auto curved = deform("[1, 0.25, 1.5, 0.75, 0, 0, 0, 0]");
    EXPECT_THAT(Named<TCubicBezierCoordinateInterpolatorNode>(*curved, "a_DeformTimeline_s0").FdControlPoints.Items(),
                ElementsAre(IsNear(Vector4(0.5, 0.25, 0.75, 0.75)), IsNear(Vector4(0, 0, 1, 1))));

    // A shorter one eases nothing.
    const TCapturedWarnings warnings;
    // Loaded after the capture begins, so the list holds just the warning about the short curve.
    // Its segment becomes the straight (0, 0, 1, 1), and the type of the interpolator does not
    // change.
    const auto shorter = deform("[1, 0.25, 1.5]");
    EXPECT_THAT(Named<TCubicBezierCoordinateInterpolatorNode>(*shorter, "a_DeformTimeline_s0").FdControlPoints.Items(),
                ElementsAre(Vector4(0, 0, 1, 1), Vector4(0, 0, 1, 1)));
    EXPECT_THAT(warnings.Texts(), ElementsAre(HasSubstr("is an array with 3 elements")));
}

// With the extensions off, the nodes for Bezier curves and 2D turns may not appear, so their
// motion has to be approximated by more keys in the standard interpolators.
TEST(Spine, WithoutExtensionsSamplesCurvesAndTurnsForStandardInterpolators)
{
    // Has to be set before the load, because the kind of interpolator is chosen while the graph is
    // built.
    const TScopedValue standardOnly(X3DExtensions, false);
    TSpineFiles files;
    const auto root = files.Load(Skeleton(1, R"(
        "skins": {"default": {"s0": {"x": {"width": 2, "height": 2}}}},
        "animations": {"walk": {"bones": {"root": {
            "translate": [{"time": 0, "curve": [0.5, 0, 0.5, 10, 0.5, 0, 0.5, 20]}, {"time": 1, "x": 10, "y": 20},
                          {"time": 2, "x": 0, "y": 0}],
            "rotate": [{"time": 0}, {"time": 1, "value": 270}, {"time": 2, "value": 260}]}}}}
    )",
                                          "4.1.00"));

    // The curved segment is sampled, the straight one is not.
    const auto& translate = Named<TPositionInterpolatorNode>(*root, "walk_BoneTimeline_translate_root");
    // Dividing the curved segment into StandardCurveSamples steps gives one key more than steps,
    // and the end of the straight segment adds another.
    EXPECT_EQ(translate.Key().size(), size_t(spine::StandardCurveSamples + 2));
    // The file's curve as fractions of its first segment: the segment lasts 1 second, and both
    // components rise from 0 to their full 10 and 20.
    const spine::TCurveControlPoint curve(0.5, 0, 0.5, 1);
    // The curved segment is the first of two seconds, so a fraction of it is half as much of the
    // cycle. The tolerance covers the straight pieces between samples.
    for (const float fraction : {0.13f, 0.5f, 0.77f})
        EXPECT_THAT(translate.Interpolate(fraction / 2),
                    IsNear(spine::EasedFraction(curve, fraction) * Vector3(10, 20, 0), 0.3f))
            << fraction;
    EXPECT_THAT(translate.Interpolate(0.75f), IsNear(Vector3(5, 10, 0)));

    // Three quarters of a turn are taken in steps, so that they are not taken the shorter way back.
    const auto& rotate = Named<TOrientationInterpolatorNode>(*root, "walk_BoneTimeline_rotate_root");
    // The turn of 270 degrees is split into three of 90, at 1/6, 1/3 and 1/2 of the cycle. The 10
    // degrees back to 260 need no steps between. An interpolator between orientations takes the
    // shorter way, which for 270 degrees would be 90 the other way round.
    EXPECT_THAT(rotate.Key(), ElementsAre(0, 1 / 6.0f, 1 / 3.0f, 0.5f, 1));
    const auto turned = [&](float fraction) { return RotatePointAroundAxis(rotate.Interpolate(fraction), {1, 0, 0}); };
    // A quarter of the cycle is half of the first segment, so 135 degrees; three quarters is half
    // of the second one, between 270 and 260, so 265.
    EXPECT_THAT(turned(0.25f), IsNear(Vector3(std::cos(135 * Pi / 180), std::sin(135 * Pi / 180), 0)));
    EXPECT_THAT(turned(0.75f), IsNear(Vector3(std::cos(265 * Pi / 180), std::sin(265 * Pi / 180), 0)));
    EXPECT_EQ(TryFindNode(*root, TOrientationInterpolator2DNode::ClassInfo), nullptr);
}

// Slots are drawn by depth, 0.01 apart, so a change of order moves just the slots that the
// keyframe names to depths between their new neighbours.
TEST(Spine, SpreadsSlotsThatADrawOrderKeyframeMoves)
{
    // Returns copies of the names and values, because the graph they come from ends with the
    // lambda.
    const auto drawOrders = [](std::string_view offsets) {
        TSpineFiles files;
        const auto root = files.Load(Skeleton(5, FormatDot(R"("skins": {{"default": {{}}}}, "animations": {{"a": {{
            "drawOrder": [{{"time": 0.5, "offsets": [{}]}}, {{"time": 1}}]}}}})",
                                                           offsets)));
        std::vector<std::pair<std::string, std::vector<TVector3>>> timelines;
        for (TX3DNode* node : root->FdChildren)
            if (auto* interpolator = NodeCast<TPositionInterpolatorNode>(node)) {
                // Both times appear twice, with the old and the new value, so that a slot jumps at
                // the keyframe and does not glide through the others.
                EXPECT_THAT(interpolator->FdKey.Items(), ElementsAre(0.5f, 0.5f, 1.0f, 1.0f));
                timelines.emplace_back(interpolator->X3DName(), interpolator->FdKeyValue.Items());
            }
        return timelines;
    };

    const auto one = drawOrders(R"({"slot": "s4", "offset": -3})");
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].first, "a_DrawOrderTimeline_s4");
    // "s4" goes from index 4 to 1, between "s0" at 0 and "s1" at 0.01, so it gets 0.005. The
    // keyframe at 1 has no offsets, which brings back the setup depth of 0.04.
    EXPECT_THAT(one[0].second, ElementsAre(IsNear(Vector3(0, 0, 0.04f)), IsNear(Vector3(0, 0, 0.005f)),
                                           IsNear(Vector3(0, 0, 0.005f)), IsNear(Vector3(0, 0, 0.04f))));

    const auto two = drawOrders(R"({"slot": "s3", "offset": -3}, {"slot": "s4", "offset": -3})");
    ASSERT_EQ(two.size(), 2u);
    // Both slots move before "s0", to the indexes 0 and 1. They share the step from -0.01 to 0 in
    // thirds, at -2/3 and -1/3 of it, so "s3" stays behind "s4" and neither meets "s0".
    EXPECT_THAT(two[0].second[1], IsNear(Vector3(0, 0, -2.0f / 3 * 0.01f)));
    EXPECT_THAT(two[1].second[1], IsNear(Vector3(0, 0, -1.0f / 3 * 0.01f)));
}

/// A triangle on bone "b", which stands 10 to the right of the root; the root stands at (100, 0) and is turned.
std::string WeightedSkeleton(std::string_view animation)
{
    // The weighted list has five numbers for a vertex: the count of bones, the index of the bone,
    // x, y and the weight. So 1, 1, 2, 0, 1 is the point (2, 0) wholly on the bone 1, "b". The
    // list is longer than the uvs, where the plain mesh has as many numbers as uvs.
    return FormatDot(R"({{
        "bones": [{{"name": "root", "x": 100, "rotation": 90}}, {{"name": "b", "parent": "root", "x": 10}}],
        "slots": [{{"name": "plain", "bone": "root", "attachment": "m"}},
                  {{"name": "weighted", "bone": "b", "attachment": "m"}}],
        "skins": {{"blue": {{}}, "default": {{
            "plain": {{"m": {{"type": "mesh", "uvs": [0, 0, 1, 0, 0, 1], "triangles": [0, 1, 2],
                             "vertices": [0, 0, 1, 0, 0, 1]}}}},
            "weighted": {{"m": {{"type": "mesh", "uvs": [0, 0, 1, 0, 0, 1], "triangles": [0, 1, 2],
                                "vertices": [1, 1, 0, 0, 1, 1, 1, 2, 0, 1, 1, 1, 0, 2, 1]}}}}}}}},
        "animations": {{"a": {}}}}})",
                     animation);
}

// A weighted mesh can follow several bones, so its points are given in the space of the root bone
// and its slot moves there too, although the file puts it on "b".
TEST(Spine, PutsAWeightedMeshIntoTheRootBoneSpaceOnce)
{
    TSpineFiles files;
    const auto root = files.Load(WeightedSkeleton("{}"));
    // The points (0, 0), (2, 0) and (0, 2) are shifted by the 10 of "b". The root's own place at
    // 100 and its turn do not show here: the transform around the slot applies them, and having
    // them in the points as well would apply them twice.
    EXPECT_THAT(Named<TCoordinateNode>(*root, "Coordinate_Slot_weighted_Attachment_m").FdPoint.Items(),
                ElementsAre(IsNear(Vector3(10, 0, 0)), IsNear(Vector3(12, 0, 0)), IsNear(Vector3(10, 2, 0))));
    // It hangs under the root bone, where its slot now is.
    EXPECT_NE(TryFindNodeByName(Named<TTransformNode>(*root, "Bone_root"), "SlotTransform_weighted", TChildren::All),
              nullptr);
    EXPECT_EQ(TryFindNodeByName(Named<TTransformNode>(*root, "Bone_b"), "SlotTransform_weighted"), nullptr);
}

// The bone "b" slides from 10 to 20 in one second. The mesh has no transform of that bone above
// it, so the motion has to be computed into the points frame by frame.
TEST(Spine, BakesAWeightedMeshAtKeyframesAndOnAGrid)
{
    TSpineFiles files;
    const auto root =
        files.Load(WeightedSkeleton(R"({"bones": {"b": {"translate": [{"time": 0}, {"time": 1, "x": 10}]}},
        "deform": {"default": {"plain": {"m": [{"time": 0}, {"time": 1, "offset": 3, "vertices": [1, 1, 1]}]}}}})"));

    const auto& baked = Named<TCoordinateInterpolatorNode>(*root, "a_WeightedMeshTimeline_1");
    EXPECT_THAT(baked.FdKey.Items(),
                testing::Pointwise(testing::FloatNear(1e-6f), {0.0f, 0.15f, 0.3f, 0.45f, 0.6f, 1.0f}));
    const std::vector<TVector3>& frames = baked.FdKeyValue.Items();
    // Six frames of three points, so the point p of the frame f is at f * 3 + p.
    ASSERT_EQ(frames.size(), 6u * 3);
    // The frame 4 is at 0.6, where "b" has moved 6 beyond its 10, so the first point is at 16. The
    // last frame adds the full 10, which takes the third point to (20, 2).
    EXPECT_THAT(frames[4 * 3], IsNear(Vector3(16, 0, 0)));
    EXPECT_THAT(frames[5 * 3 + 2], IsNear(Vector3(20, 2, 0)));

    // The other slot's mesh of the same name plays its own deformation.
    const auto& deform = Named<TCoordinateInterpolatorNode>(*root, "a_DeformTimeline_plain");
    // The offset 3 starts at the y of the second point, so the three ones turn (1, 0) into (1, 1)
    // and (0, 1) into (1, 2).
    EXPECT_THAT(deform.FdKeyValue.Items(), ElementsAre(Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0),
                                                       Vector3(0, 0, 0), Vector3(1, 1, 0), Vector3(1, 2, 0)));

    // Another skin shows the default skin's meshes, which move all the same.
    const auto blue = files.Load(
        WeightedSkeleton(R"({"bones": {"b": {"translate": [{"time": 0}, {"time": 1, "x": 10}]}}})"), "#skin:blue");
    // The same six frames of three points, although the chosen skin holds no mesh itself.
    EXPECT_EQ(Named<TCoordinateInterpolatorNode>(*blue, "a_WeightedMeshTimeline_default_1").FdKeyValue.Count(), 18u);

    // A mesh of the default skin that the chosen skin replaces is not shown, and its deformation plays nowhere.
    const std::string_view mesh = R"({"type": "mesh", "uvs": [0, 0, 1, 0, 0, 1], "triangles": [0, 1, 2],
                                      "vertices": [0, 0, 1, 0, 0, 1]})";
    const auto replaced = files.Load(
        FormatDot(R"({{"bones": [{{"name": "root"}}], "slots": [{{"name": "s", "bone": "root", "attachment": "m"}}],
                      "skins": {{"default": {{"s": {{"m": {}}}}}, "blue": {{"s": {{"m": {}}}}}}},
                      "animations": {{"a": {{"deform": {{"default": {{"s": {{"m": [{{"time": 0}}, {{"time": 3}}]}}}}}}}}}}}})",
                  mesh, mesh),
        "#skin:blue");
    EXPECT_EQ(TryFindNodeByName(*replaced, "a_DeformTimeline_s"), nullptr);
    // The keyframe at 3 belongs to a mesh that is not shown, so it does not lengthen the animation
    // either, which keeps the default of 1.
    EXPECT_EQ(Named<TTimeSensorNode>(*replaced, "a").CycleInterval(), 1);

    // A grid over a very long animation would not end, or not fit in memory.
    const TCapturedWarnings warnings;
    // At the spacing of 0.15 seen above, 1e9 seconds would take more than six billion frames. The
    // mesh is computed at its two keyframes alone, and a warning says so.
    const auto endless =
        files.Load(WeightedSkeleton(R"({"bones": {"b": {"translate": [{"time": 0}, {"time": 1e9, "x": 10}]}}})"));
    EXPECT_THAT(Named<TCoordinateInterpolatorNode>(*endless, "a_WeightedMeshTimeline_1").FdKey.Items(),
                ElementsAre(0.0f, 1.0f));
    EXPECT_THAT(warnings.Texts(), testing::Contains(HasSubstr("computed only at keyframes")));
}

} // namespace
} // namespace tarn
