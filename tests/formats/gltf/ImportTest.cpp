/*
 * Checks the glTF reader: each test describes a small model, loads it and examines the X3D nodes
 * and the warnings that come out. The GltfImport fixture owns the file being built, the capture of
 * warnings and the loaded root; accessors are first added to File, then Load() wraps the JSON
 * members of the test around them. GltfMorphs and GltfSkins add the accessors and models that
 * their tests have in common. Bad data is mostly expected to cost only what depends on it, so the
 * exact warnings are compared along with the nodes that remain.
 */
#include "base/Guards.h"
#include "base/stream/OutputStream.h"
#include "formats/gltf/GltfFile.h"
#include "formats/gltf/GltfFormat.h"
#include "images/ImageFiles.h"
#include "support/Errors.h"
#include "support/MathMatchers.h"
#include "support/Warnings.h"
#include "x3d/Version.h"
#include "x3d/graph/Search.h"
#include "x3d/graph/WalkDepth.h"
#include "x3d/graph/statements/Route.h"
#include "x3d/load/LoadSave.h"
#include "x3d/nodes/core/CoreNodes.h"
#include "x3d/nodes/eventutilities/Triggers.h"
#include "x3d/nodes/grouping/GroupNode.h"
#include "x3d/nodes/grouping/TransformNode.h"
#include "x3d/nodes/interpolation/ValueInterpolators.h"
#include "x3d/nodes/lighting/SpotLightNode.h"
#include "x3d/nodes/navigation/ViewpointNode.h"
#include "x3d/nodes/rendering/ColorNode.h"
#include "x3d/nodes/rendering/CoordinateNode.h"
#include "x3d/nodes/rendering/LineAndPointSets.h"
#include "x3d/nodes/rendering/TriangleSets.h"
#include "x3d/nodes/shape/AppearanceNode.h"
#include "x3d/nodes/shape/Materials.h"
#include "x3d/nodes/tarnengine/SkinNode.h"
#include "x3d/nodes/texturing/ImageTextureNode.h"
#include "x3d/nodes/texturing/MultiTextureCoordinateNode.h"
#include "x3d/nodes/texturing/PixelTextureNode.h"
#include "x3d/nodes/texturing/TextureCoordinateNode.h"
#include "x3d/nodes/texturing/TexturePropertiesNode.h"
#include "x3d/nodes/texturing/TextureTransformNode.h"
#include "x3d/nodes/time/TimeSensorNode.h"

namespace tarn {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// Accessor 0 of `File` is the points of a triangle.
class GltfImport : public testing::Test {
protected:
    // Runs before the constructors of derived fixtures, so the accessors that they or the tests
    // add count from 1.
    GltfImport() { File.Floats("VEC3", {0, 0, 0, 1, 0, 0, 0, 1, 0}); }

    // Replaces the root of an earlier Load, whose nodes may go with it: references taken from them
    // must not be used afterwards.
    void Load(std::string_view members) { Root = File.Load(members); }

    /// Shows the material on a triangle, and gives its appearance.
    TAppearanceNode& LoadMaterial(std::string_view material, std::string_view moreMembers = R"("extras":{})")
    {
        // Doubled braces are literal ones for FormatDot, single pairs are places to fill. The text
        // puts a comma before `moreMembers`, so that must hold at least one member; hence the
        // default of empty extras.
        Load(FormatDot(
            R"("nodes":[{{"mesh":0}}],"meshes":[{{"primitives":[{{"attributes":{{"POSITION":0}},"material":0}}]}}],
                          "materials":[{}],{})",
            material, moreMembers));
        return FindNode<TAppearanceNode>(*Root);
    }

    template <class T>
    T& Named(std::string_view name)
    {
        return FindNodeByName<T>(*Root, name);
    }

    template <class T>
    T& GeometryOf(std::string_view shapeName)
    {
        // Shapes are found by the name of their mesh and the number of their primitive, such as
        // M_Primitive0. Expect also checks that the geometry has the type asked for.
        return Expect<T>(Named<TShapeNode>(shapeName).Geometry());
    }

    TGltfFile File;
    // Gathers warnings for the whole test. Take() hands them out and clears them, Texts() leaves
    // them, so a test that goes on after Texts() still has the old ones in its next list.
    TCapturedWarnings Warnings;
    TNodePtr<TX3DRootNode> Root;
};

TEST_F(GltfImport, NodesBecomeNamedAndExportedTransforms)
{
    Load(R"("nodes":[{"name":"Top","children":[1],"translation":[1,2,3],"rotation":[0,1,0,0],"mesh":0},
                     {"matrix":[0,2,0,0, 3,0,0,0, 0,0,4,0, 5,6,7,1],"scale":[9,9,9],
                      "extensions":{"KHR_node_visibility":{"visible":false}}}, {"name":"Unused"}],
            "meshes":[{"primitives":[{"attributes":{"POSITION":0},"material":1}]}],"materials":[{"name":"Idle"},{"name":"Paint"}])");
    // glTF gives the rotation as the quaternion x, y, z, w, X3D as an axis and an angle: (0, 1, 0,
    // 0) is half a turn about Y.
    EXPECT_EQ(Named<TTransformNode>("Top").Translation(), Vector3(1, 2, 3));
    EXPECT_THAT(Named<TTransformNode>("Top").Rotation(), IsNear(Vector4(0, 1, 0, 3.141593f)));

    auto& mirrored = Named<TTransformNode>("Node1");
    TTransformation transformation;
    mirrored.ApplyTransform(transformation);
    // The matrix is stored by columns, so (1, 1, 1) goes to (3 + 5, 2 + 6, 4 + 7). It mirrors, and
    // the scale of 9 given beside it is ignored, as a matrix takes precedence.
    EXPECT_THAT(transformation.Transform.MultPoint(Vector3(1, 1, 1)), IsNear(Vector3(8, 8, 11)));
    EXPECT_FALSE(mirrored.Visible());

    std::vector<std::string> exported;
    for (const auto& statement : Root->Statements().Exports)
        exported.push_back(statement->ExportedNode.Get()->X3DName());
    // Only what the scene uses is exported: neither the material Idle nor the node Unused appears.
    // Things without a name get one from their kind and index, such as Mesh0 and Node1.
    EXPECT_THAT(exported, ElementsAre("Mesh0", "Paint", "Top", "Node1"));
    EXPECT_THAT(Warnings.Texts(), IsEmpty());
}

TEST_F(GltfImport, AMatrixThatIsNotAffineIsTakenByItsAffinePart)
{
    // A last row of 0 0 0 2 halves the matrix; a perspective is dropped, with a warning.
    Load(R"("nodes":[{"matrix":[2,0,0,0, 0,2,0,0, 0,0,2,0, 4,0,0,2],"children":[1]},
                     {"matrix":[1,0,0,0, 0,1,0,0, 0,0,1,-1, 0,3,0,0]}])");
    // Applies the transformation of the one node to an empty state, so the move of Node0 is not
    // included in what is found for its child Node1.
    const auto placed = [&](std::string_view name) {
        TTransformation transformation;
        Named<TTransformNode>(name).ApplyTransform(transformation);
        return transformation.Transform;
    };
    // Dividing by the last 2 turns the scale of 2 into 1 and the move of 4 into 2.
    EXPECT_THAT(placed("Node0"), IsNear(TranslationMatrix({2, 0, 0})));
    EXPECT_THAT(placed("Node1"), IsNear(TranslationMatrix({0, 3, 0})));
    EXPECT_THAT(Warnings.Take(), ElementsAre("glTF: /nodes/1/matrix is not affine, as its last row is 0 0 -1 0 and not "
                                             "0 0 0 1: only its affine part is applied, without the perspective"));
}

TEST_F(GltfImport, BadReferencesAreSkipped)
{
    // Node 0 names its child 1 twice and a node that does not exist, and node 1 names node 0
    // again, a cycle. The extension required is one that the reader applies, so it brings no
    // warning.
    Load(R"("extensionsRequired":["KHR_materials_unlit"],
            "nodes":[{"children":[1,1,7],"mesh":5,"skin":4,"camera":3},{"children":[0]}])");
    EXPECT_THAT(Warnings.Take(),
                ElementsAre("glTF: Mesh index invalid: 5", "glTF: Skin index invalid: 4",
                            "glTF: Camera index invalid: 3", HasSubstr("Node 0 is a descendant of itself"),
                            "glTF: Node index invalid: 7", HasSubstr("Node 1 read multiple times")));
    // Both uses of node 1 stay; index 7 and the missing mesh, skin and camera add nothing.
    EXPECT_EQ(Named<TTransformNode>("Node0").FdChildren.Count(), 2u);

    // Loads through Text() and not Load(), so that the model has no scene at all. Its content is
    // JSON in spite of the name ending in .glb.
    LoadModelBytes("empty.glb", File.Text(R"("nodes":[])"));
    EXPECT_THAT(Warnings.Take(), ElementsAre(HasSubstr("default scene"), "glTF: Scene index invalid: 0"));

    // A texture of no source is one of an extension. Each wrong texture is told of once.
    LoadMaterial(R"({"pbrMetallicRoughness":{"baseColorTexture":{"index":2}},"emissiveTexture":{"index":0},
                     "occlusionTexture":{"index":1},"normalTexture":{"index":0}})",
                 R"("textures":[{"source":3},{}])");
    // Textures 0 and 2 are wrong. Texture 0 is used by both the emissive and the normal map, yet
    // is told of once; texture 1, without a source, stays silent.
    EXPECT_THAT(Warnings.Take(), ElementsAre("glTF: Texture index invalid: 2, the texture is left out",
                                             "glTF: /textures/0/source names no image: 3, the texture is left out"));
    LoadMaterial(R"({"pbrMetallicRoughness":{"baseColorTexture":{"index":0}}})",
                 R"("textures":[{"source":0,"sampler":1}],"images":[{"uri":"a.png"}])");
    // A wrong sampler costs only the way of sampling: the image itself is still used.
    EXPECT_THAT(FindNode<TImageTextureNode>(*Root).FdUrl.Items(), ElementsAre("a.png"));
    EXPECT_THAT(Warnings.Take(), ElementsAre("glTF: /textures/0/sampler names no sampler: 1, the texture is sampled "
                                             "as by default"));
}

