/*
 * Reads small VRML 1.0 and Inventor texts and checks what state reaches the first geometry in
 * them. In these formats a node changes the state for the siblings after it, so most tests put the
 * nodes in question before a shape and let TFirstGeometry find that shape with its transformation,
 * material, texture and lights. Captured warnings tell what the reader says of content it leaves
 * out or keeps without effect.
 */
#include "base/text/Format.h"
#include "support/MathMatchers.h"
#include "support/TemporaryFolder.h"
#include "support/Warnings.h"
#include "x3d/graph/Search.h"
#include "x3d/graph/traverse/Traverse.h"
#include "x3d/nodes/vrml1/InventorNodes.h"
#include "x3d/nodes/vrml1/VRML1Nodes.h"
#include "x3d/support/ModelText.h"

namespace tarn {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// The diffuse colour where no Material is in force.
constexpr TVector3 Grey = {0.8f, 0.8f, 0.8f};
constexpr TVector3 Red = {1, 0, 0};

const std::string Vrml1Header = "#VRML V1.0 ascii\n";
const std::string InventorHeader = "#Inventor V1.0 ascii\n";

/// The first geometry among some nodes, with its state.
struct TFirstGeometry {
    // The nodes share one Separator, so each can act on those that follow. A base URL matters only
    // to texts that name other files; the file it names need not exist.
    explicit TFirstGeometry(const std::string& nodes, const std::string& header = Vrml1Header,
                            std::string_view baseUrl = "")
        : Root(ModelFromText(header + "Separator { " + nodes + " }", baseUrl))
    {
        const auto found = TryFindNodeState<TAbstractGeometryNode>(*Root).value();
        Node = found.Node;
        State = found.State;
    }

