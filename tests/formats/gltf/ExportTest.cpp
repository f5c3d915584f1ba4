/*
 * Checks the glTF writer by saving small scenes in memory and examining the result. Most tests
 * hand X3D text to Exported(), which loads it, saves it in the binary form and parses that into a
 * document; others start from OBJ or STL data, pass options or look at the JSON text. Attribute()
 * and Indices() decode the arrays of the first mesh, so that tests compare geometry and not bytes.
 * Names, counts and captured warnings show what was left out, shared or saved twice.
 */
#include "base/stream/OutputStream.h"
#include "formats/Models.h"
#include "formats/gltf/document/Accessors.h"
#include "formats/gltf/document/Container.h"
#include "formats/gltf/export/BufferBuilder.h"
#include "support/MathMatchers.h"
#include "support/Warnings.h"
#include "x3d/graph/traverse/Traverse.h"
#include "x3d/load/LoadSave.h"
#include "x3d/load/ModelOptions.h"

namespace tarn {
namespace {

using testing::ElementsAre;
using namespace std::string_literals;
using testing::IsEmpty;

// A null `options` is handed on to SaveNode as it is, so a test that passes none sees the
// defaults, such as the generator name that BothFormsHoldTheHierarchy expects.
std::string SaveAs(TX3DRootNode& root, std::string_view mimeType, const TTarnSceneSaveOptions* options = nullptr)
{
    TMemoryStream out;
    SaveNode(root, out, mimeType, options);
    return out.TakeContents();
}

// Puts the X3D header and profile before the body, so a body holds statements only and may itself
// begin with one such as UNIT.
TNodePtr<TX3DRootNode> LoadX3D(std::string_view body)
{
    return LoadModelBytes("model.x3dv", "#X3D V4.0 utf8\nPROFILE Full\n" + std::string(body));
}

TGltf::TDocument Exported(std::string_view body)
{
    // The loaded root is a temporary that lives until the end of this full expression, thus
    // through the whole of SaveAs; the document is parsed from the saved bytes and needs no node.
    return TGltf::LoadDocument(SaveAs(*LoadX3D(body), "model/gltf-binary"), {});
}

/// Of the first mesh.
template <class TItem>
std::vector<TItem> Attribute(const TGltf::TDocument& document, std::string_view semantic)
{
    // at() throws for a document without meshes or primitives, which fails the test instead of
    // reading past the end. TItem may be float, to compare a vector attribute as one flat list of
    // components.
    for (const auto& attribute : document.Meshes.at(0).Primitives.at(0).Attributes)
        if (attribute.Semantic == semantic)
            return TGltf::DecodeAccessor<TItem>(document, document.Accessors.at(attribute.Accessor));
    // A semantic that the primitive lacks gives an empty list, so a comparison with expected items
    // fails at the caller.
    return {};
}

std::vector<int32_t> Indices(const TGltf::TDocument& document)
{
    return TGltf::DecodeAccessor<int32_t>(document,
                                          document.Accessors.at(document.Meshes.at(0).Primitives.at(0).Indices));
}

// The corners run counterclockwise seen from +Z. The spaces at both ends let the text stand
// between other tokens, as in "[0 1 2 3]" + Square + "}".
const std::string Square = " coord Coordinate { point [0 0 0, 1 0 0, 1 1 0, 0 1 0] } ";

TEST(GltfExport, BuffersAreAlignedAndIndicesAsNarrowAsAllowed)
{
    TGltf::TDocument document;
    TGltfBufferBuilder builder(document);
    // Empty data must leave no trace: no accessor index and not even an empty buffer, which glTF
    // does not allow.
    EXPECT_EQ(builder.AddAccessorIndices({}), TGltf::NoIndex);
    EXPECT_THAT(document.Buffers, IsEmpty());

    // 65535 would fit in 16 bits, but glTF keeps the highest value of an index type for restarting
    // a primitive. So 65534 is the last index stored as a short, and 65535 needs 32 bits.
    builder.AddAccessorIndices(std::vector{65534});
    builder.AddAccessorIndices(std::vector{65535});
    builder.AddAccessorVector2(std::vector{Vector2(1, 4), Vector2(3, 2)});
    EXPECT_EQ(document.Accessors[0].ComponentType, TGltf::TAccessor::TComponentType::UnsignedShort);
    EXPECT_EQ(document.Accessors[1].ComponentType, TGltf::TAccessor::TComponentType::UnsignedInt);
    // The first view has 2 bytes, and the second starts at the next multiple of 4. In all: 2
    // bytes, 2 of padding, 4 for the wide index, then two vectors of 8 bytes, which end at 24.
    EXPECT_EQ(document.BufferViews[1].ByteOffset, 4u);
    // The limits are taken for each component apart: (1, 4) and (3, 2) give (1, 2) and (3, 4),
    // neither of which is a point of the data.
    EXPECT_THAT(document.Accessors[2].MinArray, ElementsAre(1, 2));
    EXPECT_THAT(document.Accessors[2].MaxArray, ElementsAre(3, 4));
    EXPECT_EQ(document.Buffers[0].ByteLength, 24u);
}

TEST(GltfExport, BothFormsHoldTheHierarchy)
{
    // The rotation axis has the length 5, so it must be normalized on the way: half a turn about Y
    // is the quaternion (0, 1, 0, 0) expected below. The Viewpoint adds no node, which leaves the
    // Transform, the Group and the Shape.
    const auto root =
        LoadX3D("Viewpoint {} DEF T Transform { translation 1 2 3 rotation 0 5 0 3.1415927 children Group {"
                "children DEF S Shape { geometry IndexedFaceSet { coordIndex [0 1 2 3]" +
                Square + "} } } }");
    TTarnSceneSaveOptions options;
    options.Generator = "Me";
    options.GltfJsonFormatted = true;
    const std::string text = SaveAs(*root, "model/gltf+json", &options);
    EXPECT_THAT(text, testing::HasSubstr("\n"));

    // The type of the list comes from its first pair, to which the braces of the second are
    // converted. The binary form is saved without options and so names the default generator.
    for (const auto& [file, generator] :
         {std::pair(text, "Me"), {SaveAs(*root, "model/gltf-binary"), "Tarn Game Engine"}}) {
        const TGltf::TDocument document = TGltf::LoadDocument(file, {});
        EXPECT_EQ(document.Asset.Generator, generator);
        EXPECT_THAT(document.Scenes.at(document.Scene).Nodes, ElementsAre(0));
        ASSERT_EQ(document.Nodes.size(), 3u);
        EXPECT_EQ(document.Nodes[0].Translation, Vector3(1, 2, 3));
        EXPECT_THAT(document.Nodes[0].Rotation, IsNear(Vector4(0, 1, 0, 0)));
        EXPECT_THAT(document.Nodes[1].Children, ElementsAre(2));
        EXPECT_EQ(document.Nodes[2].Name, "S");
        // The square is cut as a fan from its first corner, 0 1 2 and 0 2 3.
        EXPECT_THAT(Indices(document), ElementsAre(0, 1, 2, 0, 2, 3));
    }
}

TEST(GltfExport, EveryKindOfTransformationKeepsThingsInPlace)
{
    // The transformation gathered from all ancestors down to the shape. Comparing it before and
    // after lets the writer divide it among nodes as it likes.
    const auto matrixOfShape = [](TX3DRootNode& root) { return TryFindNodeState<TShapeNode>(root)->State.Transform(); };
    // Each text leaves the brace of its grouping node open, and the text added in the loop closes
    // it. The matrix swaps two axes and so mirrors (its determinant is -2); the last case scales
    // along turned axes, which one translation, rotation and scale cannot express in general.
    for (const std::string parent :
         {"UNIT length inch 0.5 Group {", "MatrixTransform { matrix 0 2 0 0  1 0 0 0  0 0 1 0  4 5 6 1",
          "Transform { translation 1 2 3 rotation 1 1 0 1 center 1 0 2 scale 3 2 1",
          "Transform { translation 1 2 3 rotation 1 1 0 1 center 1 0 2 scale 3 2 1 scaleOrientation 0 1 1 0.5"}) {
        const auto original = LoadX3D(parent + " children Shape { geometry Box {} } }");
        const auto saved = LoadModelBytes("model.glb", SaveAs(*original, "model/gltf-binary"));
        EXPECT_THAT(matrixOfShape(*saved), IsNear(matrixOfShape(*original), 1e-4)) << parent;
    }
}

TEST(GltfExport, CornersWithDifferentNormalsBecomeVerticesOfTheirOwn)
{
    // Each corner of the cube belongs to three faces with different normals, so its 8 points
    // become 6 * 4 = 24 vertices, and 6 faces of two triangles need 36 indices.
    const auto cube =
        LoadModelBytes("cube.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nv 1 0 1\nv 1 1 1\nv 0 1 1\n"
                                   "vn 0 0 -2\nvn 0 0 2\nvn 0 -2 0\nvn 0 2 0\nvn -2 0 0\nvn 2 0 0\n"
                                   "f 4//1 3//1 2//1 1//1\nf 5//2 6//2 7//2 8//2\nf 1//3 2//3 6//3 5//3\n"
                                   "f 3//4 4//4 8//4 7//4\nf 4//5 1//5 5//5 8//5\nf 2//6 3//6 7//6 6//6\n");
    const TGltf::TDocument document = TGltf::LoadDocument(SaveAs(*cube, "model/gltf-binary"), {});
    const auto points = Attribute<TVector3>(document, "POSITION"), normals = Attribute<TVector3>(document, "NORMAL");
    const auto indices = Indices(document);
    ASSERT_THAT((std::array{points.size(), normals.size(), indices.size()}), ElementsAre(24, 24, 36));

    for (size_t i = 0; i < indices.size(); i += 3) {
        const TVector3 a = points[indices[i]], b = points[indices[i + 1]], c = points[indices[i + 2]];
        // Two edges of half a unit square have a cross product of length 1, so equality also shows
        // that the normals of length 2 in the file were normalized. It holds only if the winding
        // agrees: corners 4, 3, 2 of the first face give (0, 0, -1).
        EXPECT_EQ(normals[indices[i]], CrossProduct(b - a, c - a));
    }
}

TEST(GltfExport, FaceNormalsClockwiseFacesAndBadIndices)
{
    const TGltf::TDocument document =
        Exported("Shape { geometry IndexedFaceSet { ccw FALSE coordIndex [0 1 2 -1 0 1 9 -1 0 2 3]" + Square +
                 "normalPerVertex FALSE normal Normal { vector [1 0 0, 0 1 0, 0 0 0] }"
                 "texCoordIndex [0 1 1 -1 0 0 0 -1 1 1 7] texCoord TextureCoordinate { point [1 1, 2 2] } } }");
    // Clockwise faces are turned round, keeping their first corner: 0 1 2 is written as 0 2 1, and
    // 0 2 3 as 0 3 2. The face between them names point 9, which does not exist, and is dropped
    // whole.
    EXPECT_THAT(Attribute<float>(document, "POSITION"),
                ElementsAre(0, 0, 0, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 1, 1, 0));
    // The dropped face still uses up its normal, so the last face takes the third one. That is 0 0
    // 0, and is replaced by the normal computed from the turned winding, 0 0 -1.
    EXPECT_THAT(Attribute<float>(document, "NORMAL"),
                ElementsAre(1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, -1, 0, 0, -1));
    // Texture indices are turned round with their corners: 1 1 7 is read as 1 7 1. Index 7 names
    // no point and gives 0 0, without costing the face.
    EXPECT_THAT(Attribute<float>(document, "TEXCOORD_0"), ElementsAre(1, 1, 2, 2, 2, 2, 2, 2, 0, 0, 2, 2));
}

TEST(GltfExport, EachFacetOfAnStlModelKeepsItsNormal)
{
    const auto model = LoadModelBytes(
        "a.stl", "solid\nfacet normal 0 0 1 outer loop vertex 0 0 0 vertex 1 0 0 vertex 0 1 0 endloop endfacet\n"
                 "facet normal 1 0 0 outer loop vertex 0 0 0 vertex 0 1 0 vertex 0 0 1 endloop endfacet endsolid");
    const TGltf::TDocument document = TGltf::LoadDocument(SaveAs(*model, "model/gltf-binary"), {});
    // The facets share two points, yet all six vertices are written, three for each normal.
    EXPECT_THAT(Attribute<float>(document, "NORMAL"),
                ElementsAre(0, 0, 1, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 1, 0, 0));
}

TEST(GltfExport, AConcaveFaceKeepsItsOutline)
{
    // A fan from the first corner would cover the notch. The face uses few points of a long list.
    std::string unused;
    // With these the list has 104 points; the count of 4 below shows that the unused ones are not
    // written.
    for (int i = 0; i < 100; ++i)
        unused += ", 9 9 9";
    // The leading -1 ends a face without corners, which must add nothing, and the real face ends
    // with the list instead of a -1.
    const TGltf::TDocument document =
        Exported("Shape { geometry IndexedFaceSet { convex FALSE coordIndex [-1 0 1 2 3] coord Coordinate {"
                 "point [0 0 0, 2 1 0, 4 0 0, 2 3 0" +
                 unused + "] } } }");
    const auto points = Attribute<TVector3>(document, "POSITION");
    const auto indices = Indices(document);
    ASSERT_THAT((std::array{points.size(), indices.size()}), ElementsAre(4, 6));

    for (size_t i = 0; i < indices.size(); i += 3) {
        const TVector3 a = points[indices[i]], b = points[indices[i + 1]], c = points[indices[i + 2]];
        // Cutting from corner 1 to corner 3 gives two triangles whose cross products are both (0,
        // 0, 4). A fan from corner 0 would give -4 for 0 1 2, a triangle facing backwards over the
        // notch, and 12 for 0 2 3.
        EXPECT_EQ(CrossProduct(b - a, c - a), Vector3(0, 0, 4));
    }
}

TEST(GltfExport, QuadsStripsAndFansBecomeTriangles)
{
    // Each is the unit square, facing +Z, on four shared points.
    for (const std::string& geometry :
         {"QuadSet {" + Square, "IndexedQuadSet { index [0 1 2 3]" + Square, "TriangleFanSet { fanCount 4" + Square,
          "TriangleStripSet { stripCount 4 coord Coordinate { point [0 0 0, 1 0 0, 0 1 0, 1 1 0] }"s,
          "IndexedTriangleStripSet { index [0 1 3 2]" + Square, "Rectangle2D { size 1 1"s,
          "QuadSet { coord CoordinateDouble { point [0 0 0, 1 0 0, 1 1 0, 0 1 0] }"s}) {
        // Closes the brace that each geometry text leaves open. The list's type is deduced, so its
        // plain literals need the suffix `s` to be strings like the others.
        const TGltf::TDocument document = Exported("Shape { geometry " + geometry + "} }");
        const auto points = Attribute<TVector3>(document, "POSITION");
        const auto indices = Indices(document);
        ASSERT_THAT((std::array{points.size(), indices.size()}), ElementsAre(4, 6)) << geometry;

        TVector3 doubleArea;
        for (size_t i = 0; i < indices.size(); i += 3) {
            const TVector3 a = points[indices[i]], b = points[indices[i + 1]], c = points[indices[i + 2]];
            doubleArea += CrossProduct(b - a, c - a);
        }
        // The cross products add up to twice the signed area, so a triangle of the wrong winding
        // would cancel the other. Only differences of points enter, so it does not matter where
        // the square lies.
        EXPECT_EQ(doubleArea, Vector3(0, 0, 2)) << geometry;
    }
}

TEST(GltfExport, WhatASwitchOnlyStoresIsNotSavedTwice)
{
    const TGltf::TDocument document =
        Exported("DEF Store Switch { children [ DEF Used Shape { geometry Box {} } DEF Spare Shape {} ] }"
                 "DEF Place Transform { children USE Used }");
    std::vector<std::string> names;
    for (const TGltf::TNode& node : document.Nodes)
        names.push_back(node.Name);
    // Used is written once, where the Transform shows it, and not under the Switch, although its
    // DEF stands there. Spare is used nowhere else and is still written.
    EXPECT_THAT(names, ElementsAre("Store", "Spare", "Place", "Used"));
}

TEST(GltfExport, AListThatNamesTheGroupAroundItIsSavedWithoutIt)
{
    // The prototype's list holds the Transform around the instance weakly: the Transform is saved once, where it is.
    const TGltf::TDocument document =
        Exported("PROTO P [ initializeOnly MFNode n [ ] ] { Group { children IS n } }"
                 "DEF A Transform { children [ DEF I P { n USE A } Shape { geometry Box {} } ] }");
    std::vector<std::string> names;
    for (const TGltf::TNode& node : document.Nodes)
        names.push_back(node.Name);
    // Following the prototype's list back to the Transform would add a second "A" here, or never
    // end.
    EXPECT_THAT(names, ElementsAre("A", "I", ""));
}

TEST(GltfExport, WhatCannotBeSavedGivesWarningsAndNoEmptyData)
{
    // Must exist before the model is exported, as it gathers what is warned of meanwhile.
    TCapturedWarnings warnings;
    const TGltf::TDocument document =
        Exported("Shape { geometry IndexedFaceSet { coordIndex [0 1]" + Square +
                 "} } Shape { geometry PointSet {} }"
                 "DEF G StaticGroup { children Shape { geometry Box {} } } USE G Inline {} TimeSensor {}");
    EXPECT_EQ(document.Nodes.size(), 2u);
    EXPECT_THAT(document.Meshes, IsEmpty());
    EXPECT_THAT(document.Buffers, IsEmpty());
    // StaticGroup G is used twice and named once. Neither the face of two corners, which makes no
    // triangle, nor the TimeSensor brings a warning.
    EXPECT_THAT(warnings.Texts(), ElementsAre("glTF: Unsupported geometry: TPointSetNode, no proxy",
                                              "glTF: Geometry in StaticGroup nodes is not saved",
                                              "glTF: Geometry in Inline nodes is not saved"));
}

TEST(GltfExport, MaterialsAreSharedAndClamped)
{
    const TGltf::TDocument document = Exported("Shape { geometry Box {} appearance DEF A Appearance { material "
                                               "Material { shininess 0.25 diffuseColor 2 0 0 } } }"
                                               "Shape { geometry Sphere {} appearance USE A }"
                                               "Shape { geometry Box {} appearance Appearance { material UnlitMaterial "
                                               "{ emissiveColor 1 0 0 transparency 0.5 } } }"
                                               "Shape { geometry Box {} appearance Appearance { alphaMode \"MASK\" "
                                               "material PhysicalMaterial { metallic 3 } } }");
    // Four shapes give four meshes but three materials, as the first two use the same Appearance.
    EXPECT_EQ(document.Meshes.size(), 4u);
    ASSERT_EQ(document.Materials.size(), 3u);
    const TGltf::TMaterial &phong = document.Materials[0], &unlit = document.Materials[1],
                           &physical = document.Materials[2];

    // The red of 2 is clamped to 1, the most that glTF allows for a colour factor; likewise the
    // metallic value of 3 below.
    EXPECT_EQ(phong.PBRMetallicRoughness.BaseColorFactor, Vector4(1, 0, 0, 1));
    EXPECT_EQ(phong.PBRMetallicRoughness.RoughnessFactor, 0.5);
    EXPECT_EQ(unlit.PBRMetallicRoughness.BaseColorFactor, Vector4(1, 0, 0, 0.5));
    // No alphaMode is given here: the transparency of 0.5 alone chooses blending, and becomes an
    // alpha of 1 - 0.5.
    EXPECT_EQ(unlit.AlphaMode, TGltf::TMaterial::TAlphaMode::Blend);
    EXPECT_TRUE(unlit.Extensions.FindObject("KHR_materials_unlit"));
    EXPECT_THAT(document.ExtensionsUsed, ElementsAre("KHR_materials_unlit"));
    EXPECT_EQ(physical.PBRMetallicRoughness.MetallicFactor, 1);
    EXPECT_EQ(physical.AlphaMode, TGltf::TMaterial::TAlphaMode::Mask);
}

TEST(GltfExport, ShapesOfOneGeometryShareItsArrays)
{
    // Gives the number of accessors that one box needs, so that the test does not depend on which
    // arrays a box is written with.
    const TGltf::TDocument single = Exported("Shape { geometry Box {} }");
    const TGltf::TDocument document =
        Exported("Shape { appearance DEF A Appearance { material Material {} } geometry DEF G Box {} }"
                 "Shape { appearance USE A geometry USE G }"
                 "Shape { appearance Appearance { material Material { diffuseColor 1 0 0 } } geometry USE G }");
    std::vector<TGltf::TIndex> meshes;
    for (const TGltf::TNode& node : document.Nodes)
        meshes.push_back(node.Mesh);
    // The same geometry with the same appearance is one mesh. Another material needs a second
    // mesh, whose primitive names the accessors of the first.
    EXPECT_THAT(meshes, ElementsAre(0, 0, 1));
    ASSERT_EQ(document.Meshes.size(), 2u);
    EXPECT_EQ(document.Accessors.size(), single.Accessors.size());
    EXPECT_EQ(document.Meshes[0].Primitives[0].Attributes.size(), document.Meshes[1].Primitives[0].Attributes.size());
    EXPECT_EQ(document.Meshes[0].Primitives[0].Indices, document.Meshes[1].Primitives[0].Indices);
}

/// Each of the levels below the first uses the next one twice, at another place: 2^levels paths lead to the box.
std::string DoublingLevels(int level, int levels)
{
    const std::string name = "L" + std::to_string(level);
    if (level == levels)
        return "DEF " + name + " Transform { children Shape { geometry Box {} } }";
    // The text names the next level twice but spells it out once, so it grows linearly with
    // `levels`. The DEF has to come before the USE that refers to it.
    return "DEF " + name + " Transform { children [ " + DoublingLevels(level + 1, levels) +
           " Transform { translation 2 0 0 children USE L" + std::to_string(level + 1) + " } ] }";
}

TEST(GltfExport, AModelThatUsesItsNodesAgainAndAgainIsSavedWithinTheCaps)
{
    // The sphere comes after all the copies, past the caps: it is saved all the same.
    TCapturedWarnings warnings;
    // Levels 0 to 31 make 2^31 paths to the box, so visiting each of them would not end in
    // reasonable time.
    const TGltf::TDocument document = Exported(DoublingLevels(0, 31) + " DEF Last Shape { geometry Sphere {} }");
    EXPECT_THAT(warnings.Texts(),
                ElementsAre(testing::StartsWith("glTF: Saving the model as glTF would make more than 10000 shapes or "
                                                "more than 20000 nodes")));

    EXPECT_EQ(document.Meshes.size(), 2u);
    size_t shapes = 0;
    std::vector<int> parents(document.Nodes.size());
    for (const TGltf::TNode& node : document.Nodes) {
        shapes += node.Mesh != TGltf::NoIndex;
        for (const TGltf::TIndex child : node.Children)
            ++parents.at(child);
    }
    // The lower bound makes sure that a good part of the copies is kept once the caps are reached,
    // and not just the sphere.
    EXPECT_GT(shapes, 1'000u);
    EXPECT_LE(shapes, 10'002u);
    EXPECT_EQ(document.Nodes.back().Name, "Last");
    // What is saved is a tree of whole copies: each node has one parent.
    for (const TGltf::TIndex root : document.Scenes.at(0).Nodes)
        ++parents.at(root);
    EXPECT_THAT(parents, testing::Each(1));
}

TEST(GltfExport, SingleValuesAreWrittenAsTheirFileGaveThem)
{
    const std::string json = SaveAs(*LoadX3D("Transform { translation 0.1 -2.5 1e-7 children Shape { geometry Box {} "
                                             "appearance Appearance { material Material { diffuseColor 0.8 0.1 0.3 "
                                             "transparency 0.7 } } } }"),
                                    "model/gltf+json");
    // The shortest decimals that give the same float back are written: 0.1 and not 0.100000001.
    // The alpha is 1 - 0.7 computed in single precision, which is the float nearest to 0.3.
    EXPECT_THAT(json, testing::HasSubstr(R"("baseColorFactor":[0.8,0.1,0.3,0.3])"));
    EXPECT_THAT(json, testing::HasSubstr(R"("translation":[0.1,-2.5,1e-7])"));

    const TGltf::TDocument document = TGltf::LoadDocument(json, {});
    EXPECT_EQ(document.Materials.at(0).PBRMetallicRoughness.BaseColorFactor, Vector4(0.8f, 0.1f, 0.3f, 1 - 0.7f));
    EXPECT_EQ(document.Nodes.at(0).Translation, TVector3(0.1f, -2.5f, 1e-7f));
}

} // namespace
} // namespace tarn