TEST_F(GltfImport, EndlessTreesAreRefused)
{
    // A chain in which node i - 1 has the child i, closed by an empty last node: MaxGraphDepth + 1
    // nodes, one inside the other. The reader has to stop with its own exception before the
    // recursion exhausts the stack.
    std::string nodes = R"("nodes":[)";
    for (int i = 1; i <= MaxGraphDepth; ++i)
        nodes += FormatDot(R"({{"children":[{}]}},)", i);
    EXPECT_THROW(Load(nodes + "{}]"), EGraphTooDeep);
}

TEST_F(GltfImport, ANodeOfSeveralParentsIsOneNodeUsedInEach)
{
    // Each node holds the next twice: 2^61 places of the last node's mesh.
    std::string nodes = R"("nodes":[)";
    // Node i - 1 gets the child i twice, for nodes 0 to 60; the leaf that follows is node 61.
    for (int i = 1; i <= 61; ++i)
        nodes += FormatDot(R"({{"children":[{},{}],"translation":[1,0,0]}},)", i, i);
    Load(nodes + R"({"name":"Leaf","mesh":0}],"meshes":[{"primitives":[{"attributes":{"POSITION":0}}]}])");

    const TX3DNode* second = &Named<TTransformNode>("Node1");
    // Compares addresses, as equal contents would not show that the node was used again instead of
    // copied.
    EXPECT_THAT(Named<TTransformNode>("Node0").FdChildren.Items(), ElementsAre(second, second));
    const TX3DNode* leaf = &Named<TTransformNode>("Leaf");
    EXPECT_THAT(Named<TTransformNode>("Node60").FdChildren.Items(), ElementsAre(leaf, leaf));
    // Said once for the file, not once for each node.
    EXPECT_THAT(Warnings.Take(),
                ElementsAre("glTF: Node 61 read multiple times (impossible if glTF is a strict tree): 61 nodes of "
                            "several parents are used again in 61 more places, not copied"));

    // Written once, and used by its name elsewhere.
    TMemoryStream out;
    SaveNode(*Root, out, "model/x3d+vrml");
    const std::string text = out.TakeContents();
    EXPECT_THAT(text, HasSubstr("DEF Leaf Transform"));
    EXPECT_THAT(text, HasSubstr("USE Leaf"));
    // With every use written out, the text would hold 2^61 leaves; with names it grows with the
    // number of nodes only.
    EXPECT_LT(text.size(), 100'000u);
}

TEST_F(GltfImport, AccessorsWithoutDataAddUpToNoMoreThanTheBuffersStandFor)
{
    // Each is all zeros, and small enough to pass alone; a file of many such would fill the memory.
    const std::string zeros = R"({"componentType":5126,"count":1048576,"type":"VEC3"})";
    // The members below repeat the key "accessors", which Text() already writes. The test counts
    // on their items following those of File, so the first accessor of zeros is number 1.
    const std::string mesh = R"("nodes":[{"mesh":0}],"meshes":[{"primitives":[{"attributes":{"POSITION":1}}]}],)";
    Load(mesh + R"("accessors":[)" + zeros + "]");
    EXPECT_EQ(FindNode<TCoordinateNode>(*Root).Point().size(), 1u << 20);
    // Each accessor has 2^20 elements, so two make 2097152, while the only buffer is the
    // triangle's nine floats, 36 bytes. One such accessor passed above; it is the sum that is
    // refused.
    EXPECT_ERROR(Load(mesh + R"("accessors":[)" + zeros + "," + zeros + "]"), EGltfInvalidDocument,
                 "the accessors without a buffer view have 2097152 elements in all, more than the 36 bytes of all "
                 "buffers can stand for");
}

TEST_F(GltfImport, ExtrasBecomeMetadata)
{
    Load(
        R"("nodes":[{"extras":{"a":1.5,"b":[true,2],"c":null,"set":{"x":1,"deep":[1]},"x":"text","d":[[1],2],"e":[]}}])");
    const auto& node = Named<TTransformNode>("Node0");
    // A number becomes a double, even when the file could have meant another type.
    EXPECT_EQ(node.MetadataDouble("a"), 1.5);
    // The first item decides the type of the list: after `true`, the number 2 does not fit and is
    // read as false, with a warning.
    EXPECT_THAT(Expect<TMetadataBooleanNode>(node.FindMetadata("b")).Value(), ElementsAre(true, false));
    EXPECT_EQ(node.MetadataString("deep"), "[1]");
    // A list that begins with another list has no X3D counterpart, so its items are kept as their
    // JSON text.
    EXPECT_THAT(Expect<TMetadataStringNode>(node.FindMetadata("d")).Value(), ElementsAre("[1]", "2"));
    EXPECT_EQ(Expect<TMetadataSetNode>(node.FdMetadata.Value()).FdValue.Count(), 5u);
    EXPECT_THAT(Warnings.Texts(),
                ElementsAre(HasSubstr("\"b\" index 1"), HasSubstr("\"c\", unexpected type TJsonItemNull")));
}

TEST_F(GltfImport, WhatIsInTheFileButNotShownIsWarnedOfOnce)
{
    // Uses Text(), as Load() would add a scene of its own. The scene shown is the unnamed one,
    // number 1, so the two others are listed by name. KHR_texture_transform is applied and
    // therefore not among the extensions complained of.
    Root = LoadModelBytes("model.gltf", File.Text(R"("scene":1,"scenes":[{"name":"A"},{},{"name":"C"}],
        "extensionsUsed":["KHR_texture_transform","KHR_materials_clearcoat","EXT_unknown"])"));
    EXPECT_THAT(Warnings.Texts(),
                ElementsAre(HasSubstr("not applied, it is shown without them: KHR_materials_clearcoat, EXT_unknown"),
                            HasSubstr("Only the default scene is read; 2 other scenes of the model are left out: "
                                      "\"A\", \"C\"")));

    // The next check wants an empty list, and Texts() above did not clear it.
    Warnings.Take();
    Load(R"("nodes":[{}],"extensionsUsed":["KHR_texture_transform"])");
    EXPECT_THAT(Warnings.Texts(), IsEmpty());

    // An extension that an object names, though the list of those used leaves it out, is told of too; what extras
    // hold is the file's own.
    Load(R"("nodes":[{"extensions":{"EXT_a":{"extensions":{"EXT_b":{}}},"KHR_node_visibility":{}},
                      "extras":{"extensions":{"EXT_c":{}}}}],"extensionsUsed":["EXT_b"])");
    // The extensions in the list come first, then those met only in objects. EXT_c stands in
    // extras and is not told of, nor is KHR_node_visibility, which is applied.
    EXPECT_THAT(Warnings.Texts(), ElementsAre(HasSubstr("it is shown without them: EXT_b, EXT_a")));

    // A vertex attribute that glTF defines and that is not read is named once, whichever primitives and uses hold
    // it; an application's own means nothing to the picture.
    Warnings.Take();
    Load(R"("nodes":[{"mesh":0},{"mesh":0}],"meshes":[{"primitives":[
        {"attributes":{"POSITION":0,"COLOR_1":0,"_TEMPERATURE":0}},{"attributes":{"POSITION":0,"COLOR_1":0}},
        {"attributes":{"POSITION":0,"NORMAL":0,"TEXCOORD_0":0},"mode":0},{"attributes":{"POSITION":0,"NORMAL":0}}]}])");
    // COLOR_1 occurs in two primitives and NORMAL in two, but the second NORMAL belongs to
    // triangles, where it is read. _TEMPERATURE starts with an underscore, the mark of an
    // application's own attribute.
    EXPECT_THAT(Warnings.Texts(), ElementsAre("glTF: The vertex attribute COLOR_1 is not read",
                                              "glTF: The vertex attribute NORMAL of lines and points is not read",
                                              "glTF: The vertex attribute TEXCOORD_0 of lines and points is not read"));
}