    TNodePtr<TX3DRootNode> Root;
    // Points into the graph that Root owns, so it is good only as long as Root is.
    TAbstractGeometryNode* Node;
    TX3DGraphTraverseState State;
};

TEST(VRML1, GroupsDifferInWhatTheyTakeBack)
{
    const std::string changes = "Translation { translation 1 0 0 } Material { diffuseColor 1 0 0 }";
    const TTemporaryFolder folder;
    folder.Write("changes.wrl", Vrml1Header + "Group { " + changes + " }");

    // Each case gives the group, the x at which the origin lands after it, and the main colour
    // after it. The changes are two children: child 0 moves by 1 and child 1 paints red. So
    // whichChild 1 leaves x at 0 but turns the cube red, -3 takes both children, and LOD takes the
    // first alone, which moves without painting. Without whichChild, or with one past the end, a
    // Switch changes nothing.
    const std::tuple<std::string, float, TVector3> cases[] = {
        {"Group { " + changes + " }", 1, Red},
        {"Separator { " + changes + " }", 0, Grey},
        {"WWWAnchor { " + changes + " }", 0, Grey},
        {"TransformSeparator { " + changes + " }", 0, Red},
        {"Switch { " + changes + " }", 0, Grey},
        {"Switch { whichChild 1 " + changes + " }", 0, Red},
        {"Switch { whichChild 2 " + changes + " }", 0, Grey},
        {"Switch { whichChild -3 " + changes + " }", 1, Red},
        {"LOD { " + changes + " }", 1, Grey},
        {"WWWInline { name \"changes.wrl\" }", 0, Grey},
        {"WWWInline { name \"changes.wrl\" separate FALSE }", 1, Red},
    };
    for (const auto& [group, x, color] : cases) {
        const TFirstGeometry cube(group + " Cube {}", Vrml1Header, folder.Path("main.wrl"));
        EXPECT_EQ(cube.State.Transform().MultPoint(TVector3{}).X, x) << group;
        EXPECT_EQ(cube.State.MaterialInfo()->MainColor(), color) << group;
    }
}

TEST(VRML1, AnEmptyLODWarnsOnceAndIsPassedOver)
{
    const TCapturedWarnings warnings;
    // USE makes the same node come by twice, yet one warning is expected; the Translation after it
    // must still count.
    const TFirstGeometry cube("DEF Empty LOD {} USE Empty Translation { translation 1 0 0 } Cube {}");
    EXPECT_EQ(cube.State.Transform().MultPoint(TVector3{}).X, 1);
    EXPECT_THAT(warnings.Texts(), ElementsAre(HasSubstr("LOD node must have at least one child")));
}

TEST(VRML1, FieldsThatChangeNothingAreSaidOncePerFile)
{
    const TCapturedWarnings warnings;
    // The model is dropped at once, so the warnings come from reading and not from later use. The
    // range of the second LOD adds no second warning. Nothing is said of renderCulling, of the
    // string of Info, or of a focalDistance of 5, which is the VRML 1.0 default.
    ModelFromText(Vrml1Header + "Separator { renderCulling ON Info { string \"kept\" }"
                                "  LOD { range [1] center 1 0 0 Cube {} Sphere {} } LOD { range [2] Cube {} }"
                                "  LOD { Cube {} } AsciiText { string \"a\" width [3] }"
                                "  PerspectiveCamera { focalDistance 3 } OrthographicCamera { focalDistance 5 }"
                                "  WWWAnchor { name \"b.wrl\" description \"B\" map POINT }"
                                "  Material { fogImmune TRUE } Texture2 { blendColor 1 0 0 }"
                                "  IndexedFaceSet { radianceTransfer [1 1 1] } }");
    // Named as the classic reader names what it says of a VRML 1.0 file: it is no X3D.
    const auto said = [](std::string_view field) {
        return FormatDot("VRML/X3D: The field \"{}\" is kept and written, but has no effect here", field);
    };
    EXPECT_THAT(warnings.Texts(),
                ElementsAre(said("LOD.range"), said("LOD.center"), said("AsciiText.width"),
                            said("PerspectiveCamera.focalDistance"), said("WWWAnchor.name"),
                            said("WWWAnchor.description"), said("WWWAnchor.map"), said("Material.fogImmune"),
                            said("Texture2.blendColor"), said("IndexedFaceSet.radianceTransfer")));
}

TEST(VRML1, AnInventorNodeOfAnUnknownTypeOrTextureModelIsSaidAndTheRestIsRead)
{
    const TCapturedWarnings warnings;
    const TFirstGeometry cube("DEF Marker SoMarkerSet { numPoints 2 } Texture2 { model MODULATE } Cube {}",
                              InventorHeader);
    EXPECT_NE(NodeCast<TCubeNode_1>(cube.Node), nullptr);
    // MODULATE is stored as 1 even though it has no effect, so that it can be written again.
    EXPECT_EQ(cube.State.VRML1State.Texture2().FdModel.Value(), 1);
    EXPECT_THAT(warnings.Texts(),
                ElementsAre("VRML/X3D: Unknown node of type \"SoMarkerSet\" (named \"Marker\") at line 2 is left out: "
                            "its content was not read",
                            "VRML/X3D: The field \"Texture2.model\" is kept and written, but has no effect here"));
}

TEST(VRML1, LaterTransformationsApplyFirst)
{
    // Each point is where (1, 0, 0) lands. In the first case the scale acts before the
    // translation: (2, 0, 0), then (2, 0, 5). In the second the translation gives (2, 0, 0), which
    // a quarter turn takes to (0, 2, 0). The scale about center 2 gives (1 - 2) * 3 + 2 = -1. A
    // matrix holds its translation in the last four numbers.
    const std::pair<std::string, TVector3> cases[] = {
        {"Translation { translation 0 0 5 } Scale { scaleFactor 2 2 2 }", {2, 0, 5}},
        {"Rotation { rotation 0 0 1 1.5708 } Translation { translation 1 0 0 }", {0, 2, 0}},
        {"RotationXYZ { axis Y angle 1.5708 }", {0, 0, -1}},
        {"Transform { center 2 0 0 scaleFactor 3 1 1 translation 0 1 0 }", {-1, 1, 0}},
        {"MatrixTransform { matrix 2 0 0 0  0 1 0 0  0 0 1 0  0 7 0 1 }", {2, 7, 0}},
    };
    for (const auto& [nodes, point] : cases) {
        const TFirstGeometry cube(nodes + " Cube {}", InventorHeader);
        EXPECT_THAT(cube.State.Transform().MultPoint({1, 0, 0}), IsNear(point, 1e-4)) << nodes;
        // The inverse is kept beside the transformation and must follow each node too. The
        // tolerance allows for 1.5708, a rounded quarter turn.
        EXPECT_THAT(cube.State.InvertedTransform().MultPoint(point), IsNear(Vector3(1, 0, 0), 1e-4)) << nodes;
    }

    const TFirstGeometry cube("Texture2Transform { translation 3 0 } "
                              "Texture2Transform { center 0.5 0.5 rotation 1.5708 } Cube {}");
    // The later transform acts first here as well: (1, 0.5) turned about (0.5, 0.5) is (0.5, 1),
    // and the earlier one then adds 3 to x.
    EXPECT_THAT(cube.State.Vrml1TextureTransform().MultPoint({1, 0.5f, 0}), IsNear(Vector3(3.5f, 1, 0), 1e-4));
}

TEST(VRML1, LightsReachOnlyWhatFollowsThem)
{
    // The DirectionalLight comes after the cube and is not counted; below, the Separator takes its
    // light back.
    EXPECT_EQ(TFirstGeometry("PointLight {} SpotLight {} Cube {} DirectionalLight {}").State.Lights.size(), 2u);
    EXPECT_EQ(TFirstGeometry("Separator { DirectionalLight {} } Cube {}").State.Lights.size(), 0u);
}

TEST(VRML1, MaterialRepeatsItsLastItemsForAnyIndex)
{
    const TFirstGeometry cube("Material { diffuseColor [1 0 0, 0 1 0] ambientColor [] mirror 0.25 } Cube {}");
    TMaterialNode_1& material = cube.State.VRML1State.Material();
    TPhongMaterialInfo& first = material.MaterialInfo(0);

    EXPECT_EQ(material.MaterialInfo(INT32_MAX).DiffuseColor(), Vector3(0, 1, 0));
    // Compares addresses: an index below 0 yields the very object of index 0, and asking for
    // another index in between has not replaced it.
    EXPECT_EQ(&material.MaterialInfo(-7), &first);
    EXPECT_EQ(first.DiffuseColor(), Red);
    // An empty list counts as the default, 0.2 in each channel.
    EXPECT_EQ(first.AmbientColor(), Vector3(0.2f, 0.2f, 0.2f));
    // The only mirror value serves index 1 too, as the last item repeats for each list by itself.
    EXPECT_EQ(material.MaterialInfo(1).ReflSpecular(), Vector3(0.25f, 0.25f, 0.25f));
}

TEST(VRML1, TextureFallsBackOnItsPixelsAndSavesNoForeignField)
{
    const TTemporaryFolder folder;
    const TCapturedWarnings warnings;
    // The image is 2 by 1 pixels with one component, 0 and 255, and so without alpha. It stands in
    // when the file cannot be loaded.
    const TFirstGeometry cube("Texture2 { filename \"missing.png\" image 2 1 1 0 255 wrapS CLAMP } Cube {}",
                              Vrml1Header, folder.Path("main.wrl"));
    TTexture2Node_1& texture = cube.State.VRML1State.Texture2();

    EXPECT_EQ(cube.State.MainTexture().Texture, &texture);
    EXPECT_TRUE(texture.IsTextureImage());
    EXPECT_THAT(warnings.Texts(), ElementsAre(HasSubstr("Cannot load texture \"missing.png\": ")));
    EXPECT_THAT(texture.TextureDescription(),
                testing::EndsWith("missing.png\" (and inlined (width = 2; height = 1; with alpha = False))"));

    EXPECT_FALSE(texture.RepeatS());
    EXPECT_TRUE(texture.RepeatT());
    // wrapS shows as RepeatS on the node, but that name belongs to later versions and must not get
    // into a VRML 1.0 text.
    EXPECT_THAT(ModelToText(*cube.Root, VrmlMime), Not(HasSubstr("repeatS")));
}

TEST(VRML1, InventorHintsBecomeFields)
{
    // Inventor packs into one set of flags what VRML 1.0 spreads over several fields. No flag here
    // speaks of faces, so the face type stays unknown.
    const TFirstGeometry cube("ShapeHints { hints (SOLID | ORDERED) creaseAngle 2 } Cube {}", InventorHeader);
    const TShapeHintsNode_1& hints = cube.State.VRML1State.ShapeHints();

    EXPECT_EQ(hints.ShapeType(), TVRML1ShapeType::vsSolid);
    EXPECT_EQ(hints.VertexOrdering(), TVRML1VertexOrdering::voCounterclockwise);
    EXPECT_EQ(hints.FaceType(), TVRML1FaceType::vfUnknown);
    EXPECT_EQ(hints.CreaseAngle(), 2);
}

// The x of each point equals its index, so a list of x values tells which points were taken.
const std::string FourPoints = "Coordinate3 { point [0 0 0, 1 0 0, 2 1 0, 3 1 0] } ";

TEST(VRML1, PointSetIsCutToThePointsThatExist)
{
    // The range is cut at both ends: start -2 with 3 points covers -2, -1 and 0, of which only 0
    // exists. Start 3 with 2147483647 points has an end beyond 32 bits and must still yield point
    // 3. Without numPoints the rest of the list is taken.
    const std::pair<std::string, std::vector<float>> cases[] = {
        {"", {0, 1, 2, 3}},
        {"startIndex 1 numPoints 2", {1, 2}},
        {"startIndex -2 numPoints 3", {0}},
        {"startIndex -5 numPoints 2", {}},
        {"startIndex 3 numPoints 2147483647", {3}},
        {"startIndex 4", {}},
    };
    for (const auto& [fields, expected] : cases) {
        const TFirstGeometry set(FourPoints + "PointSet { " + fields + " }");
        std::vector<float> xs;
        for (const TVector3& point : set.Node->InternalCoordinates(set.State).Points)
            xs.push_back(point.X);

        EXPECT_EQ(xs, expected) << fields;
        const TBox3D box = set.Node->LocalBoundingBox(set.State, {});
        // -1 stands for an empty box, as no width can be negative. The x values rise, so the last
        // minus the first is the width.
        EXPECT_EQ(box.IsEmpty() ? -1 : box.Size().X, xs.empty() ? -1 : xs.back() - xs.front()) << fields;
    }
}

TEST(VRML1, IndexedNodesJoinThePointsOfTheState)
{
    // The same four indices make one polygon of two triangles in a face set, a strip of the
    // triangles 0 1 2 and 1 2 3 in a triangle mesh, and no polygon in a line set.
    const std::tuple<std::string, int, size_t> cases[] = {
        {"IndexedFaceSet", 1, 2}, {"IndexedTriangleMesh", 2, 2}, {"IndexedLineSet", 0, 0}};
    for (const auto& [type, polygons, triangles] : cases) {
        const TFirstGeometry set(FourPoints + type + " { coordIndex [0, 1, 2, 3, -1] }", InventorHeader);
        int found = 0;
        set.Node->InternalCoordPolygons(set.State, [&](const TIndexedPolygon&) { ++found; });

        EXPECT_EQ(found, polygons) << type;
        EXPECT_EQ(set.Node->TrianglesCount(set.State, {}), triangles) << type;
    }
}

TEST(VRML1, LinesAreLitOnlyWithUsableNormals)
{
    // The lines need vectors and a way to assign them: a PER_VERTEX binding does without indices,
    // while the default binding needs a normalIndex.
    const std::pair<std::string, bool> cases[] = {
        {"NormalBinding { value PER_VERTEX } IndexedLineSet {}", false},
        {"Normal { vector 0 0 1 } NormalBinding { value PER_VERTEX } IndexedLineSet {}", true},
        {"Normal { vector 0 0 1 } IndexedLineSet {}", false},
        {"Normal { vector 0 0 1 } IndexedLineSet { normalIndex 0 }", true},
    };
    for (const auto& [nodes, lit] : cases) {
        const TFirstGeometry lines(nodes);
        EXPECT_EQ(lines.Node->Lit(lines.State), lit) << nodes;
    }
}

} // namespace
} // namespace tarn