TEST_F(GltfImport, PrimitiveModes)
{
    // The suffix `s` keeps the zero bytes: as plain literals, the texts would end at the first of
    // them. Accessor 1 holds the indices 2 1 0, accessor 2 holds 0 1 1 2.
    File.Bytes("SCALAR", "\2\1\0"s).Bytes("SCALAR", "\0\1\1\2"s);
    // glTF defines the modes 0 to 6, so this first primitive is left out with a warning, and the
    // numbers in the shape names count only the shapes made. Mode m is thus M_Primitive(2m)
    // without indices and M_Primitive(2m + 1) with them.
    std::string primitives = R"({"attributes":{"POSITION":0},"mode":7})";
    for (int mode = 0; mode <= 6; ++mode)
        primitives += FormatDot(R"(,{{"attributes":{{"POSITION":0}},"mode":{0}}},
                                    {{"attributes":{{"POSITION":0}},"mode":{0},"indices":1}})",
                                mode);
    primitives += R"(,{"attributes":{"POSITION":0},"mode":1,"indices":2})";
    Load(R"("nodes":[{"mesh":0}],"meshes":[{"name":"M","extras":{"TarnCollision":"box"},"primitives":[)" + primitives +
         "]}]");

    std::string types;
    for (TX3DNode* shape : Named<TGroupNode>("M").FdChildren)
        types.append(Expect<TShapeNode>(shape).Geometry()->X3DType()) += ' ';
    // A line loop has no X3D node of its own, so mode 2 becomes an IndexedLineSet even without
    // indices.
    EXPECT_EQ(
        types,
        "PointSet PointSet LineSet IndexedLineSet IndexedLineSet IndexedLineSet LineSet IndexedLineSet TriangleSet "
        "IndexedTriangleSet TriangleStripSet IndexedTriangleStripSet TriangleFanSet IndexedTriangleFanSet "
        "IndexedLineSet ");

    // Lines are standard polylines, drawn the same by any browser.
    for (TX3DNode* shape : Named<TGroupNode>("M").FdChildren) {
        TX3DNode* geometry = Expect<TShapeNode>(shape).Geometry();
        if (const auto* lines = NodeCast<TLineSetNode>(geometry)) {
            EXPECT_EQ(lines->Mode(), TLineMode::lmStrip);
        }
        if (const auto* indexed = NodeCast<TIndexedLineSetNode>(geometry)) {
            EXPECT_EQ(indexed->Mode(), TLineMode::lmStrip);
        }
    }
    // Separate segments take two points each, so the third point is left over and not drawn. The
    // same happens to the third index in the next line.
    EXPECT_THAT(GeometryOf<TLineSetNode>("M_Primitive2").VertexCount(), ElementsAre(2));
    EXPECT_THAT(GeometryOf<TIndexedLineSetNode>("M_Primitive3").FdCoordIndex.Items(), ElementsAre(2, 1));
    // The loop is closed by repeating its first index at the end, here without indices in the
    // file, in the next line with the given 2 1 0.
    EXPECT_THAT(GeometryOf<TIndexedLineSetNode>("M_Primitive4").FdCoordIndex.Items(), ElementsAre(0, 1, 2, 0));
    EXPECT_THAT(GeometryOf<TIndexedLineSetNode>("M_Primitive5").FdCoordIndex.Items(), ElementsAre(2, 1, 0, 2));
    EXPECT_THAT(GeometryOf<TLineSetNode>("M_Primitive6").VertexCount(), ElementsAre(3));
    EXPECT_THAT(GeometryOf<TIndexedLineSetNode>("M_Primitive7").FdCoordIndex.Items(), ElementsAre(2, 1, 0));
    // The pairs 0 1 and 1 2 stay two polylines, parted by -1, although they meet in point 1.
    EXPECT_THAT(GeometryOf<TIndexedLineSetNode>("M_Primitive14").FdCoordIndex.Items(), ElementsAre(0, 1, -1, 1, 2));
    EXPECT_THAT(GeometryOf<TIndexedTriangleSetNode>("M_Primitive9").FdIndex.Items(), ElementsAre(2, 1, 0));
    EXPECT_THAT(GeometryOf<TTriangleStripSetNode>("M_Primitive10").StripCount(), ElementsAre(3));
    EXPECT_THAT(GeometryOf<TTriangleFanSetNode>("M_Primitive12").FanCount(), ElementsAre(3));
    // The extras of the mesh reach the shapes of its primitives, here as a box for collisions.
    EXPECT_EQ(Named<TShapeNode>("M_Primitive0").Collision(), TShapeCollision::scBox);
    EXPECT_EQ(Named<TShapeNode>("M_Primitive0").BBox(), TBox3D({0, 0, 0}, {1, 1, 0}));
    EXPECT_THAT(Warnings.Texts(), ElementsAre(HasSubstr("Primitive mode not implemented")));
}

TEST_F(GltfImport, IndexedPointsAreThoseTheIndicesName)
{
    // Accessor 1 names the points 2 and 0, accessor 2 has a colour for each point, and accessor 3
    // names point 1 and one that does not exist.
    File.Bytes("SCALAR", "\2\0"s).Floats("VEC3", {1, 0, 0, 0, 1, 0, 0, 0, 1}).Bytes("SCALAR", "\1\x09"s);
    Load(R"("nodes":[{"mesh":0}],"meshes":[{"name":"M","primitives":[
        {"attributes":{"POSITION":0,"COLOR_0":2},"mode":0,"indices":1},
        {"attributes":{"POSITION":0,"COLOR_0":2},"mode":0,"indices":3}]}])");

    const auto& points = GeometryOf<TPointSetNode>("M_Primitive0");
    // The points are picked out in the order of the indices, and the colours below by the same
    // indices, so each point keeps its own.
    EXPECT_THAT(Expect<TCoordinateNode>(points.FdCoord.Value()).FdPoint.Items(),
                ElementsAre(TVector3(0, 1, 0), TVector3(0, 0, 0)));
    EXPECT_THAT(Expect<TColorNode>(points.FdColor.Value()).FdColor.Items(),
                ElementsAre(TVector3(0, 0, 1), TVector3(1, 0, 0)));
    // The box covers only the two points named: point 1, at x = 1, would make it wider.
    EXPECT_EQ(Named<TShapeNode>("M_Primitive0").BBox(), TBox3D({0, 0, 0}, {0, 1, 0}));
    // The data of the accessors is not changed for the other primitive that uses it.
    const auto& other = GeometryOf<TPointSetNode>("M_Primitive1");
    // Were the picking done in the shared array, this primitive would find two points there and
    // its index 1 would mean another one.
    EXPECT_THAT(Expect<TCoordinateNode>(other.FdCoord.Value()).FdPoint.Items(), ElementsAre(TVector3(1, 0, 0)));
    EXPECT_THAT(Warnings.Texts(),
                ElementsAre("glTF: /meshes/0/primitives/1/indices name 1 point that the primitive does not have, "
                            "left out"));
}

TEST_F(GltfImport, VertexColoursSayThatStandardX3DReplacesTheMaterialWithThem)
{
    File.Floats("VEC3", {1, 0, 0, 0, 1, 0, 0, 0, 1}).Floats("VEC3", {1, 0, 0, 0, 1, 0, 0, 0, 1});
    const std::string model = R"("nodes":[{"mesh":0}],"meshes":[{"name":"M","primitives":[
        {"attributes":{"POSITION":0,"COLOR_0":1}},{"attributes":{"POSITION":0,"COLOR_0":1}}]}])";
    Load(model);
    EXPECT_THAT(Warnings.Take(), IsEmpty());
    // With extensions, the colours multiply those of the material, as glTF wants, so nothing has
    // to be told.
    EXPECT_EQ(Expect<TColorNode>(GeometryOf<TTriangleSetNode>("M_Primitive0").FdColor.Value()).Mode(),
              TColorMode::cmModulate);

    // Holds until the end of the test, so the second load has to do without extensions. Two
    // primitives have the problem, and it is told of once.
    const TScopedValue standardOnly(X3DExtensions, false);
    Load(model);
    EXPECT_THAT(Warnings.Texts(), ElementsAre(HasSubstr("COLOR_0 multiplies the colour and opacity of its material")));
}

TEST_F(GltfImport, TheRestartValueInPointsAndLinesIsSaidOnceForEachKind)
{
    // For indices of one byte the restart value is 255. Accessor 1 has it once, accessor 2 twice.
    File.Bytes("SCALAR", "\0\1\xFF\2"s).Bytes("SCALAR", "\xFF\1\xFF\2"s);
    Load(R"("nodes":[{"mesh":0}],"meshes":[{"name":"M","primitives":[
        {"attributes":{"POSITION":0},"mode":0,"indices":1},{"attributes":{"POSITION":0},"mode":1,"indices":1},
        {"attributes":{"POSITION":0},"mode":0,"indices":2}]}])");
    // Four indices less one restart value leave three points, and the other primitive keeps two of
    // its four.
    EXPECT_EQ(Expect<TCoordinateNode>(GeometryOf<TPointSetNode>("M_Primitive0").FdCoord.Value()).FdPoint.Count(), 3u);
    EXPECT_EQ(Expect<TCoordinateNode>(GeometryOf<TPointSetNode>("M_Primitive2").FdCoord.Value()).FdPoint.Count(), 2u);
    // The points left out are summed over the primitives, 1 + 2 = 3. As lines, the indices pair up
    // as 0 1 and 255 2, so one whole segment is lost.
    EXPECT_THAT(Warnings.Texts(),
                ElementsAre(HasSubstr("Left out 1 segment that names the index 255"),
                            "glTF: Left out 3 points that name the index 255, which glTF keeps for restarting a "
                            "primitive and no point may have (the first in /meshes/0/primitives/0)"));
}

TEST_F(GltfImport, NormalsThatAreAllZeroAreNotReadAndTheFacesAreShadedFlat)
{
    // Accessor 1 has zero normals only; accessor 2 has one among good ones.
    File.Floats("VEC3", {0, 0, 0, 0, 0, 0, 0, 0, 0}).Floats("VEC3", {0, 0, 1, 0, 0, 0, 0, 0, 1});
    Load(R"("nodes":[{"mesh":0},{"mesh":0}],"meshes":[{"name":"M","primitives":[
        {"attributes":{"POSITION":0,"NORMAL":1}},{"attributes":{"POSITION":0,"NORMAL":2}}]}])");
    const auto& zero = GeometryOf<TTriangleSetNode>("M_Primitive0");
    // A null normal node together with per-face normals makes the renderer compute flat ones. A
    // single zero, as in the second primitive, is no reason to drop the others.
    EXPECT_EQ(zero.FdNormal.Value(), nullptr);
    EXPECT_FALSE(zero.NormalPerVertex());
    EXPECT_NE(GeometryOf<TTriangleSetNode>("M_Primitive1").FdNormal.Value(), nullptr);
    EXPECT_THAT(Warnings.Texts(), ElementsAre("glTF: The normals of /accessors/1 are all 0 0 0, which has no "
                                              "direction: they are not read, and the faces are shaded flat"));
}

TEST_F(GltfImport, AnAccessorOfATypeOrComponentTypeThatGltfDoesNotKnowCostsWhatReadsIt)
{
    File.Floats("VEC3", {0, 0, 0, 1, 0, 0, 0, 1, 0}).Floats("VEC3", {0, 0, 0, 1, 0, 0, 0, 1, 0});
    // TGltfFile looks the type up to count its elements, so it cannot write an unknown one itself;
    // the finished text is changed instead. The three accessors are used by one primitive each, to
    // show which of them is lost.
    std::string text = File.Text(R"("scene":0,"scenes":[{"nodes":[0]}],"nodes":[{"mesh":0}],
        "meshes":[{"name":"M","primitives":[{"attributes":{"POSITION":0}},{"attributes":{"POSITION":1}},
        {"attributes":{"POSITION":2}}]}])");
    // The second accessor is of a type that glTF does not have, the third of a component type.
    text.replace(text.find("VEC3", text.find("VEC3") + 1), 4, "VEC7");
    // The last component type in the text is that of accessor 2. The new number is as long as the
    // old one, like the new type name above.
    text.replace(text.rfind("5126"), 4, "5127");
    Root = LoadModelBytes("model.gltf", text);
    // The primitives that read a wrong accessor are left out, but the mesh and its first primitive
    // remain.
    EXPECT_EQ(Named<TGroupNode>("M").FdChildren.Count(), 1u);
    EXPECT_THAT(
        Warnings.Texts(),
        ElementsAre("glTF: /accessors/1/type is \"VEC7\", which glTF does not know; it is left out",
                    "glTF: /meshes/0/primitives/1 is left out: Invalid document: /accessors/1 has no type that "
                    "glTF knows",
                    "glTF: /meshes/0/primitives/2 is left out: Invalid document: /accessors/2 has the component "
                    "type 5127, which glTF does not know"));
}

TEST_F(GltfImport, UsesOfAMeshShareArraysButNotNodes)
{
    // The limits are wider than the data on purpose: every item is 0 0 1, while the file declares
    // -1 to 1.
    File.Floats("VEC3", {0, 0, 1, 0, 0, 1, 0, 0, 1}, R"(,"min":[-1,-1,-1],"max":[1,1,1])")
        .Floats("VEC2", {0, 0.25, 1, 0, 0, 1})
        .Bytes("SCALAR", "\0\1\2"s);
    const std::string members = R"("nodes":[{"mesh":0,"children":[1]},{"mesh":0,"children":[2]},{"mesh":1}],
        "meshes":[{"primitives":[{"attributes":{"POSITION":0,"NORMAL":1,"TEXCOORD_0":2,"COLOR_0":1},"indices":3,"material":0}]},
                  {"name":"Declared","primitives":[{"attributes":{"POSITION":1}}]}],
        "materials":[{"doubleSided":true,"normalTexture":{"index":0}}],"textures":[{"source":0}],"images":[{"uri":"a.png"}])";
    Load(members);
    auto& first = FindNode<TIndexedTriangleSetNode>(*Root);
    auto& second = FindNode<TIndexedTriangleSetNode>(Named<TTransformNode>("Node1"));
    // The file has no tangents, but its material has a normal map, so they are computed from the
    // normals and texture coordinates. Each use has its own geometry node.
    ASSERT_TRUE(&first != &second && first.InternalTangent() && second.InternalTangent());
    // The arrays are compared by identity, so the tangents are neither computed nor stored a
    // second time for the second use.
    EXPECT_TRUE(first.InternalTangent()->SharesValueWith(*second.InternalTangent()));
    EXPECT_TRUE(first.InternalNormal()->SharesValueWith(*second.InternalNormal()));
    EXPECT_EQ(first.InternalColor()->Count(), 3u);
    EXPECT_FALSE(first.Solid());
    // The box is taken from the declared limits and not from the points, which would give a box of
    // no size.
    EXPECT_EQ(Named<TShapeNode>("Declared_Primitive0").BBox(), TBox3D({-1, -1, -1}, {1, 1, 1}));
    // glTF counts the texture's v from the top, X3D from the bottom. With extensions the image is
    // flipped and the coordinates stay as in the file; without them, below, the coordinates change
    // instead: 0.25 becomes 1 - 0.25.
    EXPECT_TRUE(FindNode<TImageTextureNode>(*Root).FlipVertically());

    const TScopedValue standardOnly(X3DExtensions, false);
    Load(members);
    EXPECT_EQ(FindNode<TTextureCoordinateNode>(Named<TTransformNode>("Node1")).Point()[0], Vector2(0, 0.75));
    EXPECT_FALSE(FindNode<TImageTextureNode>(*Root).FlipVertically());
    EXPECT_FALSE(FindNode<TIndexedTriangleSetNode>(*Root).InternalTangent());
}

/// Accessors 1 and 2 move the triangle's points; 3 moves its last point by sparse values, which 4 and 5 hold.
class GltfMorphs : public GltfImport {
protected:
    GltfMorphs()
    {
        // The sparse part names the views 4 and 5, which belong to the two accessors added after
        // it, as each accessor has the view of its own number. An accessor put in before them
        // would break these numbers.
        File.Floats("VEC3", {0, 0, 1, 0, 0, 1, 0, 0, 1})
            .Floats("VEC3", {1, 0, 0, 0, 0, 0, 0, 0, 0})
            .Floats(
                "VEC3", {0, 0, 0, 0, 0, 0, 0, 0, 0},
                R"(,"sparse":{"count":1,"indices":{"bufferView":4,"componentType":5121},"values":{"bufferView":5}})")
            .Bytes("SCALAR", "\2"s)
            .Floats("VEC3", {0, 2, 0});
    }

    /// The points of the shape of the mesh that node 0 shows.
    std::vector<TVector3> PointsOf(std::string_view nodeWeights, std::string_view meshWeights,
                                   std::string_view animations = R"("animations":[])")
    {
        // Both weights go directly behind another member, so a text that is not empty must start
        // with a comma. The animations follow a comma and therefore cannot be empty.
        Load(FormatDot(R"("nodes":[{{"mesh":0{}}}],"meshes":[{{"primitives":[{{"attributes":{{"POSITION":0}},
            "targets":[{{"POSITION":1}},{{"POSITION":2}},{{"POSITION":3}}]}}]{}}}],{})",
                       nodeWeights, meshWeights, animations));
        return FindNode<TCoordinateNode>(*Root).FdPoint.Items();
    }
};

TEST_F(GltfMorphs, FixedWeightsGiveTheWeightedShape)
{
    using V = TVector3;
    const std::vector<V> base = {V(0, 0, 0), V(1, 0, 0), V(0, 1, 0)};
    // The displacements are multiplied by their weights and added: for the first case, point 0
    // gets 0.5 * (0, 0, 1) + 1 * (1, 0, 0) = (1, 0, 0.5). In the third, the sparse target moves
    // the last point by 0.5 * (0, 2, 0), from y = 1 to 2. Weights of zero on the node still
    // replace those of the mesh.
    const std::tuple<std::string_view, std::string_view, std::vector<V>> cases[] = {
        {"", R"(,"weights":[0.5,1,0])", {V(1, 0, 0.5), V(1, 0, 0.5), V(0, 1, 0.5)}},
        // The node's weights are those of its use; missing weights are 0.
        {R"(,"weights":[1])", R"(,"weights":[0.5,1,0])", {V(0, 0, 1), V(1, 0, 1), V(0, 1, 1)}},
        {"", R"(,"weights":[0,0,0.5])", {V(0, 0, 0), V(1, 0, 0), V(0, 2, 0)}},
        {R"(,"weights":[0,0,0])", R"(,"weights":[1,1,1])", base},
        {"", "", base},
    };
    for (const auto& [nodeWeights, meshWeights, points] : cases) {
        EXPECT_EQ(PointsOf(nodeWeights, meshWeights), points) << nodeWeights << meshWeights;
        EXPECT_THAT(Warnings.Take(), IsEmpty());
    }
    // The box is of the shape shown, not the base one that the file declares.
    EXPECT_EQ(PointsOf("", R"(,"weights":[1,0,0])").size(), 3u);
    // Every point moves up by 1 in z, so the box lies at z = 1.
    EXPECT_EQ(Named<TShapeNode>("Mesh0_Primitive0").BBox(), TBox3D({0, 0, 1}, {1, 1, 1}));
}

TEST_F(GltfMorphs, AnimatedWeightsLeaveTheBaseShapeAndSaySo)
{
    // The node has weights of its own, but an animation that would change them makes the reader
    // ignore them. The sampler names accessor 0 for both input and output, which matters little as
    // the channel is not supported.
    const std::vector<TVector3> points = PointsOf(R"(,"weights":[1,1,1])", "", R"("animations":[{"samplers":
        [{"input":0,"output":0}],"channels":[{"sampler":0,"target":{"node":0,"path":"weights"}}]}])");
    EXPECT_THAT(points, ElementsAre(TVector3(0, 0, 0), TVector3(1, 0, 0), TVector3(0, 1, 0)));
    EXPECT_THAT(Warnings.Texts(), ElementsAre("glTF: Morph targets are not applied: /meshes/0 is shown in its base "
                                              "shape, as /animations/0/channels/0 changes its weights",
                                              "Animating \"weights\" not supported"));
}

TEST_F(GltfMorphs, ATargetWithoutItsDisplacementsIsNotApplied)
{
    // The fixture has added accessors 1 to 5, so these are 6, with too few items, and 7, without
    // data.
    File.Floats("VEC3", {0, 0, 1, 0, 0, 1}).Missing("VEC3", 9);
    Load(R"("nodes":[{"mesh":0}],"meshes":[{"primitives":[{"attributes":{"POSITION":0},
        "targets":[{"POSITION":6},{"POSITION":7},{"POSITION":1}]}],"weights":[1,1,1]}])");
    // The two bad targets are skipped one by one, and the good one still lifts the points by its
    // weight of 1.
    EXPECT_THAT(FindNode<TCoordinateNode>(*Root).FdPoint.Items(),
                ElementsAre(TVector3(0, 0, 1), TVector3(1, 0, 1), TVector3(0, 1, 1)));
    EXPECT_THAT(Warnings.Texts(),
                ElementsAre("glTF: The morph target /accessors/6 is not applied: it has 2 items for 3 points",
                            HasSubstr("glTF: The morph target /accessors/7 is not applied: Invalid document: "
                                      "/accessors/7")));
}

TEST_F(GltfMorphs, UsesOfTheSameWeightsShareTheirShape)
{
    Load(R"("nodes":[{"mesh":0,"weights":[1],"children":[1,2]},{"mesh":0,"weights":[1]},{"mesh":0,"weights":[0]}],
        "meshes":[{"primitives":[{"attributes":{"POSITION":0,"NORMAL":1,"TEXCOORD_0":1},
                                  "targets":[{"POSITION":1,"NORMAL":2,"TEXCOORD_0":2}]}]}])");
    EXPECT_THAT(Warnings.Texts(), ElementsAre("glTF: /meshes/0/primitives/0/targets/0/TEXCOORD_0 is not applied: only "
                                              "POSITION, NORMAL and TANGENT are morphed"));
    // The group of the mesh comes first among the children of a node's Transform, before the child
    // nodes, and holds the shape of its only primitive.
    const auto geometry = [&](std::string_view node) -> TTriangleSetNode& {
        const auto& mesh = Expect<TGroupNode>(Named<TTransformNode>(node).FdChildren.Item(0));
        return Expect<TTriangleSetNode>(Expect<TShapeNode>(mesh.FdChildren.Item(0)).Geometry());
    };
    TTriangleSetNode& first = geometry("Node0");
    // Equal weights on two nodes give one morphed coordinate node. Node 2 has other weights and
    // must not get it, or it would show the wrong shape.
    EXPECT_EQ(first.FdCoord.Value(), geometry("Node1").FdCoord.Value());
    EXPECT_EQ(first.FdNormal.Value(), geometry("Node1").FdNormal.Value());
    EXPECT_NE(first.FdCoord.Value(), geometry("Node2").FdCoord.Value());
    EXPECT_EQ(first.FdCoord.Value()->X3DName(), "Accessor0_Coordinate_Morphed1");
    EXPECT_THAT(Expect<TCoordinateNode>(first.FdCoord.Value()).FdPoint.Items(),
                ElementsAre(TVector3(0, 0, 1), TVector3(1, 0, 1), TVector3(0, 1, 1)));
    // The first normal becomes (0, 0, 1) + (1, 0, 0) and is brought back to length 1, so both
    // parts are the root of a half. The other two are not displaced.
    EXPECT_THAT(first.InternalNormal()->Items(), ElementsAre(IsNear(TVector3(std::sqrt(0.5f), 0, std::sqrt(0.5f))),
                                                             TVector3(0, 0, 1), TVector3(0, 0, 1)));
    EXPECT_THAT(Expect<TCoordinateNode>(geometry("Node2").FdCoord.Value()).FdPoint.Items(),
                ElementsAre(TVector3(0, 0, 0), TVector3(1, 0, 0), TVector3(0, 1, 0)));
}

TEST_F(GltfMorphs, ASkinDeformsTheWeightedShape)
{
    // Accessors 6 to 8: joint 0 for each vertex, the whole weight on it, and an identity matrix,
    // so the skin itself moves nothing.
    File.Bytes("VEC4", std::string(12, 0))
        .Floats("VEC4", {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0})
        .Floats("MAT4", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    Load(R"("nodes":[{"children":[1,2]},{},{"mesh":0,"skin":0,"weights":[2]}],
        "meshes":[{"primitives":[{"attributes":{"POSITION":0,"JOINTS_0":6,"WEIGHTS_0":7},"targets":[{"POSITION":1}]}]}],
        "skins":[{"skeleton":0,"joints":[1],"inverseBindMatrices":8}])");
    EXPECT_THAT(Warnings.Texts(), IsEmpty());
    const auto& skin = FindNode<TSkinNode>(*Root);
    ASSERT_EQ(skin.FdShapes.Count(), 1u);
    // The points handed to the skin already contain the displacement, 2 * (0, 0, 1), as the morph
    // has to come before the joints.
    EXPECT_THAT(FindNode<TCoordinateNode>(*skin.FdShapes.Item(0)).FdPoint.Items(),
                ElementsAre(TVector3(0, 0, 2), TVector3(1, 0, 2), TVector3(0, 1, 2)));
}

TEST_F(GltfImport, PrimitivesShareTheNodesOfTheAccessorsTheyShare)
{
    File.Floats("VEC2", {0, 0, 1, 0, 0, 1});
    Load(R"("nodes":[{"mesh":0,"children":[1]},{"mesh":1}],
        "meshes":[{"name":"A","primitives":[{"attributes":{"POSITION":0,"NORMAL":0,"TEXCOORD_0":1}},
                                            {"attributes":{"POSITION":0,"TEXCOORD_1":1},"mode":1}]},
                  {"name":"B","primitives":[{"attributes":{"POSITION":0,"NORMAL":0,"TEXCOORD_0":1}}]}])");
    const auto& first = GeometryOf<TTriangleSetNode>("A_Primitive0");
    const auto& lines = GeometryOf<TLineSetNode>("A_Primitive1");
    const auto& second = GeometryOf<TTriangleSetNode>("B_Primitive0");
    ASSERT_TRUE(first.FdCoord.Value() && first.FdNormal.Value());
    // Triangles and lines, and primitives of different meshes, refer to the very same node.
    EXPECT_EQ(first.FdCoord.Value(), lines.FdCoord.Value());
    EXPECT_EQ(first.FdCoord.Value(), second.FdCoord.Value());
    EXPECT_EQ(first.FdNormal.Value(), second.FdNormal.Value());
    // Accessor 0 serves as both points and normals here. The two uses need nodes of different
    // types, so sharing goes by accessor and purpose.
    EXPECT_NE(first.FdNormal.Value(), first.FdCoord.Value());
    // The DEF that lets the output name them again.
    EXPECT_EQ(first.FdCoord.Value()->X3DName(), "Accessor0_Coordinate");

    // Looks inside the MultiTextureCoordinate node: the coordinates in it are what is compared,
    // not the node around them.
    const auto texCoords = [](const TTriangleSetNode& geometry) {
        return Expect<TMultiTextureCoordinateNode>(geometry.FdTexCoord.Value()).FdTexCoord.Items();
    };
    ASSERT_EQ(texCoords(first).size(), 1u);
    EXPECT_EQ(texCoords(first)[0], texCoords(second)[0]);
    EXPECT_THAT(Warnings.Texts(), ElementsAre(HasSubstr("TEXCOORD_1 of lines and points is not read")));
}

TEST_F(GltfImport, AccessorsOfALargeBinaryFileAreReadAgainWhole)
{
    // Large enough for the file to be mapped and its pages given back once an accessor is read.
    std::vector<float> points(size_t{3} << 18);
    // Small whole numbers are exact as floats. The pattern repeats after 1000 values, which does
    // not match the usual page size, so a page that is missing or moved would show.
    for (size_t i = 0; i < points.size(); ++i)
        points[i] = float(i % 1000);
    File.Floats("VEC3", points);
    // Both meshes read accessor 1, as triangles and as points, so its data is asked for again
    // after the first reading.
    Root = File.LoadBinary(R"("nodes":[{"mesh":0,"children":[1]},{"mesh":1}],
        "meshes":[{"primitives":[{"attributes":{"POSITION":1}}]},{"primitives":[{"attributes":{"POSITION":1},"mode":0}]}])");

    const TCoordinateNode* coordinates[] = {&FindNode<TCoordinateNode>(Named<TTransformNode>("Node0")),
                                            &FindNode<TCoordinateNode>(Named<TTransformNode>("Node1"))};
    for (const TCoordinateNode* coordinate : coordinates) {
        const auto& read = coordinate->Point();
        ASSERT_EQ(read.size() * 3, points.size());
        // Compares without a copy, which relies on TVector3 being three floats without padding.
        EXPECT_TRUE(std::equal(read.begin(), read.end(), reinterpret_cast<const TVector3*>(points.data())));
    }
}

TEST_F(GltfImport, AnAlphaCutoffPastOneIsSaid)
{
    // The value is kept and not clamped to 1, at which fully opaque pixels would still be shown.
    EXPECT_FLOAT_EQ(LoadMaterial(R"({"alphaMode":"MASK","alphaCutoff":1.1})").AlphaCutoff(), 1.1f);
    EXPECT_THAT(Warnings.Texts(),
                ElementsAre("glTF: /materials/0/alphaCutoff is 1.1, past 0 to 1: the mask hides every pixel of the "
                            "material"));
}

TEST_F(GltfImport, KindsOfMaterial)
{
    // A fragment without outer braces, so that other members can be put before it.
    const std::string factors = R"("pbrMetallicRoughness":{"baseColorFactor":[1,0,0,0.25],"roughnessFactor":0.5})";
    const TAppearanceNode& masked = LoadMaterial(R"({"alphaMode":"MASK","alphaCutoff":0.25,)" + factors + "}");
    const auto& physical = Expect<TPhysicalMaterialNode>(masked.Material());
    EXPECT_EQ(masked.AlphaMode(), TAlphaMode::amMask);
    EXPECT_EQ(masked.AlphaCutoff(), 0.25);
    // X3D stores the transparency, 1 - 0.25, while the alpha test still has its own cutoff.
    EXPECT_EQ(physical.Transparency(), 0.75);
    EXPECT_EQ(physical.Roughness(), 0.5);
    EXPECT_EQ(physical.EmissiveColor(), Vector3(0, 0, 0));

    Load(
        R"("nodes":[{"mesh":0}],"meshes":[{"primitives":[{"attributes":{"POSITION":0},"mode":1,"material":0}]}],"materials":[{)" +
        factors + "}]");
    // Lines without normals are not lit in glTF, so the base colour has to be emitted to be seen
    // at all.
    EXPECT_EQ(FindNode<TPhysicalMaterialNode>(*Root).EmissiveColor(), Vector3(1, 0, 0));

    // Without a material, the default one is white; no light reaches the points, though it does the triangle.
    Load(R"("nodes":[{"mesh":0}],"meshes":[{"name":"M","primitives":[{"attributes":{"POSITION":0},"mode":0},
                                                                     {"attributes":{"POSITION":0}}]}])");
    const auto emissive = [&](std::string_view shape) {
        return Expect<TPhysicalMaterialNode>(Named<TShapeNode>(shape).Appearance()->Material()).EmissiveColor();
    };
    EXPECT_EQ(emissive("M_Primitive0"), Vector3(1, 1, 1));
    EXPECT_EQ(emissive("M_Primitive1"), Vector3(0, 0, 0));

    // Applies to the rest of the test: the same factors now become a Material, while a material
    // that asks to be unlit still becomes an UnlitMaterial and not a Phong one.
    const TScopedValue phong(GltfMaterialsAsPhong, true);
    EXPECT_EQ(Expect<TMaterialNode>(LoadMaterial("{" + factors + "}").Material()).DiffuseColor(), Vector3(1, 0, 0));
    LoadMaterial(R"({"extensions":{"KHR_materials_unlit":{}},)" + factors + "}");
    EXPECT_EQ(FindNode<TUnlitMaterialNode>(*Root).EmissiveColor(), Vector3(1, 0, 0));
}

TEST_F(GltfImport, SpecularGlossinessIsApproximated)
{
    const auto convert = [&](const std::string& members) -> TPhysicalMaterialNode& {
        LoadMaterial(R"({"extensions":{"KHR_materials_pbrSpecularGlossiness":{)" + members + "}}}");
        EXPECT_THAT(Warnings.Take(), ElementsAre(HasSubstr("only PBR specular-glossiness")));
        // The reference points into the current Root, which the next call replaces, so the checks
        // of one material must come before the next is converted.
        return FindNode<TPhysicalMaterialNode>(*Root);
    };

    const auto& plastic = convert(R"("diffuseFactor":[1,0,0,1],"specularFactor":[0,0,0])");
    // The diffuse colour divided by 0.96 would pass the brightest red that a colour holds.
    EXPECT_EQ(plastic.BaseColor(), Vector3(1, 0, 0));
    EXPECT_EQ(plastic.Metallic(), 0);
    // A glossiness that is not given counts as 1, which is a roughness of 0. The second material
    // has a glossiness texture, which is not applied, and gets 0.5 instead.
    EXPECT_EQ(plastic.Roughness(), 0);

    const auto& gold =
        convert(R"("diffuseFactor":[0,0,0,1],"specularFactor":[1,0.75,0.25],"specularGlossinessTexture":{"index":0})");
    // Without a diffuse colour but with a strong specular one, the material can only be a metal,
    // whose base colour is the specular one.
    EXPECT_THAT(gold.BaseColor(), IsNear(Vector3(1, 0.75, 0.25), 1e-3));
    EXPECT_NEAR(gold.Metallic(), 1, 1e-4);
    EXPECT_EQ(gold.Roughness(), 0.5);
}

TEST_F(GltfImport, TexturesWithSamplersAndTransforms)
{
    // The two backslashes are JSON's way to write one. The reader turns it into the slash that a
    // URI needs, and warns.
    const std::string textures = R"("textures":[{"source":0,"sampler":0}],"images":[{"uri":"maps\\wood.png"}],
                                    "samplers":[{"wrapS":33071,"minFilter":9985}])";
    const std::string base = R"("pbrMetallicRoughness":{"baseColorTexture":{"index":0,"extensions":{
        "KHR_texture_transform":{"offset":[0.5,0.25],"scale":[2,2],"rotation":1.5707963,"texCoord":1}}}})";

    LoadMaterial("{" + base + "}", textures);
    EXPECT_THAT(Warnings.Take(), ElementsAre(HasSubstr("backslash")));
    EXPECT_THAT(FindNode<TImageTextureNode>(*Root).FdUrl.Items(), ElementsAre("maps/wood.png"));
    // The "texCoord" inside the transform extension replaces the one of the texture itself, which
    // is 0 when not given.
    EXPECT_EQ(FindNode<TPhysicalMaterialNode>(*Root).BaseTextureMapping(), "TEXCOORD_1");
    EXPECT_EQ(FindNode<TTexturePropertiesNode>(*Root).BoundaryModeS(), TBoundaryMode::bmClampToEdge);
    EXPECT_EQ(FindNode<TTexturePropertiesNode>(*Root).MinificationFilter(),
              TAutoMinificationFilter::minLinearMipmapNearest);
    // Scale, then rotation, then offset: (1, 0) becomes (2, 0), a quarter of a turn in glTF's
    // direction makes it (0, -2), and the offset gives (0.5, -1.75).
    EXPECT_THAT(FindNode<TTextureTransformNode>(*Root).TransformMatrix().MultPoint(Vector2(1, 0)),
                IsNear(Vector2(0.5, -1.75)));

    // One appearance has one transform, but here the base texture has one and the emissive texture
    // none. Neither can be preferred, so no transform is set.
    EXPECT_FALSE(LoadMaterial(R"({"emissiveTexture":{"index":0},)" + base + "}", textures).TextureTransform());
    EXPECT_THAT(Warnings.Take(), testing::Contains(HasSubstr("have different texture transforms: all are drawn")));
}

TEST_F(GltfImport, EmbeddedImagesAreDecodedOnce)
{
    TMemoryStream png;
    SaveImage(TRGBImage(2, 3), "image/png", png);
    // The bytes of the PNG become accessor 1 and, what counts here, buffer view 1, which the first
    // image names. The second image names view 0, the floats of the triangle, which no image
    // format matches.
    File.Bytes("SCALAR", png.Contents());

    LoadMaterial(R"({"emissiveTexture":{"index":0},"normalTexture":{"index":0},"occlusionTexture":{"index":1}})",
                 R"("textures":[{"source":0},{"source":1}],
                    "images":[{"bufferView":1,"mimeType":"image/png"},{"bufferView":0,"mimeType":"image/png"}])");
    const auto& material = FindNode<TPhysicalMaterialNode>(*Root);
    const auto& emissive = Expect<TPixelTextureNode>(material.FdEmissiveTexture.Value());
    const auto& normal = Expect<TPixelTextureNode>(material.FdNormalTexture.Value());
    EXPECT_NE(&emissive, &normal);
    // Two texture nodes, as each use may have its own settings, but one decoded image behind both.
    EXPECT_EQ(emissive.FdImage.SharedValue(), normal.FdImage.SharedValue());
    EXPECT_EQ(emissive.FdImage.Value().Height(), 3u);
    EXPECT_THAT(Warnings.Texts(), ElementsAre(HasSubstr("Cannot load the texture from glTF binary buffer")));
}

TEST_F(GltfImport, CamerasAndLights)
{
    Load(R"("nodes":[{"camera":0,"children":[1,2],"extensions":{"KHR_lights_punctual":{"light":1}}},
                     {"extensions":{"KHR_lights_punctual":{"light":0}}},{"camera":0}],
            "cameras":[{"type":"perspective","perspective":{"yfov":0.75,"znear":1}}],
            "extensions":{"KHR_lights_punctual":{"lights":[{"type":"area"},
                {"type":"spot","name":"Lamp","color":[0.5],"intensity":3,"spot":{"outerConeAngle":0.5}}]}})");
    const auto& viewpoint = FindNode<TViewpointNode>(*Root);
    EXPECT_EQ(viewpoint.FieldOfView(), 0.75);
    // The viewpoint stays at the origin of its node, whose Transform places it.
    EXPECT_EQ(viewpoint.FdPosition.Value(), Vector3(0, 0, 0));

    const auto& lamp = Named<TSpotLightNode>("Lamp");
    // The colour in the file has one component, and the missing ones keep the default of 1.
    EXPECT_EQ(lamp.Color(), Vector3(0.5, 1, 1));
    // The inner angle is not given and is 0, and a light without a range gets the radius -1, which
    // stands for no limit.
    EXPECT_EQ(Vector4(lamp.Intensity(), lamp.BeamWidth(), lamp.CutOffAngle(), lamp.Radius()), Vector4(3, 0, 0.5, -1));
    // What a camera has that is not applied is said once.
    EXPECT_THAT(Warnings.Texts(),
                ElementsAre("Invalid glTF light type \"area\"",
                            "glTF: The clipping planes (znear, zfar) and the aspectRatio of cameras are not applied "
                            "(first in /cameras/0)",
                            "Invalid light index 0"));

    // Nor is a light left out in silence when the document has none.
    const TCapturedWarnings noLights;
    Load(R"("nodes":[{"extensions":{"KHR_lights_punctual":{"light":0}}}])");
    EXPECT_THAT(noLights.Texts(), ElementsAre("Invalid light index 0"));
}

TEST_F(GltfImport, AnimationsDriveTheirNodes)
{
    // Accessors 1 to 3: three times, a single time, and for that one an incoming tangent, a
    // rotation and an outgoing tangent. The 9s and 8s would show up if a tangent were taken for
    // the value.
    File.Floats("SCALAR", {0, 0.5, 2}).Floats("SCALAR", {1}).Floats("VEC4", {9, 9, 9, 9, 0, 1, 0, 0, 8, 8, 8, 8});
    const std::string members = R"("nodes":[{},{}],"animations":[{"name":"Walk",
        "samplers":[{"input":1,"output":0,"interpolation":"STEP"},{"input":2,"output":3,"interpolation":"CUBICSPLINE"}],
        "channels":[{"sampler":0,"target":{"node":0,"path":"translation"}},{"sampler":1,"target":{"node":0,"path":"rotation"}},
                    {"sampler":0,"target":{"node":0,"path":"weights"}},{"sampler":0,"target":{"node":1,"path":"scale"}},
                    {"sampler":2,"target":{"node":0,"path":"scale"}},{"sampler":0,"target":{"path":"scale"}}]}])";
    for (const bool binary : {false, true}) {
        Root = binary ? File.LoadBinary(members) : File.Load(members);
        // Node 1 is in the file but not in the scene. The channel without a node is passed over
        // silently, as glTF lets extensions define its target.
        EXPECT_THAT(Warnings.Take(), ElementsAre("Animating \"weights\" not supported",
                                                 "Node index 1 indicated by animation Walk was not imported",
                                                 "Invalid animation \"Walk\" sampler index 2"));
        EXPECT_EQ(Named<TTimeSensorNode>("Walk").CycleInterval(), 2);
        // The keys are fractions of the cycle, which lasts until the latest time: 0, 0.5 and 2
        // seconds become 0, 0.25 and 1.
        EXPECT_THAT(Named<TPositionInterpolatorNode>("Animate_Walk_Node0_translation").Key(), ElementsAre(0, 0.25, 1));
        // Two channels are usable, and each takes two routes: from the sensor to the interpolator
        // and from there to the node.
        EXPECT_EQ(Root->Statements().Routes.size(), 4u);
    }

    for (const bool extensions : {true, false}) {
        const TScopedValue setting(X3DExtensions, extensions);
        Load(members);
        // Standard X3D has rotations as axis and angle only, so quaternion keys are used just with
        // extensions.
        EXPECT_EQ(FindNode<TOrientationInterpolatorNode>(*Root).KeyValueQuaternions(), extensions);
        Named<TTimeSensorNode>("Walk").EventFraction_changed.Send(0.5f, TX3DTime{1});
        // Half of the cycle is second 1, between the keys at 0.5 and 2. A STEP keeps the value of
        // the earlier key, here the second point of the triangle, and must do so without
        // extensions too.
        EXPECT_EQ(Named<TTransformNode>("Node0").Translation(), Vector3(1, 0, 0));
        EXPECT_THAT(Named<TTransformNode>("Node0").Rotation(), IsNear(Vector4(0, 1, 0, 3.141593f)));
    }
}

TEST_F(GltfImport, ACubicSplineIsFollowedBetweenItsKeys)
{
    // In 2 seconds, leaving and arriving still: from x = -2 to 2, and from no turn to half a turn about z. A quarter
    // of the way in time is 5/32 of the way.
    File.Floats("SCALAR", {0, 2})
        .Floats("VEC3", {0, 0, 0, -2, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0})
        .Floats("VEC4", {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0});
    Load(R"("nodes":[{}],"animations":[{"name":"Walk","samplers":[
            {"input":1,"output":2,"interpolation":"CUBICSPLINE"},{"input":1,"output":3,"interpolation":"CUBICSPLINE"}],
            "channels":[{"sampler":0,"target":{"node":0,"path":"translation"}},
                        {"sampler":1,"target":{"node":0,"path":"rotation"}}]}])");
    EXPECT_THAT(Warnings.Take(), ElementsAre());
    Named<TTimeSensorNode>("Walk").EventFraction_changed.Send(0.25f, TX3DTime{1});
    EXPECT_THAT(Named<TTransformNode>("Node0").Translation(), IsNear(Vector3(-2 + 4 * 5 / 32.0f, 0, 0)));
    // The quaternion is interpolated by components and then normalized: z = 5/32 and w = 27/32
    // give the angle 2 * atan(5/27), about 0.37, and not 5/32 of half a turn, about 0.49.
    EXPECT_THAT(Named<TTransformNode>("Node0").Rotation(), IsNear(Vector4(0, 0, 1, 2 * std::atan(5 / 27.0f))));
}

TEST_F(GltfImport, TimesOutOfOrderStillBecomeFractionsOfTheCycle)
{
    // The last time is not the latest, and the cycle is too short for -1 to be a fraction of it.
    File.Floats("SCALAR", {1e-39f, 3e-39f, -1, 2e-39f}).Floats("VEC3", {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3});
    Load(R"("nodes":[{}],"animations":[{"name":"Walk","samplers":[{"input":1,"output":2}],
            "channels":[{"sampler":0,"target":{"node":0,"path":"translation"}}]}])");
    // The keys stay in the order of the file, as their values follow the same order. The latest
    // time, 3e-39, is the cycle: 1e-39 becomes 1/3, and the negative time is held at 0.
    EXPECT_THAT(Named<TPositionInterpolatorNode>("Animate_Walk_Node0_translation").Key(),
                ElementsAre(testing::FloatNear(1 / 3.0f, 1e-3f), 1, 0, testing::FloatNear(2 / 3.0f, 1e-3f)));
}

TEST_F(GltfImport, WhatHasNoDataIsLeftOutAndTheRestRead)
{
    // Accessor 1 has no data: nor have the triangle of mesh 1, the keys of the animation, the image, the skin's
    // matrices.
    File.Missing("VEC3", 9).Floats("VEC3", {1, 1, 1, 2, 2, 2});
    Load(R"("nodes":[{"mesh":0,"children":[1,2,3]},{"mesh":1},{"mesh":1,"skin":0},{}],
            "meshes":[{"primitives":[{"attributes":{"POSITION":0}}]},
                      {"primitives":[{"attributes":{"POSITION":1}},{"attributes":{"POSITION":0,"TEXCOORD_0":1}}]}],
            "animations":[{"samplers":[{"input":1,"output":2}],
                           "channels":[{"sampler":0,"target":{"node":3,"path":"translation"}}]}],
            "skins":[{"joints":[3],"inverseBindMatrices":1}],
            "images":[{"bufferView":1,"mimeType":"image/png"}])");

    // Mesh 1 is shown by two nodes, but its primitives are told of once each. The image without
    // data brings no warning, as no texture names it.
    EXPECT_THAT(Warnings.Texts(),
                ElementsAre("glTF: /meshes/1/primitives/0 is left out: Invalid document: /accessors/1 reads "
                            "/buffers/1, which has no data, as it has no \"uri\"",
                            "glTF: /meshes/1/primitives/1 is left out: Invalid document: /accessors/1 reads "
                            "/buffers/1, which has no data, as it has no \"uri\"",
                            HasSubstr("glTF: /skins/0/inverseBindMatrices are left out, as if they were all the "
                                      "identity: Invalid document: /accessors/1"),
                            HasSubstr("glTF: /animations/0/channels/0 is left out: Invalid document: /accessors/1")));
    // The skin is kept, with one identity matrix for its one joint.
    EXPECT_THAT(FindNode<TSkinNode>(*Root).FdInverseBindMatrices.Items(), ElementsAre(TMatrix4::Identity()));
    // The shapes that have their data are read, the second use of a mesh as the first.
    EXPECT_EQ(Named<TTransformNode>("Node0").FdChildren.Count(), 4u);
    EXPECT_EQ(FindNode<TCoordinateNode>(*Root).FdPoint.Count(), 3u);
}

/// Meshes A and B are skinned by skins 0 and 1. Node 2 is a joint, 10 above the skeleton's root, node 1.
class GltfSkins : public GltfImport {
protected:
    void LoadSkins(std::string_view skins, char joint = 0)
    {
        // Adds accessors 1 to 5 again at each call. A test that calls this in a loop still gets
        // the right data, as the numbers in the model name the first set, but `joint` would then
        // have no effect after the first call.
        File.Bytes("VEC4", std::string(12, joint))
            .Floats("VEC4", {1, 0, 0, 0, 0.5, 0.5, 0, 0, 0, 0, 0, 0})
            .Floats("MAT4", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -10, 0, 1})
            .Floats("SCALAR", {0, 1})
            .Floats("VEC3", {0, 0, 0, 0, 0, 5});
        Load(R"("nodes":[{"children":[1,3,4],"scale":[7,7,7]},{"children":[2]},{"translation":[0,10,0]},
                         {"mesh":0,"skin":0},{"mesh":1,"skin":1},{}],
            "meshes":[{"name":"A","primitives":[{"attributes":{"POSITION":0,"JOINTS_0":1,"WEIGHTS_0":2}}]},
                      {"name":"B","primitives":[{"attributes":{"POSITION":0,"JOINTS_0":1,"WEIGHTS_0":2}}]}],
            "animations":[{"name":"Jump","samplers":[{"input":4,"output":5}],
                           "channels":[{"sampler":0,"target":{"node":1,"path":"translation"}}]},
                          {"name":"Idle","samplers":[],"channels":[]}],
            "skins":)" +
             std::string(skins));
    }

    static constexpr std::string_view Equivalent =
        R"([{"skeleton":1,"joints":[2],"inverseBindMatrices":3},{"skeleton":1,"joints":[2],"inverseBindMatrices":3}])";
};

TEST_F(GltfSkins, EquivalentSkinsBecomeOneWithBoxesForEachAnimation)
{
    LoadSkins(Equivalent);
    EXPECT_THAT(Warnings.Texts(), IsEmpty());
    // The Skin stands under the parent of the skeleton's root and holds that root as its skeleton.
    const auto& skin = Expect<TSkinNode>(Named<TTransformNode>("Node0").FdChildren.Item(0));
    EXPECT_EQ(skin.Skeleton()->X3DName(), "Node1");
    EXPECT_EQ(skin.FdShapes.Count(), 2u);
    // The shapes have moved from the groups of their meshes to the one skin that both now share.
    EXPECT_EQ(Named<TGroupNode>("A").FdChildren.Count(), 0u);
    // One trigger for each pair of a shape and an animation, 2 * 2.
    EXPECT_EQ(NodesCount(*Root, TValueTriggerNode::ClassInfo), 4u);

    const auto& shape = Named<TShapeNode>("B_Primitive0");
    EXPECT_EQ(shape.Collision(), TShapeCollision::scBox);
    // The box of the bind pose is no box of the pose that the joints give.
    EXPECT_TRUE(shape.BBox().IsEmpty());
    Named<TTimeSensorNode>("Jump").EventIsActive.Send(true, TX3DTime{1});
    // Jump moves the skeleton by 5 in z, so the box covers the triangle at both ends. That it
    // reaches y = 1 is due to the third vertex, which has no weights and yet is not drawn to the
    // origin. The scale of 7 lies above the skin and does not enter.
    EXPECT_EQ(shape.BBox(), TBox3D({0, 0, 0}, {1, 1, 5}));
    Named<TTimeSensorNode>("Idle").EventIsActive.Send(true, TX3DTime{2});
    // Idle has no channels and thus no box, so the one that Jump set must not remain.
    EXPECT_TRUE(shape.BBox().IsEmpty());
}

TEST_F(GltfSkins, VerticesWithJointsThatDoNotExistGetNoBoxes)
{
    // The skins have a single joint, number 0, so joint 1 does not exist. Each of the two meshes
    // is told of.
    LoadSkins(Equivalent, 1);
    EXPECT_THAT(Warnings.Texts(), ElementsAre(HasSubstr("do not fit"), HasSubstr("do not fit")));
    EXPECT_EQ(NodesCount(*Root, TValueTriggerNode::ClassInfo), 0u);
}

TEST_F(GltfSkins, BrokenSkinsLeaveTheirShapesInPlace)
{
    // Node 5 exists but is not in the scene, and node 0 lies above the skeleton's root, so neither
    // can be a joint there. The last skin is sound by itself, but wants a root that the first skin
    // already has.
    const std::pair<std::string, const char*> cases[] = {
        {R"({"skeleton":5,"joints":[2],"inverseBindMatrices":3})", "invalid skeleton root node index 5"},
        {R"({"skeleton":1,"joints":[2,5],"inverseBindMatrices":3})", "invalid joint index 5"},
        {R"({"skeleton":1,"joints":[0],"inverseBindMatrices":3})", "invalid joint index 0"},
        {R"({"skeleton":1,"joints":[1,2],"inverseBindMatrices":3})", "counts differ for skin \"\": 2 and 1"},
        {R"({"joints":[1],"inverseBindMatrices":3})", "is a root of more than one skin"}};
    for (const auto& [skin, warning] : cases) {
        LoadSkins(R"([{"joints":[2],"inverseBindMatrices":3},)" + skin + "]");
        EXPECT_THAT(Warnings.Take(), ElementsAre(HasSubstr(warning)));
        // The first skin is good in each case and keeps the shape of mesh A, while the shape of
        // mesh B stays in its group, unskinned.
        EXPECT_EQ(Expect<TSkinNode>(Root->FdChildren.Item(0)).FdShapes.Count(), 1u);
        EXPECT_EQ(Named<TGroupNode>("B").FdChildren.Count(), 1u);
    }
}

TEST_F(GltfSkins, WithoutExtensionsTheShapesStayUnskinnedWithTheirMeshes)
{
    const TScopedValue standardOnly(X3DExtensions, false);
    LoadSkins(Equivalent);
    // The two equivalent skins are one by now, so the warning comes once.
    EXPECT_THAT(Warnings.Texts(),
                ElementsAre("glTF: Skin \"\" is left out of standard X3D: its meshes are not deformed "
                            "by its joints"));
    EXPECT_EQ(NodesCount(*Root, TSkinNode::ClassInfo), 0u);
    EXPECT_EQ(NodesCount(*Root, TValueTriggerNode::ClassInfo), 0u);
    EXPECT_EQ(Named<TGroupNode>("A").FdChildren.Count(), 1u);
    EXPECT_EQ(Named<TGroupNode>("B").FdChildren.Count(), 1u);
}

} // namespace
} // namespace tarn
