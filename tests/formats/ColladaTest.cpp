#include "base/Guards.h"
#include "formats/Models.h"
#include "formats/XmlText.h"
#include "formats/collada/ColladaFiles.h"
#include "formats/collada/ColladaNodeInstances.h"
#include "math/Quaternion.h"
#include "math/Transformation.h"
#include "math/Triangulate.h"
#include "support/Errors.h"
#include "support/MathMatchers.h"
#include "support/TemporaryFolder.h"
#include "support/Warnings.h"
#include "x3d/Version.h"
#include "x3d/graph/Search.h"
#include "x3d/graph/WalkDepth.h"
#include "x3d/load/LoadSave.h"
#include "x3d/nodes/geometry3d/IndexedFaceSetNode.h"
#include "x3d/nodes/grouping/GroupingNodes.h"
#include "x3d/nodes/instantreality/MatrixTransformNode.h"
#include "x3d/nodes/lighting/LightingNodes.h"
#include "x3d/nodes/navigation/NavigationNodes.h"
#include "x3d/nodes/rendering/RenderingNodes.h"
#include "x3d/nodes/shape/ShapeNodes.h"
#include "x3d/nodes/tarnengine/BlendModeNode.h"
#include "x3d/nodes/texturing/ImageTextureNode.h"
#include "x3d/nodes/texturing/TextureCoordinateNode.h"

#include <map>
#include <set>
#include <unordered_set>

namespace tarn {
namespace {

using namespace testing;
using TIndexes = std::vector<int32_t>;

/// The scene is one node, named "top".
TNodePtr<TX3DRootNode> Load(const std::string& libraries, const std::string& nodeContent)
{
    const std::string scene = Nested({"library_visual_scenes", "visual_scene id='s'", "node id='top'"}, nodeContent) +
                              "<scene><instance_visual_scene url='#s'/></scene>";
    return LoadModelBytes("a.dae", Element("COLLADA version='1.4.1'", libraries + scene));
}

const std::string Xyz = "<param name='X' type='float'/><param name='Y' type='float'/><param name='Z' type='float'/>";
const std::string Uv = "<param name='U' type='float'/><param name='V' type='float'/>";

std::string Source(const std::string& id, const std::string& count, const std::string& numbers,
                   const std::string& accessor, const std::string& params)
{
    return Element("source id='" + id + "'",
                   Element("float_array id='a' count='" + count + "'", numbers) +
                       Nested({"technique_common", "accessor source='#a' " + accessor}, params));
}

/// Nine points, from 1 2 3 on.
const std::string Points =
    Source("p", "27", "1 2 3 4 5 6 7 8 9 1 2 3 4 5 6 7 8 9 1 2 3 4 5 6 7 8 9", "count='9' stride='3'", Xyz);
const std::string Vertices = "<vertices id='v'><input semantic='POSITION' source='#p'/></vertices>";
const std::string VertexInput = "<input semantic='VERTEX' source='#v' offset='0'/>";

std::string Geometries(const std::string& mesh)
{
    return Nested({"library_geometries", "geometry id='g'", "mesh"}, mesh);
}

TNodePtr<TX3DRootNode> LoadMesh(const std::string& mesh)
{
    return Load(Geometries(mesh), "<instance_geometry url='#g'/>");
}

/// The messages, without their category, of the warnings that hold `part`.
std::vector<std::string> MessagesHolding(const TCapturedWarnings& warnings, std::string_view part)
{
    std::vector<std::string> messages;
    for (const std::string& text : warnings.Texts())
        if (text.find(part) != std::string::npos)
            messages.push_back(text.substr(text.find(": ") + 2));
    return messages;
}

std::vector<TVector3> ReadPoints(const std::string& source)
{
    return FindNode<TCoordinateNode>(*LoadMesh(source + Vertices + Element("lines", VertexInput))).FdPoint.Items();
}

TEST(Collada, EachPrimitiveBecomesFacesOrLines)
{
    const std::tuple<std::string, std::string, TIndexes> cases[] = {
        {"triangles", "<p>0 1 2 3 4 5 6</p>", {0, 1, 2, -1, 3, 4, 5, -1}},
        {"polylist", "<vcount>4 0 3</vcount><p>0 1 2 3 4 5 6</p>", {0, 1, 2, 3, -1, -1, 4, 5, 6, -1}},
        {"polygons", "<p>0 1 2</p><ph/><p>3 4 5 x 6</p>", {0, 1, 2, -1, 3, 4, 5, -1}},
        {"trifans", "<p>7 8</p><p>0 1 2 3 4</p>", {0, 1, 2, -1, 0, 2, 3, -1, 0, 3, 4, -1}},
        {"tristrips", "<p>0 1 2 3 4</p>", {0, 1, 2, -1, 2, 1, 3, -1, 2, 3, 4, -1}},
        {"lines", "<p>0 1 2 3</p>", {0, 1, -1, 2, 3, -1}},
        {"linestrips", "<p>0 1 2</p><p>3 4</p>", {0, 1, 2, -1, 3, 4, -1}}};

    for (const auto& [tag, data, expected] : cases) {
        const auto root = LoadMesh(Points + Vertices + Element(tag, VertexInput + data));
        const std::string_view name = "g_collada_primitive_1";
        EXPECT_EQ(tag.starts_with("line") ? FindNodeByName<TIndexedLineSetNode>(*root, name).FdCoordIndex.Items()
                                          : FindNodeByName<TIndexedFaceSetNode>(*root, name).FdCoordIndex.Items(),
                  expected)
            << tag;
        // Faces show from both sides, however they are wound.
        if (!tag.starts_with("line")) {
            EXPECT_FALSE(FindNodeByName<TIndexedFaceSetNode>(*root, name).GetSolid()) << tag;
        }
    }
}

TEST(Collada, PolygonsWithAConcaveOrCrossedFaceAreNotDrawnAsFans)
{
    // A square 0 1 3 4 with a notch at 2, on its side facing +Z or -Z.
    const std::string square = Source("p", "15", "0 0 0 2 0 0 1 1 0 2 2 0 0 2 0", "count='5' stride='3'", Xyz);
    const std::pair<std::string, bool> cases[] = {
        {Element("polylist", VertexInput + "<vcount>3 5</vcount><p>0 1 3 0 1 2 3 4</p>"), false},
        {Element("polygons", VertexInput + "<p>0 1 3 4</p><p>4 3 2 1 0</p>"), false},
        {Element("polygons", VertexInput + "<p>0 1 4 3</p>"), false},
        {Element("polylist", VertexInput + "<vcount>4 3</vcount><p>4 3 1 0 0 2 1</p>"), true},
        {Element("triangles", VertexInput + "<p>0 1 2 2 3 4</p>"), true},
    };
    for (const auto& [primitive, convex] : cases)
        EXPECT_EQ(FindNode<TIndexedFaceSetNode>(*LoadMesh(square + Vertices + primitive)).FdConvex.Value(), convex)
            << primitive;
}

TEST(Collada, InputsMayShareAnOffsetAndPrimitivesASource)
{
    const std::string triangles =
        Element("triangles", VertexInput + "<input semantic='NORMAL' source='#p' offset='0'/>"
                                           "<input semantic='TEXCOORD' source='#t' offset='1'/>"
                                           "<p>0 5 1 6 2 7</p>");
    const auto root =
        LoadMesh(Points + Source("t", "16", "0 0 0 0 0 0 0 0 0 0 0.5 1 0 0 0 0", "count='8' stride='2'", Uv) +
                 Vertices + triangles + triangles);

    const auto& faces = FindNodeByName<TIndexedFaceSetNode>(*root, "g_collada_primitive_2");
    EXPECT_THAT(faces.FdCoordIndex.Items(), ElementsAre(0, 1, 2, -1));
    EXPECT_THAT(faces.FdNormalIndex.Items(), ElementsAre(0, 1, 2, -1));
    EXPECT_THAT(faces.FdTexCoordIndex.Items(), ElementsAre(5, 6, 7, -1));
    EXPECT_EQ(Expect<TTextureCoordinateNode>(faces.FdTexCoord.Value()).FdPoint.Items().at(5), Vector2(0.5, 1));
    EXPECT_EQ(faces.FdNormal.Value(), &FindNode<TNormalNode>(*root));
}

TEST(Collada, OfSeveralSetsOfTextureCoordinatesTheFirstIsRead)
{
    // The second set, as of a light map, has indexes and coordinates of its own.
    const std::string triangles =
        Element("triangles", VertexInput + "<input semantic='TEXCOORD' source='#t' offset='1' set='0'/>"
                                           "<input semantic='TEXCOORD' source='#light' offset='2' set='1'/>"
                                           "<p>0 0 0 1 1 0 2 2 0</p>");
    const auto root = LoadMesh(Points + Source("t", "6", "0 0 1 0 0 1", "count='3' stride='2'", Uv) +
                               Source("light", "2", "0.5 0.5", "count='1' stride='2'", Uv) + Vertices + triangles);

    const auto& faces = FindNode<TIndexedFaceSetNode>(*root);
    EXPECT_THAT(faces.FdTexCoordIndex.Items(), ElementsAre(0, 1, 2, -1));
    EXPECT_EQ(faces.FdTexCoord.Value()->X3DName(), "t");
}

TEST(Collada, FacesAndLinesThatNameMissingPointsAreLeftOutAndFacesOfMissingItemsLoseThose)
{
    const TCapturedWarnings warnings;
    // A face of known items; a face of a normal past the one there is; a face of a point before the first; a face of
    // a normal before the first.
    const std::string triangles =
        Element("triangles", VertexInput + "<input semantic='NORMAL' source='#n' offset='1'/>"
                                           "<p>0 0 1 0 2 0 0 0 1 1 2 0 0 0 -1 0 2 0 2 0 1 -1 0 0</p>");
    const auto root = LoadMesh(Points + Source("n", "3", "0 0 1", "count='1' stride='3'", Xyz) + Vertices + triangles +
                               Element("lines", VertexInput + "<p>0 1 1 9 2 3</p>"));

    // The faces that lose their normals are a primitive of their own, of the same material.
    const auto& faces = FindNodeByName<TIndexedFaceSetNode>(*root, "g_collada_primitive_1");
    EXPECT_THAT(faces.FdCoordIndex.Items(), ElementsAre(0, 1, 2, -1));
    EXPECT_THAT(faces.FdNormalIndex.Items(), ElementsAre(0, 0, 0, -1));
    const auto& withoutNormals = FindNodeByName<TIndexedFaceSetNode>(*root, "g_collada_primitive_1_1");
    EXPECT_THAT(withoutNormals.FdCoordIndex.Items(), ElementsAre(0, 1, 2, -1, 2, 1, 0, -1));
    EXPECT_THAT(withoutNormals.FdNormalIndex.Items(), IsEmpty());
    EXPECT_FALSE(withoutNormals.FdNormal.Value());
    EXPECT_EQ(withoutNormals.FdCoord.Value(), faces.FdCoord.Value());
    EXPECT_THAT(FindNode<TIndexedLineSetNode>(*root).FdCoordIndex.Items(), ElementsAre(0, 1, -1, 2, 3, -1));
    EXPECT_THAT(warnings.Texts(),
                ElementsAre("Collada: Left out 1 face that names points that the file does not have",
                            "Collada: Left out the normals of 2 faces that name normals that the file does not have",
                            "Collada: Left out 1 line that names points that the file does not have"));
}

TEST(Collada, FacesThatLoseItemsOfDifferentKindsKeepTheOthers)
{
    const TCapturedWarnings warnings;
    // A face of a normal past the one there is, and a face of a texture coordinate past the one there is.
    const std::string triangles =
        Element("triangles", VertexInput + "<input semantic='NORMAL' source='#n' offset='1'/>"
                                           "<input semantic='TEXCOORD' source='#t' offset='2'/>"
                                           "<p>0 1 0 1 0 0 2 0 0 0 0 0 1 0 1 2 0 0</p>");
    const auto root = LoadMesh(Points + Source("n", "3", "0 0 1", "count='1' stride='3'", Xyz) +
                               Source("t", "2", "0.5 0.5", "count='1' stride='2'", Uv) + Vertices + triangles);

    const auto& withoutNormals = FindNodeByName<TIndexedFaceSetNode>(*root, "g_collada_primitive_1");
    EXPECT_FALSE(withoutNormals.FdNormal.Value());
    EXPECT_TRUE(withoutNormals.FdTexCoord.Value());
    EXPECT_THAT(withoutNormals.FdTexCoordIndex.Items(), ElementsAre(0, 0, 0, -1));
    const auto& withoutTexCoords = FindNodeByName<TIndexedFaceSetNode>(*root, "g_collada_primitive_1_1");
    EXPECT_TRUE(withoutTexCoords.FdNormal.Value());
    EXPECT_FALSE(withoutTexCoords.FdTexCoord.Value());
    EXPECT_THAT(withoutTexCoords.FdNormalIndex.Items(), ElementsAre(0, 0, 0, -1));
    EXPECT_THAT(warnings.Texts(), ElementsAre(HasSubstr("Left out the texture coordinates of 1 face"),
                                              HasSubstr("Left out the normals of 1 face")));
}

TEST(Collada, FacesWhoseNormalsPointAgainstTheirWindingAreHeldEachWayRound)
{
    // Four corners of a square in z = 0, wound to +z; the normals go to +z and to -z.
    const std::string square = Source("p", "12", "0 0 0 1 0 0 0 1 0 1 1 0", "count='4' stride='3'", Xyz);
    const std::string normals = Source("n", "6", "0 0 1 0 0 -1", "count='2' stride='3'", Xyz);
    const std::string inputs = VertexInput + "<input semantic='NORMAL' source='#n' offset='1'/>";
    // A face of normals with its winding, and one whose normals point against it, taken together.
    const std::string both = Element("triangles material='s'", inputs + "<p>0 0 1 0 2 0 1 1 3 0 2 1</p>");
    const std::string against = Element("triangles material='s'", inputs + "<p>1 1 3 0 2 1</p>");
    const auto root =
        Load(Nested({"library_materials", "material id='m'"}, "<instance_effect url='#e'/>") +
                 Nested({"library_effects", "effect id='e'", "profile_COMMON", "technique", "lambert"}, "") +
                 Geometries(square + normals + Vertices + both + against),
             Nested({"instance_geometry url='#g'", "bind_material", "technique_common"},
                    "<instance_material symbol='s' target='#m'/>"));

    auto& with = FindNodeByName<TIndexedFaceSetNode>(*root, "g_collada_primitive_1");
    EXPECT_THAT(with.FdCoordIndex.Items(), ElementsAre(0, 1, 2, -1));
    EXPECT_FALSE(with.GetSolid());
    // Shown from their fronts alone, the two ways round are lit by the normals as given from either side.
    auto& eachWay = FindNodeByName<TIndexedFaceSetNode>(*root, "g_collada_primitive_1_each_way_round");
    EXPECT_THAT(eachWay.FdCoordIndex.Items(), ElementsAre(1, 3, 2, -1, 1, 2, 3, -1));
    EXPECT_THAT(eachWay.FdNormalIndex.Items(), ElementsAre(1, 0, 1, -1, 1, 1, 0, -1));
    EXPECT_TRUE(eachWay.GetSolid());
    EXPECT_EQ(eachWay.FdCoord.Value(), with.FdCoord.Value());
    EXPECT_EQ(eachWay.FdNormal.Value(), with.FdNormal.Value());
    // A primitive of such faces alone holds them so itself.
    auto& alone = FindNodeByName<TIndexedFaceSetNode>(*root, "g_collada_primitive_2");
    EXPECT_THAT(alone.FdCoordIndex.Items(), ElementsAre(1, 3, 2, -1, 1, 2, 3, -1));
    EXPECT_TRUE(alone.GetSolid());
    EXPECT_FALSE(TryFindNodeByName<TIndexedFaceSetNode>(*root, "g_collada_primitive_2_each_way_round"));

    std::set<TAppearanceNode*> appearances;
    SearchNodes(*root, [&](TX3DNode& node) {
        if (const auto* shape = NodeCast<TShapeNode>(&node))
            appearances.insert(shape->Appearance());
        return false;
    });
    EXPECT_THAT(appearances, ElementsAre(NotNull()));
}

TEST(Collada, ConcaveFacesAgainstTheirNormalsStayConcaveAndEachNormalCountsAlike)
{
    // A concave quad wound to +z, once with a long normal to +z and three to -z, which point against it taken
    // together, and once with the long one alone.
    const std::string dart = Source("p", "12", "0 0 0 2 0 0 2 2 0 1.5 0.5 0", "count='4' stride='3'", Xyz);
    const std::string normals = Source("n", "6", "0 0 -1 0 0 4", "count='2' stride='3'", Xyz);
    const std::string inputs = VertexInput + "<input semantic='NORMAL' source='#n' offset='1'/>";
    const auto root =
        LoadMesh(dart + normals + Vertices +
                 Element("polylist", inputs + "<vcount>4 4</vcount><p>0 1 1 0 2 0 3 0 0 1 1 1 2 1 3 1</p>"));

    const auto& kept = FindNodeByName<TIndexedFaceSetNode>(*root, "g_collada_primitive_1");
    EXPECT_THAT(kept.FdCoordIndex.Items(), ElementsAre(0, 1, 2, 3, -1));
    EXPECT_FALSE(kept.Convex());
    const auto& eachWay = FindNodeByName<TIndexedFaceSetNode>(*root, "g_collada_primitive_1_each_way_round");
    EXPECT_THAT(eachWay.FdCoordIndex.Items(), ElementsAre(0, 1, 2, 3, -1, 0, 3, 2, 1, -1));
    EXPECT_FALSE(eachWay.Convex());
}

TEST(Collada, NormalsTextureCoordinatesAndColoursOfTheVerticesGoWithThePoints)
{
    TCapturedWarnings warnings;
    // Of three points alone: a face that names the fourth loses its normals, and keeps the texture coordinates and the
    // colours of its points.
    const auto root =
        LoadMesh(Points + Source("n", "9", "0 0 1 0 1 0 1 0 0", "count='3' stride='3'", Xyz) +
                 Source("t", "8", "0 0 1 0 1 1 0 1", "count='4' stride='2'", Uv) +
                 Source("c", "12", "1 0 0 1 0 0 1 0 0 1 0 0", "count='4' stride='3'",
                        "<param name='R' type='float'/><param name='G' type='float'/><param name='B' type='float'/>") +
                 "<vertices id='v'><input semantic='POSITION' source='#p'/><input semantic='NORMAL' source='#n'/>"
                 "<input semantic='TEXCOORD' source='#t'/><input semantic='COLOR' source='#c'/></vertices>" +
                 Element("triangles", VertexInput + "<p>0 1 2 0 2 3</p>"));
    const auto& faces = FindNode<TIndexedFaceSetNode>(*root);
    EXPECT_THAT(faces.FdCoordIndex.Items(), ElementsAre(0, 1, 2, -1));
    EXPECT_THAT(FindNode<TNormalNode>(*root).FdVector.Items(),
                ElementsAre(Vector3(0, 0, 1), Vector3(0, 1, 0), Vector3(1, 0, 0)));
    EXPECT_THAT(FindNode<TTextureCoordinateNode>(*root).FdPoint.Items(), SizeIs(4));
    EXPECT_THAT(faces.FdNormalIndex.Items(), IsEmpty());
    EXPECT_THAT(faces.FdTexCoordIndex.Items(), IsEmpty());
    EXPECT_THAT(FindNode<TColorNode>(*root).FdColor.Items(), SizeIs(4));
    EXPECT_THAT(faces.FdColorIndex.Items(), IsEmpty());
    const auto& withoutNormals = FindNodeByName<TIndexedFaceSetNode>(*root, "g_collada_primitive_1_1");
    EXPECT_THAT(withoutNormals.FdCoordIndex.Items(), ElementsAre(0, 2, 3, -1));
    EXPECT_FALSE(withoutNormals.FdNormal.Value());
    EXPECT_EQ(withoutNormals.FdTexCoord.Value(), faces.FdTexCoord.Value());
    EXPECT_EQ(withoutNormals.FdColor.Value(), faces.FdColor.Value());
    EXPECT_THAT(withoutNormals.FdTexCoordIndex.Items(), IsEmpty());
    EXPECT_THAT(warnings.Take(), ElementsAre("Collada: Left out the normals of 1 face that names normals that the file "
                                             "does not have"));

    // As with colours of three points alone.
    const auto colored = LoadMesh(Points +
                                  Source("c", "9", "1 0 0 1 0 0 1 0 0", "count='3' stride='3'",
                                         "<param name='R' type='float'/><param name='G' type='float'/>"
                                         "<param name='B' type='float'/>") +
                                  "<vertices id='v'><input semantic='POSITION' source='#p'/>"
                                  "<input semantic='COLOR' source='#c'/></vertices>" +
                                  Element("triangles", VertexInput + "<p>0 1 2 0 2 3</p>"));
    EXPECT_THAT(FindNodeByName<TIndexedFaceSetNode>(*colored, "g_collada_primitive_1").FdCoordIndex.Items(),
                ElementsAre(0, 1, 2, -1));
    const auto& uncolored = FindNodeByName<TIndexedFaceSetNode>(*colored, "g_collada_primitive_1_1");
    EXPECT_THAT(uncolored.FdCoordIndex.Items(), ElementsAre(0, 2, 3, -1));
    EXPECT_FALSE(uncolored.FdColor.Value());
    EXPECT_THAT(warnings.Take(), ElementsAre(HasSubstr("Left out the colours of 1 face that names colours")));
}

/// How many times the faces, as the engine cuts them into triangles, cover each point of the plane z = 0 given, and
/// the area that they cover in all.
std::pair<std::vector<int>, float> FlatCover(const TIndexedFaceSetNode& faces, const std::vector<TVector2>& at)
{
    const std::vector<TVector3>& points = NodeCast<TCoordinateNode>(faces.FdCoord.Value())->FdPoint.Items();
    const std::vector<int32_t>& index = faces.FdCoordIndex.Items();
    std::vector<int> covers(at.size(), 0);
    float area = 0;
    for (auto start = index.begin(); start != index.end();) {
        const auto end = std::find(start, index.end(), -1);
        const std::span<const int32_t> face(start, end);
        std::vector<TVector3Integer> triangles;
        TriangulateFace(face, points, triangles);
        for (const TVector3Integer& triangle : triangles) {
            const TVector3 a = points[face[triangle[0]]], b = points[face[triangle[1]]], c = points[face[triangle[2]]];
            const auto cross = [](TVector3 u, TVector3 v, TVector2 w) {
                return (v[0] - u[0]) * (w[1] - u[1]) - (v[1] - u[1]) * (w[0] - u[0]);
            };
            area += std::abs(cross(a, b, {c[0], c[1]})) / 2;
            for (size_t i = 0; i < at.size(); ++i) {
                const float ab = cross(a, b, at[i]), bc = cross(b, c, at[i]), ca = cross(c, a, at[i]);
                covers[i] += (ab > 0 && bc > 0 && ca > 0) || (ab < 0 && bc < 0 && ca < 0);
            }
        }
        start = end == index.end() ? end : end + 1;
    }
    return {covers, area};
}

TEST(Collada, APolygonWithHolesIsOneFaceThatCoversTheRingAndNotTheHoles)
{
    // A ring 6 by 4 with two holes of 1 by 1, wound either way; each corner names the texture coordinate of its number
    // plus 10.
    const std::string flat =
        Source("p", "36", "0 0 0 6 0 0 6 4 0 0 4 0 1 1 0 2 1 0 2 2 0 1 2 0 4 1 0 4 2 0 5 2 0 5 1 0",
               "count='12' stride='3'", Xyz);
    std::string zeros;
    for (int i = 0; i < 44; ++i)
        zeros += "0 ";
    const std::string texCoords = Source("t", "44", zeros, "count='22' stride='2'", Uv);
    const auto corners = [](std::initializer_list<int> points) {
        std::string text;
        for (const int point : points)
            text += std::to_string(point) + " " + std::to_string(point + 10) + " ";
        return text;
    };
    const std::string inputs = VertexInput + "<input semantic='TEXCOORD' source='#t' offset='1'/>";
    const auto root =
        LoadMesh(flat + texCoords + Vertices +
                 Element("polygons", inputs + "<ph><p>" + corners({0, 1, 2, 3}) + "</p><h>" + corners({4, 5, 6, 7}) +
                                         "</h><h>" + corners({8, 9, 10, 11}) + "</h></ph>"));
    const auto& faces = FindNode<TIndexedFaceSetNode>(*root);
    const std::vector<int32_t>& index = faces.FdCoordIndex.Items();
    EXPECT_EQ(std::count(index.begin(), index.end(), -1), 1);
    EXPECT_FALSE(faces.FdConvex.Value());
    ASSERT_EQ(faces.FdTexCoordIndex.Count(), index.size());
    for (size_t i = 0; i < index.size(); ++i)
        EXPECT_EQ(faces.FdTexCoordIndex.Items()[i], index[i] < 0 ? -1 : index[i] + 10) << i;

    const auto [covers, area] = FlatCover(faces, {{0.3, 0.6}, {3.1, 1.7}, {5.7, 3.3}, {1.4, 1.6}, {4.6, 1.3}});
    EXPECT_THAT(covers, ElementsAre(1, 1, 1, 0, 0));
    EXPECT_FLOAT_EQ(area, 22);
}

TEST(Collada, TheBridgeToAHoleGoesToACornerOfTheOutlineThatItSees)
{
    struct TCase {
        std::string Points, WithHoles;
        std::vector<TVector2> At;
        std::vector<int> Covers;
        float Area;
    };
    const TCase cases[] = {
        // A square 10 by 10 with a spike down from its top, at 7 6, between the hole and the corner 10 10 that a ray
        // from the hole towards +X first reaches an edge of.
        {"0 0 0 10 0 0 10 10 0 7 10 0 7 6 0 6 10 0 0 10 0 2 4 0 4 5 0 2 6 0",
         "<p>0 1 2 3 4 5 6</p><h>7 8 9</h>",
         {{8, 8.5}, {2.5, 5}, {6.9, 9}},
         {1, 0, 0},
         96},
        // Two holes, one above the other, whose bridges both reach the corner 10 10: the upper one, from the bridge of
        // the lower, reaches the side of that corner that it faces.
        {"0 0 0 10 0 0 10 10 0 0 10 0 2 2 0 4 2 0 4 4 0 2 4 0 2 6 0 4 6 0 4 8 0 2 8 0",
         "<p>0 1 2 3</p><h>4 5 6 7</h><h>8 9 10 11</h>",
         {{3, 3}, {3, 7}, {9, 9.5}, {6.9, 5.1}, {1, 5}},
         {0, 0, 1, 1, 1},
         92},
        // Three holes in a row, each from its corner at the top right: the ray from each runs along the tops of those
        // joined before it, and reaches the nearest of their corners.
        {"0 0 0 10 0 0 10 10 0 0 10 0 2 5 0 1 5 0 1 4 0 2 4 0 4 5 0 3 5 0 3 4 0 4 4 0 6 5 0 5 5 0 5 4 0 6 4 0",
         "<p>0 1 2 3</p><h>4 5 6 7</h><h>8 9 10 11</h><h>12 13 14 15</h>",
         {{1.5, 4.5}, {3.5, 4.5}, {5.5, 4.5}, {5, 5.5}, {8, 4.5}},
         {0, 0, 0, 1, 1},
         97},
    };
    for (const TCase& shape : cases) {
        const int count = int(std::count(shape.Points.begin(), shape.Points.end(), ' ') + 1);
        const auto root = LoadMesh(Source("p", std::to_string(count), shape.Points,
                                          "count='" + std::to_string(count / 3) + "' stride='3'", Xyz) +
                                   Vertices + Element("polygons", VertexInput + "<ph>" + shape.WithHoles + "</ph>"));
        const auto [covers, area] = FlatCover(FindNode<TIndexedFaceSetNode>(*root), shape.At);
        EXPECT_EQ(covers, shape.Covers) << shape.WithHoles;
        EXPECT_FLOAT_EQ(area, shape.Area) << shape.WithHoles;
    }
}

TEST(Collada, AMalformedPolygonWithHolesIsSaidOnceAndTheRestRead)
{
    const std::string square = Source("p", "33", "0 0 0 4 0 0 4 4 0 0 4 0 1 1 0 3 1 0 3 3 0 1 3 0 5 1 0 6 1 0 5 2 0",
                                      "count='11' stride='3'", Xyz);
    const std::tuple<std::string, TIndexes, std::vector<Matcher<std::string>>> cases[] = {
        {"<ph><h>4 5 6</h></ph><ph/>",
         {},
         {"Collada: Left out 2 polygons with holes (<ph>) that have no outline (<p>)"}},
        {"<ph><p>0 1 2 3</p><h>4 5</h><h/></ph>",
         {0, 1, 2, 3, -1},
         {"Collada: Left out 2 holes (<h>) of fewer than three corners"}},
        {"<ph><p>0 1 2 3</p><h>4 5 x</h></ph>", {0, 1, 2, 3, -1}, {StartsWith("Collada: Invalid integer: ")}},
        // One hole beside the square, and one that crosses its edge.
        {"<ph><p>0 1 2 3</p><h>8 9 10</h><h>6 9 10</h></ph>",
         {0, 1, 2, 3, -1},
         {"Collada: Left out 2 holes (<h>) that reach out of their outline (<p>)"}},
        // As a <p> of two corners, which has no room for a hole.
        {"<ph><p>0 1</p><h>4 5 6</h></ph>", {0, 1, -1}, {}},
    };
    for (const auto& [withHoles, expected, messages] : cases) {
        const TCapturedWarnings warnings;
        const auto root = LoadMesh(square + Vertices + Element("polygons", VertexInput + withHoles + "<p>4 5 6</p>"));
        TIndexes all = expected;
        all.insert(all.end(), {4, 5, 6, -1});
        EXPECT_EQ(FindNode<TIndexedFaceSetNode>(*root).FdCoordIndex.Items(), all) << withHoles;
        EXPECT_THAT(warnings.Texts(), ElementsAreArray(messages)) << withHoles;
    }
}

TEST(Collada, WhatNothingReadsIsSaidOnceForEachName)
{
    const TCapturedWarnings warnings;
    Load("<asset><contributor><author>me</author></contributor><unit meter='2' name='double'/></asset>"
         "<library_physics_scenes><physics_scene id='p'/></library_physics_scenes><library_physics_scenes/>",
         "<odd_transform>1 2 3</odd_transform>");
    EXPECT_THAT(warnings.Texts(), ElementsAre("Collada: <library_physics_scenes> is not read (2 times)",
                                              "Collada: <odd_transform> is not read"));
}

TEST(Collada, TheTypeOfANodeIsNotSaidAsUnread)
{
    const TCapturedWarnings warnings;
    const auto root = Load("", "<node id='n' type='NODE'/><node id='j' type='JOINT'/>");
    EXPECT_EQ(FindNodeByName<TTransformNode>(*root, "top").FdChildren.Count(), 2u);
    EXPECT_THAT(warnings.Texts(), IsEmpty());
}

TEST(Collada, PrimitiveWithoutUsableInputsHasNoFaces)
{
    for (const std::string inputs : {"", "<input semantic='VERTEX' source='#v' offset='-1'/>"}) {
        const TCapturedWarnings warnings;
        const auto root = LoadMesh(Points + Vertices + Element("triangles", inputs + "<p>0 1 2</p>"));
        EXPECT_EQ(FindNode<TIndexedFaceSetNode>(*root).FdCoordIndex.Count(), 0u);
        EXPECT_THAT(warnings.Texts(), ElementsAre(HasSubstr("has no <input>")));
    }
}

TEST(Collada, AccessorPicksComponentsAndIsHeldAgainstItsArray)
{
    TCapturedWarnings warnings;
    EXPECT_THAT(ReadPoints(Source("p", "9", "0 9 1 2 3 9 4 5 6", "count='2' stride='4' offset='1'", "<param/>" + Xyz)),
                ElementsAre(Vector3(1, 2, 3), Vector3(4, 5, 6)));
    EXPECT_THAT(warnings.Take(), ElementsAre("Collada: Missing \"name\" of <param>"));

    EXPECT_THAT(ReadPoints(Source("p", "8", "1 2 3 4 5 6 7 8", "count='3' stride='3'", Xyz)), SizeIs(2));
    EXPECT_THAT(warnings.Take(), ElementsAre(HasSubstr("at least 9 float values in <float_array>, but only 8")));
    // An array that holds fewer numbers than its count has no others, which would be points that are not in the file.
    EXPECT_THAT(ReadPoints(Source("p", "9", "1 2 3 4 5 6", "count='3' stride='3'", Xyz)),
                ElementsAre(Vector3(1, 2, 3), Vector3(4, 5, 6)));
    EXPECT_THAT(warnings.Take(), ElementsAre(HasSubstr("less than declared in the count attribute"),
                                             HasSubstr("at least 9 float values in <float_array>, but only 6")));

    for (const std::string accessor : {"stride='0'", "stride='2000000000'", "offset='2000000000'"})
        for (const std::string& params : {Xyz, Uv})
            EXPECT_THAT(ReadPoints(Source("p", "2000000000", "1 2 3", "count='2000000000' " + accessor, params)),
                        SizeIs(Le(5)));
    for (const std::string accessor : {"count='-1'", "count='1' stride='-3'", "count='1' offset='-1'"})
        EXPECT_ERROR(ReadPoints(Source("p", "3", "1 2 3", accessor, Xyz)), EError, "Negative");
}

TEST(Collada, TransformationsNestInOrderAroundTheContent)
{
    const TCapturedWarnings warnings;
    const auto root = Load("", "<node id='inner'/><translate>1 2 3</translate><scale>1 1 1</scale>"
                               "<rotate>0 1 0 90</rotate><matrix>1 0 0 4 0 1 0 5 0 0 1 6</matrix>"
                               "<lookat>0 0 5 0 0 0 0 1 0</lookat><lookat>0 0 0 0 0 0 0 0 0</lookat>");

    auto& shift = Expect<TTransformNode>(FindNodeByName<TTransformNode>(*root, "top").FdChildren.Item(0));
    auto& turn = Expect<TTransformNode>(shift.FdChildren.Item(0));
    auto& matrix = Expect<TMatrixTransformNode>(turn.FdChildren.Item(0));
    auto& lookAt = Expect<TMatrixTransformNode>(matrix.FdChildren.Item(0));
    auto& singular = Expect<TMatrixTransformNode>(lookAt.FdChildren.Item(0));
    EXPECT_EQ(shift.FdTranslation.Value(), Vector3(1, 2, 3));
    EXPECT_THAT(turn.FdRotation.Value(), IsNear(Vector4(0, 1, 0, Pi / 2)));
    EXPECT_EQ(matrix.FdMatrix.Value().MultPoint(TVector3()), Vector3(4, 5, 6));
    EXPECT_THAT(lookAt.FdMatrix.Value().MultPoint(TVector3()), IsNear(Vector3(0, 0, 5)));
    EXPECT_EQ(singular.FdMatrix.Value(), TMatrix4::Identity());
    EXPECT_EQ(singular.FdChildren.Item(0)->X3DName(), "inner");
    EXPECT_THAT(warnings.Texts(), ElementsAre(HasSubstr("has not enough items")));
}

TEST(Collada, SkewShearsAndALookAtAlongItsUpTakesAnother)
{
    const TCapturedWarnings warnings;
    // The second skew would turn its axis onto the one it shears along; the look at Y's up looks down upon it; the
    // last looks at its own eye.
    const auto root = Load(Nested({"library_geometries", "geometry id='b'"}, "<brep/>") +
                               Nested({"library_geometries", "geometry id='c'"}, "<brep/>"),
                           "<skew>45 0 2 0 3 0 0</skew><skew>90 0 1 0 1 0 0</skew>"
                           "<lookat>0 5 0 0 0 0 0 1 0</lookat><lookat>0 0 5 0 0 0 0 0 -1</lookat>"
                           "<lookat>1 2 3 1 2 3 0 1 0</lookat>");

    const auto& skew = Expect<TMatrixTransformNode>(FindNodeByName<TTransformNode>(*root, "top").FdChildren.Item(0));
    const TMatrix4& shear = skew.FdMatrix.Value();
    // Points move along Y, the rotation axis, by their distance along X, the translation axis.
    EXPECT_THAT(shear.MultPoint(Vector3(1, 0, 0)), IsNear(Vector3(1, 1, 0)));
    EXPECT_THAT(shear.MultPoint(Vector3(0, 1, 0)), IsNear(Vector3(0, 1, 0)));
    EXPECT_THAT(shear.MultPoint(Vector3(0, 0, 1)), IsNear(Vector3(0, 0, 1)));
    const auto& unreached = Expect<TMatrixTransformNode>(skew.FdChildren.Item(0));
    EXPECT_EQ(unreached.FdMatrix.Value(), TMatrix4::Identity());

    const auto& down = Expect<TMatrixTransformNode>(unreached.FdChildren.Item(0));
    const auto& ahead = Expect<TMatrixTransformNode>(down.FdChildren.Item(0));
    // A view looks along -Z with Y up; each looks at the origin, up in the frame's Y, or else its -Z.
    const std::tuple<const TMatrixTransformNode*, TVector3, TVector3> views[] = {
        {&down, {0, -1, 0}, {0, 0, -1}},
        {&ahead, {0, 0, -1}, {0, 1, 0}},
    };
    for (const auto& [view, direction, up] : views) {
        EXPECT_THAT(view->FdMatrix.Value().MultDirection(Vector3(0, 0, -1)), IsNear(direction));
        EXPECT_THAT(view->FdMatrix.Value().MultDirection(Vector3(0, 1, 0)), IsNear(up));
    }
    const auto& atItsEye = Expect<TMatrixTransformNode>(ahead.FdChildren.Item(0));
    EXPECT_EQ(atItsEye.FdMatrix.Value(), TranslationMatrix(Vector3(1, 2, 3)));
    EXPECT_THAT(warnings.Texts(),
                ElementsAre("Collada: 2 geometries given as a boundary representation (<brep>) are not read",
                            HasSubstr("<skew> turns its axis by 90 degrees")));
}

TEST(Collada, WithoutExtensionsAMatrixIsTakenApartIntoAStandardTransform)
{
    const TScopedValue standardOnly(X3DExtensions, false);
    const auto root = Load("", "<node id='inner'/><matrix>0 -2 0 4 2 0 0 5 0 0 2 6 0 0 0 1</matrix>");

    const auto& top = FindNodeByName<TTransformNode>(*root, "top");
    auto& matrix = Expect<TTransformNode>(top.FdChildren.Item(0));
    EXPECT_THAT(matrix.FdTranslation.Value(), IsNear(Vector3(4, 5, 6)));
    EXPECT_THAT(matrix.FdRotation.Value(), IsNear(Vector4(0, 0, 1, Pi / 2)));
    EXPECT_THAT(matrix.FdScale.Value(), IsNear(Vector3(2, 2, 2)));
    EXPECT_EQ(matrix.FdChildren.Item(0)->X3DName(), "inner");

    // A shear is a scale along turned axes.
    const auto skewed = Load("", "<matrix>1 0.5 0 4 0 1 0.2 5 0 0 2 6 0 0 0 1</matrix>");
    TMatrix4 sheared = TranslationMatrix({4, 5, 6});
    sheared(0, 1) = 0.5f;
    sheared(1, 2) = 0.2f;
    sheared(2, 2) = 2;
    const auto& parts = Expect<TTransformNode>(FindNodeByName<TTransformNode>(*skewed, "top").FdChildren.Item(0));
    TTransformation placed;
    placed.Multiply(parts.FdCenter.Value(), parts.FdRotation.Value(), parts.FdScale.Value(),
                    parts.FdScaleOrientation.Value(), parts.FdTranslation.Value());
    EXPECT_THAT(placed.Transform, IsNear(sheared, 1e-5f));
}

TEST(Collada, LibraryNodesAreFoundAheadButNeverContainThemselves)
{
    const TCapturedWarnings warnings;
    const auto root = Load("<library_nodes><node id='a'><instance_node url='#b'/><instance_node url='#c'/></node>"
                           "<node id='b'><instance_node url='#a'/></node></library_nodes>"
                           "<library_nodes><node id='c'/></library_nodes>",
                           "<instance_node url='#a'/><instance_node url='#c'/>");

    const auto& library = Expect<TSwitchNode>(root->FdChildren.Item(0)).FdChildren;
    ASSERT_EQ(library.Count(), 3u);
    EXPECT_THAT(Expect<TTransformNode>(library.Item(0)).FdChildren.Items(), ElementsAre(library.Item(1)));
    EXPECT_EQ(Expect<TTransformNode>(library.Item(1)).FdChildren.Count(), 0u);
    EXPECT_THAT(FindNodeByName<TTransformNode>(*root, "top").FdChildren.Items(),
                ElementsAre(library.Item(0), library.Item(2)));
    EXPECT_THAT(warnings.Texts(), ElementsAre(HasSubstr("existing element \"c\""),
                                              HasSubstr("\"b\" instantiates \"a\", which holds it")));

    std::string chain;
    for (int i = 0; i < 10 * MaxGraphDepth; ++i)
        chain += FormatDot("<node id='n{}'><instance_node url='#n{}'/></node>", i, i + 1);
    EXPECT_THROW(Load(Element("library_nodes", chain), ""), EGraphTooDeep);
}

TEST(Collada, AnInstanceThatClosesACycleFromTheSceneIsLeftOutAndAllElseKept)
{
    // Walked from the scene, an instance of a node that the walk is within is left out, once for each holder and
    // node that it names. Every node is one node, wherever it is instanced.
    const std::string geometry = "<instance_geometry url='#g'/>";
    const std::string pair = "<node id='n0'>" + geometry +
                             "<node><translate>0 1 0</translate><instance_node url='#n1'/></node>"
                             "<instance_node url='#n1'/></node><node id='n1'><instance_node url='#n0'/></node>";
    const struct {
        std::string Nodes, Instanced;
        size_t Shapes;
        std::vector<std::string> Warnings;
    } cases[] = {
        {pair, "n1", 1, {"<node> \"n0\" instantiates \"n1\", which holds it, ignoring this <instance_node>"}},
        {pair, "n0", 1, {"<node> \"n1\" instantiates \"n0\", which holds it, ignoring this <instance_node>"}},
        {"<node id='n0'>" + geometry + "<instance_node url='#n0'/></node>",
         "n0",
         1,
         {"<node> \"n0\" instantiates itself, ignoring this <instance_node>"}},
        {"<node id='n0'>" + geometry + "<instance_node url='#n1'/></node><node id='n1'>" + geometry +
             "<instance_node url='#n2'/></node><node id='n2'>" + geometry + "<instance_node url='#n0'/></node>",
         "n2",
         3,
         {"<node> \"n1\" instantiates \"n2\", which holds it, ignoring this <instance_node>"}},
        {"<node id='n0'>" + geometry + "</node><node id='n1'><instance_node url='#n0'/></node>", "n1", 1, {}},
        {"<node id='n0'>" + geometry +
             "</node><node id='n1'><instance_node url='#n0'/>"
             "<node><translate>1 0 0</translate><instance_node url='#n0'/></node></node>",
         "n1",
         2,
         {}},
    };
    for (const auto& [nodes, instanced, shapes, expected] : cases) {
        const TCapturedWarnings warnings;
        const auto root =
            Load(Geometries(Points + Vertices + Element("triangles", VertexInput)) + Element("library_nodes", nodes),
                 "<instance_node url='#" + instanced + "'/>");

        size_t reached = 0;
        std::map<std::string, std::set<const TX3DNode*>> named;
        const std::string& file = nodes;
        const auto walk = [&](const auto& self, const TX3DNode& node, size_t depth) -> void {
            ASSERT_LT(depth, 20u) << file;
            if (node.Is<TShapeNode>())
                ++reached;
            if (!node.X3DName().empty())
                named[node.X3DName()].insert(&node);
            if (const auto* group = NodeCast<TAbstractGroupingNode>(&node))
                for (const TX3DNode* child : group->FdChildren)
                    self(self, *child, depth + 1);
        };
        walk(walk, FindNodeByName<TTransformNode>(*root, "top"), 0);
        EXPECT_EQ(reached, shapes) << nodes << instanced;
        for (const auto& [name, occurrences] : named)
            EXPECT_EQ(occurrences.size(), 1u) << name << nodes;
        std::vector<std::string> said;
        for (const std::string& text : warnings.Texts())
            said.push_back(text.substr(text.find(": ") + 2));
        EXPECT_EQ(said, expected) << nodes << instanced;
    }
}

TEST(Collada, EachEntryIntoARingShowsTheRingFromThere)
{
    // Each entry shows the whole ring, less the instance that closes it on that path; nodes of the ring become copies
    // of their own only where an entry needs them to hold other instances, and nodes outside the ring stay one.
    const auto ringNode = [](int number, int next) {
        return FormatDot("<node id='n{}'><instance_node url='#leaf'/><node><translate>1 0 0</translate>"
                         "<instance_node url='#n{}'/></node></node>",
                         number, next);
    };
    const std::string leaf = "<node id='leaf'><instance_geometry url='#g'/></node>";
    const std::string ring = leaf + ringNode(0, 1) + ringNode(1, 2) + ringNode(2, 0);
    const std::string pair = "<node id='n0'><node><translate>0 1 0</translate><instance_node url='#n1'/></node>"
                             "<instance_node url='#n1'/></node><node id='n1'><instance_node url='#n0'/></node>";
    const auto closes = [](std::string_view holder, std::string_view node) {
        return FormatDot("<node> \"{}\" instantiates \"{}\", which holds it, ignoring this <instance_node>", holder,
                         node);
    };
    const struct {
        std::string Nodes;
        std::vector<std::string> Entries;
        /// For each entry, the named nodes that it reaches, depth first.
        std::vector<std::string> Reached;
        /// Of each name, how many nodes have it.
        std::string Distinct;
        std::vector<std::string> Warnings;
    } cases[] = {
        {ring,
         {"n0", "n2"},
         {"n0 leaf n1 leaf n2 leaf", "n2 leaf n0 leaf n1 leaf"},
         "leaf 1, n0 2, n1 2, n2 2",
         {closes("n2", "n0"), closes("n1", "n2")}},
        {ring,
         {"n1", "n1"},
         {"n1 leaf n2 leaf n0 leaf", "n1 leaf n2 leaf n0 leaf"},
         "leaf 1, n0 1, n1 1, n2 1",
         {closes("n0", "n1")}},
        {ring + "<node id='out'><instance_node url='#n1'/></node>",
         {"n0", "out"},
         {"n0 leaf n1 leaf n2 leaf", "out n1 leaf n2 leaf n0 leaf"},
         "leaf 1, n0 2, n1 2, n2 2, out 1",
         {closes("n2", "n0"), closes("n0", "n1")}},
        {pair, {"n1", "n0"}, {"n1 n0", "n0 n1 n1"}, "n0 2, n1 2", {closes("n0", "n1"), closes("n1", "n0")}},
        {"<node id='n0'><instance_node url='#n0'/></node>",
         {"n0", "n0"},
         {"n0", "n0"},
         "n0 1",
         {"<node> \"n0\" instantiates itself, ignoring this <instance_node>"}},
    };
    for (const auto& [written, entries, reached, distinct, expected] : cases) {
        // A lambda may not take a structured binding in every compiler the project builds with.
        const std::string& nodes = written;
        std::string scene;
        for (const std::string& entry : entries)
            scene += "<instance_node url='#" + entry + "'/>";
        const TCapturedWarnings warnings;
        const auto root = Load(
            Geometries(Points + Vertices + Element("triangles", VertexInput)) + Element("library_nodes", nodes), scene);

        const auto name = [](const TX3DNode& node) {
            const std::string_view named = node.X3DName();
            return std::string(named.substr(0, named.find('_')));
        };
        std::map<std::string, std::set<const TX3DNode*>> named;
        std::vector<std::string> walked;
        const auto walk = [&](const auto& self, const TX3DNode& node, std::string& path, size_t depth) -> void {
            ASSERT_LT(depth, 20u) << nodes;
            if (!node.X3DName().empty()) {
                path += (path.empty() ? "" : " ") + name(node);
                named[name(node)].insert(&node);
            }
            if (const auto* group = NodeCast<TAbstractGroupingNode>(&node))
                for (const TX3DNode* child : group->FdChildren)
                    self(self, *child, path, depth + 1);
        };
        for (const TX3DNode* entry : FindNodeByName<TTransformNode>(*root, "top").FdChildren)
            walk(walk, *entry, walked.emplace_back(), 0);
        EXPECT_EQ(walked, reached) << nodes;

        std::string counts;
        for (const auto& [base, occurrences] : named)
            counts += FormatDot("{}{} {}", counts.empty() ? "" : ", ", base, occurrences.size());
        EXPECT_EQ(counts, distinct) << nodes;
        std::vector<std::string> said;
        for (const std::string& text : warnings.Texts())
            said.push_back(text.substr(text.find(": ") + 2));
        EXPECT_EQ(said, expected) << nodes;
    }
}

TEST(Collada, NodesThatAllInstanceOneAnotherMakeBoundedCopiesForTheirEntries)
{
    // Each node instances all the others, and the scene enters at each: every order of the nodes is a path of its own,
    // which would want its own copies. The copies are bounded by the nodes of the ring; past the bound, a ring entered
    // again shows what was made for a place within more of its nodes, and an instance that none holds is left out;
    // passing the bound is said once.
    const std::string boundSaid = "whose nodes were copied";
    for (const int count : {6, 8}) {
        std::string nodes;
        std::string scene;
        for (int number = 0; number < count; ++number) {
            nodes += FormatDot("<node id='n{}'><instance_geometry url='#g'/>", number);
            for (int other = 0; other < count; ++other)
                if (other != number)
                    nodes += FormatDot("<node><instance_node url='#n{}'/></node>", other);
            nodes += "</node>";
            scene += FormatDot("<instance_node url='#n{}'/>", number);
        }
        const TCapturedWarnings warnings;
        const auto root = Load(
            Geometries(Points + Vertices + Element("triangles", VertexInput)) + Element("library_nodes", nodes), scene);

        std::unordered_set<const TX3DNode*> reached;
        std::vector<const TX3DNode*> pending{&FindNodeByName<TTransformNode>(*root, "top")};
        while (!pending.empty()) {
            const TX3DNode* node = pending.back();
            pending.pop_back();
            if (const auto* group = NodeCast<TAbstractGroupingNode>(node); group && reached.insert(node).second)
                pending.insert(pending.end(), group->FdChildren.begin(), group->FdChildren.end());
        }
        // The groups written within a node follow its copies, past the bound too.
        const size_t within = count * (count - 1);
        const size_t read = 1 + count + within;
        EXPECT_GT(reached.size(), read) << count;
        EXPECT_LE(reached.size(), read + TColladaNodeInstances::FurtherVersionsFor(count) + within) << count;

        const std::vector<std::string> pastBound = MessagesHolding(warnings, boundSaid);
        EXPECT_LE(warnings.Texts().size(), within + pastBound.size()) << count;
        ASSERT_EQ(pastBound.size(), 1u) << count;
        EXPECT_THAT(pastBound[0],
                    MatchesRegex(FormatDot("The <instance_node> of \"n[0-9]\" in <node> \"n[0-9]\" enters a "
                                           "ring of nodes that instance one another, whose nodes were "
                                           "copied {} times for the places that enter it: from there on, "
                                           ".*",
                                           TColladaNodeInstances::FurtherVersionsFor(count))));

        // However the nodes stand past the bound, none shows within itself.
        std::map<const TX3DNode*, unsigned> namedBelow;
        const auto check = [&](const auto& self, const TX3DNode& node) -> unsigned {
            if (const auto found = namedBelow.find(&node); found != namedBelow.end())
                return found->second;
            unsigned named = 0;
            if (const auto* group = NodeCast<TAbstractGroupingNode>(&node))
                for (const TX3DNode* child : group->FdChildren)
                    named |= self(self, *child);
            if (const std::string_view name = node.X3DName(); name.starts_with('n')) {
                const unsigned own = 1u << (name[1] - '0');
                EXPECT_EQ(named & own, 0u) << name;
                named |= own;
            }
            return namedBelow[&node] = named;
        };
        check(check, FindNodeByName<TTransformNode>(*root, "top"));
    }
}

TEST(Collada, PlacesThatEnterALongRingShowItWithinABoundOfWhatTheyCostTogether)
{
    // A ring of many nodes, each entered from the scene: each place would show the whole ring, so that the scene walks
    // the square of its nodes, each the deeper the further along the ring. What the places that show what earlier ones
    // made of it cost the scene is bounded; past that their instances are left out, which is said once.
    constexpr int Count = 300;
    std::string nodes;
    std::string scene;
    for (int number = 0; number < Count; ++number) {
        nodes += FormatDot("<node id='n{}'><instance_geometry url='#g'/><instance_node url='#n{}'/></node>", number,
                           (number + 1) % Count);
        scene += FormatDot("<node><instance_node url='#n{}'/></node>", number);
    }
    const TCapturedWarnings warnings;
    const auto root = Load(
        Geometries(Points + Vertices + Element("triangles", VertexInput)) + Element("library_nodes", nodes), scene);

    // Counted by multiplying, as the scene walks them.
    std::map<const TX3DNode*, uint64_t> below;
    const auto count = [&](const TX3DNode& start) {
        std::vector<std::pair<const TX3DNode*, bool>> pending{{&start, false}};
        while (!pending.empty()) {
            const auto [node, done] = pending.back();
            pending.pop_back();
            const auto* group = NodeCast<TAbstractGroupingNode>(node);
            if (below.contains(node) || !group) {
                below.try_emplace(node, 1);
                continue;
            }
            if (!done) {
                pending.emplace_back(node, true);
                for (const TX3DNode* child : group->FdChildren)
                    pending.emplace_back(child, false);
                continue;
            }
            uint64_t sum = 1;
            for (const TX3DNode* child : group->FdChildren)
                sum += below.at(child);
            below[node] = sum;
        }
        return below.at(&start);
    };
    const auto& places = FindNodeByName<TTransformNode>(*root, "top").FdChildren;
    ASSERT_EQ(places.Count(), size_t(Count));
    // A node of the ring is its group and its shape.
    const uint64_t whole = 1 + 2 * Count;
    EXPECT_EQ(count(*places.Item(0)), whole);
    EXPECT_EQ(count(*places.Item(1)), whole);
    uint64_t shown = 0;
    size_t empty = 0;
    for (const TX3DNode* place : places) {
        shown += count(*place);
        empty += count(*place) == 1;
    }
    EXPECT_GT(empty, 0u);
    EXPECT_LT(shown, 30 * whole);

    EXPECT_THAT(MessagesHolding(warnings, "would pass"),
                ElementsAre(MatchesRegex(
                    FormatDot("The <instance_node> of \"n[0-9]+\" in <node> \"top\" enters a ring "
                              "of nodes that instance one another, where what the places before it that "
                              "enter rings show would pass {} nodes, each counted once for itself and once "
                              "for each node that it stands within there: it and the places after it that "
                              "enter rings are left out",
                              TColladaNodeInstances::EntriesCostFor(Count)))));
}

TEST(Collada, FilesThatAllInstanceOneAnotherShowABoundedNumberOfNodes)
{
    // Twenty files, the node of each instancing those of all the others: the place that enters the ring would show a
    // number of nodes that doubles with each file, and each node of the ring stands in its library as well. What the
    // scene walks, counted by multiplying from the root, stays within the bound, and the place still shows a path
    // through every file.
    constexpr int Count = 20;
    const TTemporaryFolder folder;
    const std::string geometry = Geometries(Points + Vertices + Element("triangles", VertexInput));
    for (int number = 0; number < Count; ++number) {
        std::string node = "<instance_geometry url='#g'/>";
        for (int other = 0; other < Count; ++other)
            if (other != number)
                node += FormatDot("<node><instance_node url='f{}.dae#n{}'/></node>", other, other);
        folder.Write(FormatDot("f{}.dae", number),
                     Element("COLLADA version='1.4.1'",
                             geometry + Nested({"library_nodes", FormatDot("node id='n{}'", number)}, node) +
                                 Nested({"library_visual_scenes", "visual_scene id='s'", "node id='top'"},
                                        FormatDot("<instance_node url='#n{}'/>", number)) +
                                 "<scene><instance_visual_scene url='#s'/></scene>"));
    }
    RegisterAllFormats();
    const TCapturedWarnings warnings;
    const auto root = LoadNode(folder.Path("f0.dae"));

    // The nodes below each node, itself included, counted by multiplying as the scene walks them; and the most nodes
    // of the ring along one path from it.
    std::map<const TX3DNode*, std::pair<uint64_t, size_t>> below;
    const auto count = [&](const auto& self, const TX3DNode& node) -> std::pair<uint64_t, size_t> {
        if (const auto found = below.find(&node); found != below.end())
            return found->second;
        std::pair<uint64_t, size_t> counted{1, 0};
        if (const auto* group = NodeCast<TAbstractGroupingNode>(&node))
            for (const TX3DNode* child : group->FdChildren) {
                const auto [nodes, longest] = self(self, *child);
                counted.first += nodes;
                counted.second = std::max(counted.second, longest);
            }
        counted.second += node.X3DName().starts_with('n');
        return below[&node] = counted;
    };
    EXPECT_LE(count(count, *root).first, TColladaNodeInstances::MaxRingsReach);
    EXPECT_EQ(count(count, FindNodeByName<TTransformNode>(*root, "top")).second, size_t(Count));
    // The nodes made: those read, and the copies for the places, within their bound.
    const size_t read = Count * (1 + 2 * (Count - 1));
    EXPECT_LE(below.size(), read + TColladaNodeInstances::FurtherVersionsFor(Count) * Count);

    EXPECT_THAT(MessagesHolding(warnings, "that the rings show"),
                ElementsAre(MatchesRegex(
                    FormatDot("The <instance_node> of \"n[0-9]+\" in <node> \"n[0-9]+\" enters a ring of "
                              "nodes that instance one another, where the nodes that the rings show, from "
                              "the places that enter them and from where their nodes stand, would pass {}: "
                              "it and the instances of nodes of rings that would pass that are left out",
                              TColladaNodeInstances::MaxRingsReach))));
}

TEST(Collada, ALongRingThatItsPlaceShowsWholeKeepsAllItsNodes)
{
    // Each node of the ring stands in the library with the rest of the ring within it, which together pass the bound
    // of what rings show; but the place shows each node once, so nothing is left out.
    constexpr int Count = 500;
    std::string nodes;
    for (int number = 0; number < Count; ++number)
        nodes += FormatDot("<node id='n{}'><instance_geometry url='#g'/><node><translate>1 0 0</translate>"
                           "<instance_node url='#n{}'/></node></node>",
                           number, (number + 1) % Count);
    const TCapturedWarnings warnings;
    const auto root =
        Load(Geometries(Points + Vertices + Element("triangles", VertexInput)) + Element("library_nodes", nodes),
             "<instance_node url='#n0'/>");

    size_t shapes = 0;
    std::vector<const TX3DNode*> pending{&FindNodeByName<TTransformNode>(*root, "top")};
    while (!pending.empty()) {
        const TX3DNode* node = pending.back();
        pending.pop_back();
        shapes += node->Is<TShapeNode>();
        if (const auto* group = NodeCast<TAbstractGroupingNode>(node))
            pending.insert(pending.end(), group->FdChildren.begin(), group->FdChildren.end());
    }
    EXPECT_EQ(shapes, size_t(Count));
    ASSERT_EQ(warnings.Texts().size(), 1u);
    EXPECT_THAT(warnings.Texts()[0], HasSubstr("which holds it"));
}

TEST(Collada, ControllerPlacesGeometryWithItsBoundEffect)
{
    const std::string profile =
        Nested({"newparam sid='surface'", "surface", "init_from"}, "image") +
        Nested({"newparam sid='sampler'", "sampler2D", "source"}, "surface") +
        Nested({"technique", "blinn"},
               "<diffuse><texture texture='sampler'/></diffuse>" + Nested({"shininess", "float"}, " 64 ") +
                   Nested({"transparent", "color"}, "0 0 0 0.4") + Nested({"transparency", "float"}, "0.5"));

    for (const std::string url : {"wood.png", "<ref>wood.png</ref>"}) {
        const auto root =
            Load(Nested({"library_materials", "material id='m'"}, "<instance_effect url='#e'/>") +
                     Nested({"library_effects", "effect id='e'", "profile_COMMON"}, profile) +
                     Nested({"library_images", "image id='image'", "init_from"}, url) +
                     Nested({"library_controllers", "controller id='c'", "skin source='#g'", "bind_shape_matrix"},
                            "2 0 0 0 0 2 0 0 0 0 2 0 0 0 0 1") +
                     Geometries(Points + Vertices + Element("triangles material='symbol'", VertexInput)),
                 Nested({"instance_controller url='#c'", "bind_material", "technique_common"},
                        "<instance_material symbol='symbol' target='#m'/>"));

        auto& placed = FindNode<TMatrixTransformNode>(*root);
        EXPECT_THAT(FindNode<TImageTextureNode>(placed).FdUrl.Items(), ElementsAre("wood.png"));
        const auto& material = FindNode<TMaterialNode>(placed);
        EXPECT_EQ(material.FdDiffuseColor.Value(), Vector3(1, 1, 1));
        EXPECT_FLOAT_EQ(material.FdShininess.Value(), 0.5f);
        // An opacity of 0.4 × 0.5.
        EXPECT_FLOAT_EQ(material.FdTransparency.Value(), 0.8f);
    }
}

TEST(Collada, PhongHighlightFollowsTheReflectedLightAndBlinnTheHalfWayVector)
{
    // A reflected highlight of a power of 32 is as narrow as the half way one of 128, X3D's narrowest.
    struct TCase {
        const char* Shading;
        const char* Shininess;
        float Exponent;
        bool Reflected;
    };
    for (const auto& [shading, shininess, exponent, reflected] :
         {TCase{"phong", "16", 16, true}, {"phong", "64", 32, true}, {"blinn", "64", 64, false}}) {
        const auto root = Load(Nested({"library_materials", "material id='m'"}, "<instance_effect url='#e'/>") +
                                   Nested({"library_effects", "effect id='e'", "profile_COMMON", "technique", shading,
                                           "shininess", "float"},
                                          shininess) +
                                   Geometries(Points + Vertices + Element("triangles material='symbol'", VertexInput)),
                               Nested({"instance_geometry url='#g'", "bind_material", "technique_common"},
                                      "<instance_material symbol='symbol' target='#m'/>"));
        const auto& material = FindNode<TMaterialNode>(*root);
        EXPECT_FLOAT_EQ(material.FdShininess.Value(), exponent / 128) << shading << shininess;
        EXPECT_EQ(material.FdReflectedHighlight.Value(), reflected) << shading;
    }
}

TEST(Collada, FacesWithoutAMaterialGetTheDefaultOneAndLinesNone)
{
    const auto root = Load(
        Nested({"library_materials", "material id='m'"}, "<instance_effect url='#e'/>") +
            Nested({"library_effects", "effect id='e'", "profile_COMMON", "technique", "phong", "diffuse", "color"},
                   "1 0 0 1") +
            Geometries(Points + Vertices + Element("triangles", VertexInput) +
                       Element("triangles material='unknown'", VertexInput) +
                       Element("triangles material='s'", VertexInput) + Element("lines", VertexInput)),
        Nested({"instance_geometry url='#g'", "bind_material", "technique_common"},
               "<instance_material symbol='s' target='#m'/>"));

    std::vector<TAppearanceNode*> appearances;
    SearchNodes(*root, [&](TX3DNode& node) {
        if (const auto* shape = NodeCast<TShapeNode>(&node))
            appearances.push_back(shape->Appearance());
        return false;
    });
    ASSERT_EQ(appearances.size(), 4u);
    ASSERT_NE(appearances[0], nullptr);
    EXPECT_EQ(appearances[1], appearances[0]);
    EXPECT_THAT(Expect<TMaterialNode>(appearances[0]->Material()).FdDiffuseColor.Value(),
                IsNear(Vector3(0.8f, 0.8f, 0.8f)));
    EXPECT_EQ(Expect<TMaterialNode>(appearances[2]->Material()).FdDiffuseColor.Value(), Vector3(1, 0, 0));
    // A default material would draw lines in its black emissive colour; without one they are white.
    ASSERT_NE(appearances[3], nullptr);
    EXPECT_EQ(appearances[3]->Material(), nullptr);
}

TEST(Collada, LinesAreDrawnAsThinAsLinesCanBe)
{
    const auto root = Load(
        Nested({"library_materials", "material id='m'"}, "<instance_effect url='#e'/>") +
            Nested({"library_effects", "effect id='e'", "profile_COMMON", "technique", "constant", "emission", "color"},
                   "1 0 0 1") +
            Geometries(Points + Vertices + Element("triangles material='s'", VertexInput) +
                       Element("lines material='s'", VertexInput) + Element("linestrips", VertexInput)),
        Nested({"instance_geometry url='#g'", "bind_material", "technique_common"},
               "<instance_material symbol='s' target='#m'/>"));

    std::vector<TAppearanceNode*> appearances;
    EnumerateNodes<TShapeNode>(
        *root, [&](TShapeNode& shape) { appearances.push_back(shape.Appearance()); }, TChildren::Active);
    ASSERT_EQ(appearances.size(), 3u);
    ASSERT_THAT(appearances, Each(NotNull()));
    // The faces keep their appearance as it was; the lines show its unlit material in one of their own.
    EXPECT_EQ(appearances[0]->LineProperties(), nullptr);
    EXPECT_NE(appearances[1], appearances[0]);
    EXPECT_EQ(appearances[1]->Material(), appearances[0]->Material());
    EXPECT_EQ(appearances[2]->Material(), nullptr);
    for (const TAppearanceNode* lines : {appearances[1], appearances[2]}) {
        const auto& properties = Expect<TLinePropertiesNode>(lines->LineProperties());
        EXPECT_TRUE(properties.Applied());
        EXPECT_EQ(properties.LinewidthScaleFactor(), 0);
    }
}

/// Triangles bound to material "m" of effect "e", whose <profile_COMMON> holds `profile`. `more` holds more libraries
/// and may give the effect more content, `set` the material's <setparam>s.
TNodePtr<TX3DRootNode> LoadEffect(const std::string& profile, const std::string& more = {},
                                  const std::string& effect = {}, const std::string& set = {})
{
    return Load(Nested({"library_materials", "material id='m'", "instance_effect url='#e'"}, set) +
                    Nested({"library_effects", "effect id='e'"}, effect + Element("profile_COMMON", profile)) + more +
                    Geometries(Points + Vertices + Element("triangles material='s'", VertexInput)),
                Nested({"instance_geometry url='#g'", "bind_material", "technique_common"},
                       "<instance_material symbol='s' target='#m'/>"));
}

TEST(Collada, TransparencyAloneIsAnOpacity)
{
    const std::pair<std::string, float> cases[] = {
        {Nested({"transparency", "float"}, "1"), 0},
        {Nested({"transparency", "float"}, "0.25"), 0.75f},
        // Red, green and blue count by their luminance.
        {Nested({"transparency", "float"}, "0.5") + Nested({"transparent opaque='RGB_ZERO'", "color"}, "0.2 0.4 0.6 1"),
         0.18596f},
        // The other modes, each with its factor.
        {Nested({"transparent", "color"}, "0 0 0 0.4"), 0.6f},
        {Nested({"transparent opaque='A_ZERO'", "color"}, "0 0 0 0.4") + Nested({"transparency", "float"}, "0.5"),
         0.2f},
        {Nested({"transparent opaque='RGB_ONE'", "color"}, "0.2 0.4 0.6 1") + Nested({"transparency", "float"}, "0.5"),
         0.81404f},
        // Exporters that mean a transparency write 0 for opaque surfaces.
        {Nested({"transparent", "color"}, "1 1 1 1") + Nested({"transparency", "float"}, "0"), 0},
        // A colour that a missing parameter gives hides nothing.
        {"<transparent opaque='RGB_ZERO'><param ref='missing'/></transparent>", 0},
        // What a texture gives, with the factor, is the alpha of the texture shown.
        {Nested({"transparent opaque='RGB_ZERO'", "texture texture='image'"}, "") +
             Nested({"transparency", "float"}, "0.75"),
         0},
    };
    for (const auto& [shading, transparency] : cases) {
        const auto root = LoadEffect(Nested({"technique", "phong"}, shading),
                                     Nested({"library_images", "image id='image'", "init_from"}, "a.png"));
        EXPECT_FLOAT_EQ(FindNode<TMaterialNode>(*root).FdTransparency.Value(), transparency) << shading;
    }
}

TEST(Collada, AFactorOfZeroHidesASurfaceWhereTheFileWritesOneForAnOpaqueOne)
{
    const std::string hidden = Nested({"transparent", "color"}, "0 0 0 1") + Nested({"transparency", "float"}, "0");
    const auto other = [](const std::string& shading) {
        return Nested({"library_effects", "effect id='other'", "profile_COMMON", "technique", "lambert"}, shading);
    };
    const std::pair<std::string, float> cases[] = {
        // The other effect of the file, and the transparency of the first, that of a factor 0.
        {other(Nested({"transparency", "float"}, "1")), 1},
        {other(Nested({"transparent", "color"}, "1 1 1 1") + Nested({"transparency", "float"}, "1")), 1},
        // Surfaces that a factor 1 does not show opaque say nothing of what the file means by it.
        {other(Nested({"transparent", "color"}, "1 1 1 0.5") + Nested({"transparency", "float"}, "1")), 0},
        {other(Nested({"transparent opaque='RGB_ZERO'", "color"}, "0 0 0 1") + Nested({"transparency", "float"}, "1")),
         0},
        {other(Nested({"transparency", "float"}, "0.5")), 0},
    };
    for (const auto& [more, transparency] : cases) {
        const TCapturedWarnings warnings;
        const auto root = LoadEffect(Nested({"technique", "phong"}, hidden), more);
        EXPECT_FLOAT_EQ(FindNode<TMaterialNode>(*root).FdTransparency.Value(), transparency) << more;
        // Where a factor 0 shows a surface opaque, that is said.
        EXPECT_EQ(warnings.Texts().empty(), transparency == 1) << more;
    }
}

TEST(Collada, EachChannelShowsByItsOwnOpacity)
{
    // The colour of the blending, by which the surface shows in each channel; none where one alpha blends alike.
    const std::tuple<std::string, std::string, std::optional<TVector3>> cases[] = {
        {"RGB_ZERO", "0 1 1 1", Vector3(1, 0, 0)},
        {"RGB_ONE", "0.2 0.4 0.6 0.5", Vector3(0.1f, 0.2f, 0.3f)},
        {"RGB_ZERO", "0.5 0.5 0.5 1", std::nullopt},
        {"A_ONE", "0 1 1 0.5", std::nullopt},
    };
    for (const auto& [mode, color, channels] : cases) {
        const std::string factor = mode == "RGB_ONE" ? "0.5" : "1";
        const auto root =
            LoadEffect(Nested({"technique", "lambert"}, Nested({"transparent opaque='" + mode + "'", "color"}, color) +
                                                            Nested({"transparency", "float"}, factor)));
        const auto& appearance = FindNode<TAppearanceNode>(*root);
        const TBlendModeNode* blending = appearance.BlendMode();
        ASSERT_EQ(blending != nullptr, channels.has_value()) << mode << " " << color;
        if (!blending)
            continue;
        EXPECT_THAT(blending->Color(), IsNear(*channels)) << mode << " " << color;
        EXPECT_EQ(blending->SrcFactor(), TBlendingSourceFactor::bsConstantColor);
        EXPECT_EQ(blending->DestFactor(), TBlendingDestinationFactor::bdOneMinusConstantColor);
        EXPECT_EQ(appearance.AlphaMode(), TAlphaMode::amBlend);
    }
}

TEST(Collada, ConstantShadingIsUnlitInItsEmission)
{
    const std::string image = Nested({"library_images", "image id='image'", "init_from"}, "a.png");
    const std::tuple<std::string, TVector3, float, std::string> cases[] = {
        {Nested({"emission", "color"}, "1 0 1 1"), Vector3(1, 0, 1), 0, ""},
        {Nested({"emission", "color"}, "0 1 0 1") + Nested({"transparency", "float"}, "0.25"), Vector3(0, 1, 0), 0.75f,
         ""},
        {Nested({"emission", "texture texture='image'"}, ""), Vector3(1, 1, 1), 0, "a.png"},
        {Nested({"transparent", "color"}, "0 0 0 0.5"), Vector3(0, 0, 0), 0.5f, ""},
        {"<emission><param ref='missing'/></emission>", Vector3(0, 0, 0), 0, ""},
    };
    for (const auto& [shading, emission, transparency, url] : cases) {
        const auto root = LoadEffect(Nested({"technique", "constant"}, shading), image);
        const auto& material = FindNode<TUnlitMaterialNode>(*root);
        EXPECT_EQ(material.FdEmissiveColor.Value(), emission) << shading;
        EXPECT_FLOAT_EQ(material.FdTransparency.Value(), transparency) << shading;
        const auto* texture = NodeCast<TImageTextureNode>(material.EmissiveTexture());
        EXPECT_EQ(texture ? texture->FdUrl.Items().at(0) : "", url) << shading;
        EXPECT_EQ(TryFindNode<TMaterialNode>(*root), nullptr);
    }
}

TEST(Collada, ValuesByReferenceComeFromTheEffectItsProfileOrTheMaterial)
{
    const std::string effect = Nested({"newparam sid='diffuse'", "float3"}, "0 0 1") +
                               Nested({"newparam sid='emission'", "float4"}, "0 1 0 1") +
                               Nested({"newparam sid='opacity'", "float"}, "1");
    const std::string profile = Nested({"newparam sid='opacity'", "float"}, "0.4") +
                                Nested({"technique", "lambert"}, "<emission><param ref='emission'/></emission>"
                                                                 "<diffuse><param ref='diffuse'/></diffuse>"
                                                                 "<transparency><param ref='opacity'/></transparency>"
                                                                 "<ambient><param ref='missing'/></ambient>");
    const std::string materials = Nested(
        {"library_materials"},
        Element("material id='plain'", "<instance_effect url='#e'/>") +
            Nested({"material id='red'", "instance_effect url='#e'", "setparam ref='emission'", "float4"}, "1 0 0 1") +
            Nested({"material id='same'", "instance_effect url='#e'", "setparam ref='unused'", "float"}, "2"));
    const std::string file =
        Element("library_effects", Element("effect id='e'", effect + Element("profile_COMMON", profile))) + materials +
        Geometries(Points + Vertices + Element("triangles material='a'", VertexInput) +
                   Element("triangles material='b'", VertexInput) + Element("triangles material='c'", VertexInput));
    const std::string bindings = "<instance_material symbol='a' target='#plain'/>"
                                 "<instance_material symbol='b' target='#red'/>"
                                 "<instance_material symbol='c' target='#same'/>";

    const TCapturedWarnings warnings;
    const auto root = Load(file, Nested({"instance_geometry url='#g'", "bind_material", "technique_common"}, bindings));
    // Of the effect, which the material that sets its parameters does not say again; and the values that nothing takes,
    // that of the effect which the profile's hides and the one set for a parameter that the effect does not have.
    EXPECT_THAT(warnings.Texts(), ElementsAre("Collada: <ambient> refers to missing parameter \"missing\"",
                                              "Collada: <float> is not read (2 times)"));

    std::vector<TShapeNode*> shapes;
    SearchNodes(*root, [&](TX3DNode& node) {
        if (auto* shape = NodeCast<TShapeNode>(&node))
            shapes.push_back(shape);
        return false;
    });
    ASSERT_EQ(shapes.size(), 3u);
    // A material that sets only what the effect does not use shows the effect's own appearance.
    EXPECT_EQ(shapes[0]->Appearance(), shapes[2]->Appearance());
    const auto& plain = Expect<TMaterialNode>(shapes[0]->Appearance()->Material());
    const auto& red = Expect<TMaterialNode>(shapes[1]->Appearance()->Material());
    EXPECT_EQ(plain.FdEmissiveColor.Value(), Vector3(0, 1, 0));
    EXPECT_EQ(red.FdEmissiveColor.Value(), Vector3(1, 0, 0));
    for (const TMaterialNode* material : {&plain, &red}) {
        EXPECT_EQ(material->FdDiffuseColor.Value(), Vector3(0, 0, 1));
        EXPECT_FLOAT_EQ(material->FdTransparency.Value(), 0.6f);
        EXPECT_FLOAT_EQ(material->FdAmbientIntensity.Value(), 0.2f);
    }
}

TEST(Collada, ParametersThatOnlyAMaterialSetsAreNotMissing)
{
    // The effect declares none of the parameters that it takes; the material sets one of them.
    const TCapturedWarnings warnings;
    const auto root = LoadEffect(Nested({"technique", "phong"}, "<emission><param ref='glow'/></emission>"
                                                                "<diffuse><param ref='colour'/></diffuse>"),
                                 {}, {}, Nested({"setparam ref='glow'", "float4"}, "1 0 0 1"));
    EXPECT_THAT(warnings.Texts(), ElementsAre("Collada: <diffuse> refers to missing parameter \"colour\""));
    const auto& material = FindNode<TMaterialNode>(*root);
    EXPECT_EQ(material.FdEmissiveColor.Value(), Vector3(1, 0, 0));
    // A diffuse colour that nothing gives is none, as one left out.
    EXPECT_EQ(material.FdDiffuseColor.Value(), Vector3(0, 0, 0));
}

TEST(Collada, TexturesComeFromSamplersOfEitherVersionAndImagesOfTheEffect)
{
    const std::string surface = Nested({"newparam sid='surface'", "surface type='2D'", "init_from"}, "image");
    const std::string sampler = Nested({"newparam sid='sampler'", "sampler2D", "source"}, "surface");
    const std::string diffuse = Nested({"technique", "phong", "diffuse"}, "<texture texture='sampler'/>");
    const std::string library = Nested({"library_images", "image id='image'", "init_from", "ref"}, "a.png");
    const std::string ownImage = Nested({"image id='image'", "init_from"}, "a.png");
    // The profile, the libraries beside the effects, and what the effect has beside its profile.
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {surface + sampler + diffuse, library, ""},
        {surface + sampler + diffuse, Nested({"library_images", "image id='other'", "init_from"}, "b.png") + library,
         ""},
        {ownImage + surface + sampler + diffuse, "", ""},
        {surface + sampler +
             Element("technique", ownImage + Nested({"phong", "diffuse"}, "<texture texture='sampler'/>")),
         "", ""},
        {sampler + diffuse, "", ownImage + surface},
        {Nested({"newparam sid='sampler'", "sampler2D"}, "<instance_image url='#image'/>") + diffuse, library, ""},
        // A first level of a picture that Collada 1.5 makes.
        {surface + sampler + diffuse,
         Nested({"library_images", "image id='image'", "create_2d"},
                "<size_exact width='2' height='2'/>" + Nested({"init_from", "ref"}, "a.png")),
         ""},
    };
    for (const auto& [profile, more, effect] : cases) {
        const TCapturedWarnings warnings;
        const auto root = LoadEffect(profile, more, effect);
        // Only what is not read: the kind of the surface, as every one is a picture, and the size of a picture.
        EXPECT_THAT(warnings.Texts(), Each(EndsWith("is not read"))) << profile;
        EXPECT_THAT(Expect<TImageTextureNode>(FindNode<TAppearanceNode>(*root).Texture()).FdUrl.Items(),
                    ElementsAre("a.png"))
            << profile;
    }

    // A material that sets the surface of a sampler shows its own image.
    const auto set = LoadEffect(surface + sampler + diffuse,
                                library + Nested({"library_images", "image id='other'", "init_from"}, "b.png"), "",
                                Nested({"setparam ref='surface'", "surface type='2D'", "init_from"}, "other"));
    EXPECT_THAT(Expect<TImageTextureNode>(FindNode<TAppearanceNode>(*set).Texture()).FdUrl.Items(),
                ElementsAre("b.png"));

    const auto lit = LoadEffect(
        Nested({"newparam sid='sampler'", "sampler2D"}, "<instance_image url='#image'/>") +
            Nested({"technique", "blinn"},
                   "<emission><texture texture='sampler'/></emission><diffuse><texture texture='other'/></diffuse>"),
        library);
    const auto& material = FindNode<TMaterialNode>(*lit);
    EXPECT_THAT(Expect<TImageTextureNode>(material.EmissiveTexture()).FdUrl.Items(), ElementsAre("a.png"));
    EXPECT_EQ(material.FdEmissiveColor.Value(), Vector3(1, 1, 1));
    EXPECT_EQ(FindNode<TAppearanceNode>(*lit).Texture(), nullptr);

    // The textures of the ambient and the specular colour, with the colours that they multiply.
    const auto channels =
        LoadEffect(surface + sampler +
                       Nested({"technique", "phong"},
                              "<ambient><texture texture='sampler'/></ambient><specular><texture texture='sampler'/>"
                              "</specular><diffuse><color>0 0 1 1</color></diffuse>"),
                   library);
    const auto& phong = FindNode<TMaterialNode>(*channels);
    EXPECT_THAT(Expect<TImageTextureNode>(phong.AmbientTexture()).FdUrl.Items(), ElementsAre("a.png"));
    EXPECT_EQ(phong.SpecularTexture(), phong.AmbientTexture());
    EXPECT_EQ(phong.FdSpecularColor.Value(), Vector3(1, 1, 1));
    EXPECT_EQ(FindNode<TAppearanceNode>(*channels).Texture(), nullptr);
}

TEST(Collada, AnEffectWithoutACommonShadingIsSaidOfOnceByTheMaterialsThatShowIt)
{
    const std::string effects = Element("library_effects", Nested({"effect id='e'", "profile_GLSL", "technique"}, "") +
                                                               "<effect id='unused'/>");
    const std::string materials =
        Element("library_materials", Element("material id='a'", "<instance_effect url='#e'/>") +
                                         Element("material id='b'", "<instance_effect url='#e'/>"));
    const TCapturedWarnings warnings;
    const auto root =
        Load(effects + materials + Geometries(Points + Vertices + Element("triangles material='a'", VertexInput)),
             "<instance_geometry url='#g'/>");
    EXPECT_THAT(warnings.Texts(), ElementsAre(HasSubstr("Effect \"e\" has no shading of the common profile")));
    EXPECT_EQ(FindNode<TMaterialNode>(*root).FdDiffuseColor.Value(), Vector3(0.8f, 0.8f, 0.8f));
}

TEST(Collada, ASamplerFindsTheImageOfAnotherFile)
{
    const TTemporaryFolder folder;
    folder.Write("images/library.dae",
                 Element("COLLADA version='1.5.0'",
                         Nested({"library_images", "image id='image'", "init_from", "ref"}, "a.png")));
    const std::string effect =
        Nested({"library_effects", "effect id='e'", "profile_COMMON"},
               Nested({"newparam sid='sampler'", "sampler2D"}, "<instance_image url='images/library.dae#image'/>") +
                   Nested({"technique", "lambert", "diffuse"}, "<texture texture='sampler'/>"));
    const std::string file = Nested({"library_materials", "material id='m'"}, "<instance_effect url='#e'/>") + effect +
                             Geometries(Points + Vertices + Element("triangles material='s'", VertexInput)) +
                             Nested({"library_visual_scenes", "visual_scene id='s'", "node",
                                     "instance_geometry url='#g'", "bind_material", "technique_common"},
                                    "<instance_material symbol='s' target='#m'/>") +
                             "<scene><instance_visual_scene url='#s'/></scene>";
    RegisterAllFormats();
    const TCapturedWarnings warnings;
    const auto root = LoadNode(folder.Write("a.dae", Element("COLLADA version='1.5.0'", file)));

    EXPECT_THAT(warnings.Texts(), IsEmpty());
    const auto& texture = Expect<TImageTextureNode>(FindNode<TAppearanceNode>(*root).Texture());
    // Found beside the file that names it.
    EXPECT_THAT(texture.FdUrl.Items(), ElementsAre("a.png"));
    EXPECT_THAT(texture.BaseUrl(), EndsWith("images/library.dae"));

    // The effect of another file, whose image is one of the file loaded, which reads its libraries when the effect is
    // read.
    folder.Write(
        "images/effects.dae",
        Element("COLLADA version='1.5.0'",
                Nested({"library_effects", "effect id='e'", "profile_COMMON"},
                       Nested({"newparam sid='sampler'", "sampler2D"}, "<instance_image url='../b.dae#image'/>") +
                           Nested({"technique", "lambert", "diffuse"}, "<texture texture='sampler'/>"))));
    const std::string back =
        Nested({"library_images", "image id='image'", "init_from", "ref"}, "b.png") +
        Nested({"library_materials", "material id='m'"}, "<instance_effect url='images/effects.dae#e'/>") +
        file.substr(file.find("<library_geometries>"));
    const auto again = LoadNode(folder.Write("b.dae", Element("COLLADA version='1.5.0'", back)));
    // That reading's own material refers to the effect being read.
    EXPECT_THAT(warnings.Texts(),
                ElementsAre("Collada: References to \"images/effects.dae\" go round, those within it are left out"));
    EXPECT_THAT(Expect<TImageTextureNode>(FindNode<TAppearanceNode>(*again).Texture()).FdUrl.Items(),
                ElementsAre("b.png"));
}

TEST(Collada, ANumberThatDoesNotReadIsToldWithItsElementAndLine)
{
    // Decimal commas, as some exporters write them: nothing in the file says what they mean.
    const std::pair<TNodePtr<TX3DRootNode> (*)(), std::string> cases[] = {
        {[] { return LoadMesh("\n" + Source("p", "3", "1 2,5 3", "count='1' stride='3'", Xyz) + Vertices); },
         "\"2,5\" is an invalid float in <float_array> at line 2"},
        {[] {
             return Load(Nested({"library_effects", "effect id='e'", "profile_COMMON", "technique", "phong", "diffuse"},
                                "\n\n<color>0,5 0 0 1</color>"),
                         "");
         },
         "in <color> at line 3"},
        {[] {
             return Load(
                 Nested({"library_effects", "effect id='e'", "profile_COMMON", "technique", "phong", "shininess"},
                        "\n<float>\n2,5</float>"),
                 "");
         },
         "\"2,5\" is an invalid float in <float> at line 2"},
        {[] { return Load("", "\n<translate>1 0,5 0</translate>"); }, "in <translate> at line 2"},
        {[] { return Load("", "\n\n\n<matrix>1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1,0</matrix>"); },
         "\"1,0\" is an invalid float in <matrix> at line 4"},
    };
    for (const auto& [load, message] : cases)
        EXPECT_ERROR(load(), EConvertError, message);
}

TEST(Collada, OldVersionHasTypedLibrariesAndNoOffsets)
{
    const std::string file =
        Nested({"library type='MATERIAL'", "material id='m'", "shader", "technique", "pass", "program",
                "param name='DIFFUSE' type='float3'"},
               "1 0 0") +
        Nested(
            {"library type='GEOMETRY'", "geometry id='g'", "mesh"},
            Source("p", "9", "1 2 3 4 5 6 7 8 9", "count='3' stride='3'", Xyz) + Vertices +
                "<polygons material='#m'><input semantic='VERTEX' source='#v'/><input/><p>0 9 1 9 2 9</p></polygons>") +
        Nested({"scene", "node"}, "<instance url='#g'/>") + "<library type='ANIMATION'><animation id='a'/></library>";
    const TCapturedWarnings warnings;
    const auto root = LoadModelBytes("old.dae", Element("COLLADA version='1.3.1'", file));
    EXPECT_THAT(warnings.Texts(), ElementsAre(HasSubstr("1 animation (<animation>) is not read")));

    EXPECT_THAT(FindNode<TIndexedFaceSetNode>(*root).FdCoordIndex.Items(), ElementsAre(0, 1, 2, -1));
    EXPECT_EQ(FindNode<TMaterialNode>(*root).FdDiffuseColor.Value(), Vector3(1, 0, 0));
    EXPECT_THAT(root->Meta, ElementsAre(Pair("source", "old.dae"), Pair("source-collada-version", "1.3.1")));
    EXPECT_ERROR(LoadModelBytes("a.dae", "<X3D/>"), ECheckFailed, "must be <COLLADA>");
}

TEST(Collada, CamerasAndLightsKeepDefaultsForWhatTheyCannotRead)
{
    const std::string cameras =
        Nested({"camera id='p'", "optics", "technique_common", "perspective"},
               "<yfov>x</yfov><xfov>60</xfov><aspect_ratio>1.5</aspect_ratio><znear>0.1</znear><zfar>900</zfar>") +
        Nested({"camera id='o'", "optics", "technique_common", "orthographic", "xmag"}, "2") +
        Nested({"camera id='far'", "optics", "technique_common", "perspective"}, "<yfov>1e39</yfov><zfar>1e39</zfar>");
    const std::string lights =
        Nested({"light id='spot'", "technique_common", "spot"},
               "<color>1 0</color><linear_attenuation>2</linear_attenuation>") +
        Element("light id='ambient'", Nested({"technique_common", "ambient", "color"}, "0 1 0") +
                                          Nested({"extra", "technique profile='blender'", "dist"}, "25"));
    const auto root = Load(Element("library_cameras", cameras) + Element("library_lights", lights),
                           "<instance_camera url='#p'/><instance_camera url='#o'/><instance_camera url='#far'/>"
                           "<instance_light url='#spot'/><instance_light url='#ambient'/>");

    EXPECT_FLOAT_EQ(FindNodeByName<TViewpointNode>(*root, "p_viewpoint").FdFieldOfView.Value(), 1.0471976f);
    EXPECT_THAT(FindNode<TOrthoViewpointNode>(*root).FdFieldOfView.Items(), ElementsAre(-2, -2, 2, 2));
    const auto& navigation = FindNodeByName<TNavigationInfoNode>(*root, "p_navigation_info");
    // The near plane is where the file puts it, also for a viewer that takes it from the avatar's radius.
    EXPECT_FLOAT_EQ(FindNodeByName<TViewpointNode>(*root, "p_viewpoint").FdNearDistance.Value(), 0.1f);
    EXPECT_THAT(navigation.FdAvatarSize.Items(), ElementsAre(FloatEq(0.1f / 0.6f), 1.6f, 0.75f));
    EXPECT_EQ(navigation.FdVisibilityLimit.Value(), 900);
    // Numbers past a float's range do not read either.
    EXPECT_FLOAT_EQ(FindNodeByName<TViewpointNode>(*root, "far_viewpoint").FdFieldOfView.Value(), Pi / 4);
    EXPECT_EQ(FindNodeByName<TNavigationInfoNode>(*root, "far_navigation_info").FdVisibilityLimit.Value(), 0);

    const auto& spot = FindNode<TSpotLightNode>(*root);
    EXPECT_EQ(spot.FdColor.Value(), Vector3(1, 1, 1));
    EXPECT_EQ(spot.FdAttenuation.Value(), Vector3(1, 2, 0));
    EXPECT_GT(spot.FdRadius.Value(), 1e38f);
    EXPECT_EQ(spot.FdCutOffAngle.Value(), 1.570796f);
    const auto& ambient = FindNode<TPointLightNode>(*root);
    EXPECT_EQ(ambient.FdColor.Value(), Vector3(0, 1, 0));
    EXPECT_EQ(ambient.FdIntensity.Value(), 0);
    EXPECT_EQ(ambient.FdRadius.Value(), 25);
}

TEST(Collada, ALightBrighterThanOneKeepsItsColourWithinOneAndTheRestAsIntensity)
{
    const std::string lights = Nested({"light id='strong'", "technique_common", "point", "color"}, "3.02 1.51 0") +
                               Nested({"light id='dim'", "technique_common", "directional", "color"}, "0.5 -1 0.25") +
                               Nested({"light id='glow'", "technique_common", "ambient", "color"}, "0 4 2");
    const TCapturedWarnings warnings;
    const auto root = Load(Element("library_lights", lights),
                           "<instance_light url='#strong'/><instance_light url='#dim'/><instance_light url='#glow'/>");

    const std::tuple<const char*, TVector3, float> cases[] = {
        {"strong", {1, 0.5f, 0}, 3.02f},
        {"dim", {0.5f, 0, 0.25f}, 1},
    };
    for (const auto& [name, color, intensity] : cases) {
        const auto& light = FindNodeByName<TAbstractLightNode>(*root, name);
        EXPECT_THAT(light.FdColor.Value(), IsNear(color)) << name;
        EXPECT_FLOAT_EQ(light.FdIntensity.Value(), intensity) << name;
    }

    // An ambient intensity has no room above 1.
    const auto& glow = FindNodeByName<TPointLightNode>(*root, "glow");
    EXPECT_EQ(glow.FdColor.Value(), Vector3(0, 1, 0.5f));
    EXPECT_EQ(glow.FdAmbientIntensity.Value(), 1);
    EXPECT_EQ(glow.FdIntensity.Value(), 0);
    EXPECT_THAT(warnings.Texts(), ElementsAre(HasSubstr("Ambient light \"glow\" is 4 times brighter")));
}

/// A morph of the geometry "g" into the geometry "t", or of `base` into `target`, by `weight`, whose weights are the
/// array "w".
std::string Morph(const std::string& id, const std::string& method, const std::string& weight,
                  const std::string& base = "g", const std::string& target = "t")
{
    return Element("controller id='" + id + "'",
                   Element("morph source='#" + base + "' method='" + method + "'",
                           "<source id='" + id + "-targets'><IDREF_array count='1'>" + target +
                               "</IDREF_array></source>"
                               "<source id='" +
                               id + "-weights'><float_array id='" + id + "-w' count='1'>" + weight +
                               "</float_array></source>" +
                               Element("targets", "<input semantic='MORPH_TARGET' source='#" + id +
                                                      "-targets'/><input semantic='MORPH_WEIGHT' source='#" + id +
                                                      "-weights'/>")));
}

TEST(Collada, MorphShowsItsWeightedShapeUnlessItsWeightsMove)
{
    const std::string triangle = Element("triangles", VertexInput + "<p>0 1 2</p>");
    const std::string base = Element("geometry id='g'", Element("mesh", Points + Vertices + triangle));
    const std::string target =
        Element("geometry id='t'",
                Element("mesh", Source("p", "27", "9 9 9 1 1 1 0 0 0 1 2 3 4 5 6 7 8 9 1 2 3 4 5 6 7 8 9 1 2 3",
                                       "count='9' stride='3'", Xyz) +
                                    Vertices + triangle));
    const std::string controllers = Element(
        "library_controllers", Morph("normalized", "NORMALIZED", "1") + Morph("relative", "RELATIVE", "0.5") +
                                   Morph("moving", "NORMALIZED", "1") +
                                   Nested({"controller id='skin'", "skin source='#relative'", "bind_shape_matrix"},
                                          "1 0 0 5 0 1 0 0 0 0 1 0 0 0 0 1") +
                                   Nested({"controller id='loop'", "skin source='#loop'"}, ""));
    const std::string animations =
        Nested({"library_animations", "animation", "animation"}, "<channel source='#x' target='moving-w(0)'/>");
    const TCapturedWarnings warnings;
    const auto root = Load(Element("library_geometries", base + target) + controllers + animations,
                           "<instance_controller url='#normalized'/><instance_controller url='#relative'/>"
                           "<instance_controller url='#moving'/><instance_controller url='#skin'/>"
                           "<instance_controller url='#loop'/>");

    std::vector<const TIndexedFaceSetNode*> shown;
    SearchNodes(*root, [&](TX3DNode& node) {
        if (const auto* shape = NodeCast<TShapeNode>(&node))
            shown.push_back(&Expect<TIndexedFaceSetNode>(shape->Geometry()));
        return false;
    });
    ASSERT_EQ(shown.size(), 4u);
    const auto pointsOf = [](const TIndexedFaceSetNode* faces) {
        const auto& points = Expect<TCoordinateNode>(faces->FdCoord.Value()).FdPoint.Items();
        return std::vector(points.begin(), points.begin() + 3);
    };
    // The base in full weight gives way to the target; half of the target is added to the base.
    EXPECT_THAT(pointsOf(shown[0]), ElementsAre(Vector3(9, 9, 9), Vector3(1, 1, 1), Vector3(0, 0, 0)));
    EXPECT_THAT(pointsOf(shown[1]),
                ElementsAre(Vector3(5.5f, 6.5f, 7.5f), Vector3(4.5f, 5.5f, 6.5f), Vector3(7, 8, 9)));
    EXPECT_EQ(shown[1]->X3DName(), "relative_g_collada_primitive_1");
    EXPECT_THAT(pointsOf(shown[2]), ElementsAre(Vector3(1, 2, 3), Vector3(4, 5, 6), Vector3(7, 8, 9)));
    EXPECT_EQ(shown[3], shown[1]);
    for (const TIndexedFaceSetNode* faces : shown)
        EXPECT_THAT(faces->FdCoordIndex.Items(), ElementsAre(0, 1, 2, -1));
    EXPECT_EQ(FindNode<TMatrixTransformNode>(*root).FdMatrix.Value().MultPoint(TVector3()), Vector3(5, 0, 0));
    EXPECT_THAT(warnings.Texts(),
                ElementsAre("Collada: Morphing is not applied: 1 morph controller (<morph>) shows its base mesh, as "
                            "its weights move or cannot be applied",
                            "Collada: <controller> references non-existing <geometry> element \"loop\"",
                            HasSubstr("1 animation (<animation>) is not read")));
}

TEST(Collada, AChainOfMorphsIsReadInOneWalkOfItAndARingIsNotApplied)
{
    // Each morph stands before the one that it morphs, which would cost a pass over them all for each.
    const std::string triangle = Element("triangles", VertexInput + "<p>0 1 2</p>");
    const std::string geometries =
        Element("library_geometries", Element("geometry id='g'", Element("mesh", Points + Vertices + triangle)) +
                                          Element("geometry id='t'", Element("mesh", Points + Vertices + triangle)));
    constexpr int Length = 3000;
    std::string controllers;
    for (int i = 0; i < Length; ++i)
        controllers += Morph(FormatDot("m{}", i), "RELATIVE", "0", i + 1 < Length ? FormatDot("m{}", i + 1) : "g");
    controllers += Morph("r0", "NORMALIZED", "0.5", "r1") + Morph("r1", "NORMALIZED", "0.5", "r0");
    const TCapturedWarnings warnings;
    const auto root =
        Load(geometries + Element("library_controllers", controllers), "<instance_controller url='#m0'/>");
    EXPECT_EQ(FindNode<TIndexedFaceSetNode>(*root).FdCoordIndex.Items().size(), 4u);
    EXPECT_THAT(warnings.Texts(),
                ElementsAre("Collada: Morphing is not applied: 2 morph controllers (<morph>) show their base mesh, as "
                            "their weights move or cannot be applied"));
}

TEST(Collada, MorphWeighsWhatItsPointsHoldOfAMorphAndOfTargetsWithoutFaces)
{
    const std::string rgb =
        "<param name='R' type='float'/><param name='G' type='float'/><param name='B' type='float'/>";
    const auto source = [](const std::string& id, const std::string& numbers, const std::string& params) {
        return Element(
            "source id='" + id + "'",
            Element("float_array id='" + id + "-a' count='9'", numbers) +
                Nested({"technique_common", "accessor source='#" + id + "-a' count='3' stride='3'"}, params));
    };
    // The colours are those of the points, or else of the corners of the faces.
    const auto mesh = [&](const std::string& id, const std::string& points, const std::string& colors, bool faces,
                          bool cornerColors = false) {
        const std::string colorInput =
            "<input semantic='COLOR' source='#" + id + "-c'" + (cornerColors ? " offset='0'/>" : "/>");
        return Nested({"geometry id='" + id + "'", "mesh"},
                      source(id + "-p", points, Xyz) + source(id + "-c", colors, rgb) + "<vertices id='" + id +
                          "-v'><input semantic='POSITION' source='#" + id + "-p'/>" + (cornerColors ? "" : colorInput) +
                          "</vertices>" +
                          (faces ? Element("triangles", "<input semantic='VERTEX' source='#" + id + "-v' offset='0'/>" +
                                                            (cornerColors ? colorInput : "") + "<p>0 1 2</p>")
                                 : ""));
    };
    const std::string red = "1 0 0 1 0 0 1 0 0";
    const std::string geometries =
        Element("library_geometries", mesh("g", "0 0 0 1 0 0 0 1 0", red, true) +
                                          mesh("t", "0 0 2 1 0 2 0 1 2", "0 0 1 0 0 1 0 0 1", false) +
                                          mesh("u", "0 0 0 2 0 0 0 2 0", "0 1 0 0 1 0 0 1 0", false) +
                                          mesh("f", "0 0 0 1 0 0 0 1 0", red, true, true));
    // A morph of a morph that stands after it.
    const std::string controllers = Element("library_controllers", Morph("outer", "NORMALIZED", "0.5", "inner", "u") +
                                                                       Morph("inner", "NORMALIZED", "0.5") +
                                                                       Morph("corners", "NORMALIZED", "0.5", "f", "t"));
    const TCapturedWarnings warnings;
    const auto root =
        Load(geometries + controllers, "<instance_controller url='#outer'/><instance_controller url='#corners'/>");
    EXPECT_THAT(warnings.Texts(), IsEmpty());

    std::vector<const TIndexedFaceSetNode*> shown;
    SearchNodes(*root, [&](TX3DNode& node) {
        if (const auto* shape = NodeCast<TShapeNode>(&node))
            shown.push_back(&Expect<TIndexedFaceSetNode>(shape->Geometry()));
        return false;
    });
    ASSERT_EQ(shown.size(), 2u);
    const auto colorsOf = [](const TIndexedFaceSetNode* faces) {
        return Expect<TColorNode>(faces->FdColor.Value()).FdColor.Items();
    };
    EXPECT_THAT(Expect<TCoordinateNode>(shown[0]->FdCoord.Value()).FdPoint.Items(),
                ElementsAre(Vector3(0, 0, 0.5f), Vector3(1.5f, 0, 0.5f), Vector3(0, 1.5f, 0.5f)));
    EXPECT_THAT(colorsOf(shown[0]), Each(Vector3(0.25f, 0.5f, 0.25f)));
    // What the faces give their corners is not the points'.
    EXPECT_THAT(Expect<TCoordinateNode>(shown[1]->FdCoord.Value()).FdPoint.Items(),
                ElementsAre(Vector3(0, 0, 1), Vector3(1, 0, 1), Vector3(0, 1, 1)));
    EXPECT_THAT(colorsOf(shown[1]), Each(Vector3(1, 0, 0)));
}

TEST(Collada, MorphWeighsTheNormalsOfItsPointsAndMakesThoseThatTheyDoNotAllHold)
{
    // A face wound to -z, whose points hold normals with its winding in "g", against it in "h", none in "u", and
    // fewer than its points in "f".
    const auto mesh = [](const std::string& id, const std::string& normals, int count = 3) {
        const std::string source = Element(
            "source id='" + id + "-n'",
            Element(FormatDot("float_array id='{}-a' count='{}'", id, 3 * count), normals) +
                Nested({"technique_common", FormatDot("accessor source='#{}-a' count='{}' stride='3'", id, count)},
                       Xyz));
        return Nested({"geometry id='" + id + "'", "mesh"},
                      Source("p", "9", "0 0 0 1 0 0 0 1 0", "count='3' stride='3'", Xyz) +
                          (normals.empty() ? "" : source) +
                          "<vertices id='v'><input semantic='POSITION' source='#p'/>" +
                          (normals.empty() ? "" : "<input semantic='NORMAL' source='#" + id + "-n'/>") + "</vertices>" +
                          Element("triangles", VertexInput + "<p>0 2 1</p>"));
    };
    const auto root = Load(Element("library_geometries",
                                   mesh("g", "0 0 -1 0 0 -1 0 0 -1") + mesh("t", "0 0 3 0 0 -1 0 0 3") +
                                       mesh("h", "0 0 1 0 0 1 0 0 1") + mesh("u", "") + mesh("f", "0 0 1 0 0 1", 2)) +
                               Element("library_controllers", Morph("weighed", "NORMALIZED", "0.5") +
                                                                  Morph("made", "NORMALIZED", "0.5", "h", "u") +
                                                                  Morph("fewer", "RELATIVE", "0.5", "g", "f") +
                                                                  Morph("cancelled", "NORMALIZED", "0.5", "g", "h")),
                           "<instance_controller url='#weighed'/><instance_controller url='#made'/>"
                           "<instance_controller url='#fewer'/><instance_controller url='#cancelled'/>");

    std::vector<TIndexedFaceSetNode*> shown;
    SearchNodes(*root, [&](TX3DNode& node) {
        if (const auto* shape = NodeCast<TShapeNode>(&node))
            shown.push_back(&Expect<TIndexedFaceSetNode>(shape->Geometry()));
        return false;
    });
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_THAT(Expect<TNormalNode>(shown[0]->FdNormal.Value()).FdVector.Items(),
                ElementsAre(Vector3(0, 0, 1), Vector3(0, 0, -1), Vector3(0, 0, 1)));
    // The weighed normals point against the face, which the base's did not; the face of "h" is held once again.
    EXPECT_THAT(shown[0]->FdCoordIndex.Items(), ElementsAre(0, 2, 1, -1, 0, 1, 2, -1));
    EXPECT_TRUE(shown[0]->GetSolid());
    EXPECT_FALSE(shown[1]->FdNormal.Value());
    EXPECT_THAT(shown[1]->FdCoordIndex.Items(), ElementsAre(0, 2, 1, -1));
    EXPECT_FALSE(shown[1]->GetSolid());
    // Those of the base do not fit the weighed shape either; nor do normals that the weights cancel out.
    EXPECT_FALSE(shown[2]->FdNormal.Value());
    EXPECT_FALSE(shown[3]->FdNormal.Value());
}

TEST(Collada, NumbersThatAreInfiniteOrNotANumberAreReadAsZero)
{
    const TCapturedWarnings warnings;
    EXPECT_THAT(ReadPoints(Source("p", "9", "INF 1 -INF NaN 2 1e400 inf 3 -1e39", "count='3' stride='3'", Xyz)),
                ElementsAre(Vector3(0, 1, 0), Vector3(0, 2, 0), Vector3(0, 3, 0)));
    EXPECT_THAT(warnings.Texts(),
                ElementsAre("Collada: 6 numbers of the file are infinite or not a number; they are read as 0"));

    // An array that the normals share with the points, and that misses numbers, is told of once.
    const TCapturedWarnings shared;
    const std::string normals = "<source id='n'>" +
                                Nested({"technique_common", "accessor source='#a' count='1' stride='3'"}, Xyz) +
                                "</source>";
    LoadMesh(Source("p", "6", "INF 1 2", "count='1' stride='3'", Xyz) + normals + Vertices +
             Element("triangles", VertexInput + "<input semantic='NORMAL' source='#n' offset='0'/><p>0 0 0</p>"));
    EXPECT_THAT(shared.Texts(),
                ElementsAre(HasSubstr("less than declared"),
                            "Collada: 1 number of the file is infinite or not a number, and is read as 0"));
}

TEST(Collada, NumbersOutsideArraysFollowTheSameRule)
{
    // Numbers of transformations, of an effect's colours and floats and of a material's parameters.
    const std::string effect = Nested({"newparam sid='glow'", "float4"}, "nan 1 0 1") +
                               Nested({"profile_COMMON", "technique", "phong"},
                                      "<emission><param ref='glow'/></emission><diffuse><color>1 INF 1 "
                                      "1</color></diffuse><shininess><float>-inf</float></shininess>");
    const std::string materials =
        Nested({"library_materials", "material id='m'", "instance_effect url='#e'", "setparam ref='glow'", "float4"},
               "1 1e39 0 1");
    const std::string file = Element("library_effects", Element("effect id='e'", effect)) + materials +
                             Geometries(Points + Vertices + Element("triangles material='a'", VertexInput));
    const TCapturedWarnings warnings;
    const auto root = Load(file, "<matrix>1 0 0 NaN 0 1 0 0 0 0 1 0 0 0 0 1e39</matrix><translate>INF 2 3</translate>"
                                 "<rotate>0 1 0 nan</rotate><scale>1e39 1 1</scale>"
                                 "<lookat>1e39 0 5 0 0 0 0 1 0</lookat>" +
                                     Nested({"instance_geometry url='#g'", "bind_material", "technique_common"},
                                            "<instance_material symbol='a' target='#m'/>"));
    EXPECT_THAT(warnings.Texts(),
                ElementsAre("Collada: 10 numbers of the file are infinite or not a number; they are read as 0"));

    const auto& top = FindNodeByName<TTransformNode>(*root, "top");
    const auto& matrix = Expect<TMatrixTransformNode>(top.FdChildren.Item(0));
    EXPECT_EQ(matrix.FdMatrix.Value().Row(0), Vector4(1, 0, 0, 0));
    EXPECT_EQ(matrix.FdMatrix.Value().Row(3), Vector4(0, 0, 0, 0));
    const auto& translation = Expect<TTransformNode>(matrix.FdChildren.Item(0));
    EXPECT_EQ(translation.FdTranslation.Value(), Vector3(0, 2, 3));
    // A rotation by no angle adds nothing.
    const auto& scale = Expect<TTransformNode>(translation.FdChildren.Item(0));
    EXPECT_EQ(scale.FdScale.Value(), Vector3(0, 1, 1));
    EXPECT_THAT(Expect<TMatrixTransformNode>(scale.FdChildren.Item(0)).FdMatrix.Value().MultPoint(TVector3()),
                IsNear(Vector3(0, 0, 5)));

    const auto& material = FindNode<TMaterialNode>(*root);
    EXPECT_EQ(material.FdEmissiveColor.Value(), Vector3(1, 0, 0));
    EXPECT_EQ(material.FdDiffuseColor.Value(), Vector3(1, 0, 1));
    EXPECT_EQ(material.FdShininess.Value(), 0);
}

TEST(Collada, NumbersOfCamerasAndLightsFollowTheSameRuleKeepingDefaultsWhereZeroWouldNotDo)
{
    // A field of view, a near plane, a cone or a constant attenuation of 0 would break the view or the light: those
    // keep their defaults. A colour loses only its component.
    const std::string libraries =
        Nested({"library_cameras", "camera id='c'", "optics", "technique_common", "perspective"},
               "<yfov>nan</yfov><znear>INF</znear><zfar>1e39</zfar>") +
        Element(
            "library_lights",
            Nested({"light id='p'", "technique_common", "point"},
                   "<color>1 NaN 0.5</color><constant_attenuation>inf</constant_attenuation>"
                   "<linear_attenuation>-INF</linear_attenuation><quadratic_attenuation>2</quadratic_attenuation>") +
                Nested({"light id='s'", "technique_common", "spot"}, "<falloff_angle>NaN</falloff_angle>"));
    const TCapturedWarnings warnings;
    const auto root = Load(libraries, "<instance_camera url='#c'/><instance_light url='#p'/><instance_light url='#p'/>"
                                      "<instance_light url='#s'/>");
    EXPECT_FLOAT_EQ(FindNode<TViewpointNode>(*root).FdFieldOfView.Value(), TViewpointNode().FdFieldOfView.Value());
    const auto& navigation = FindNode<TNavigationInfoNode>(*root);
    EXPECT_EQ(navigation.FdAvatarSize.Items(), TNavigationInfoNode().FdAvatarSize.Items());
    EXPECT_EQ(navigation.FdVisibilityLimit.Value(), 0);
    const auto& point = FindNode<TPointLightNode>(*root);
    EXPECT_EQ(point.FdColor.Value(), Vector3(1, 0, 0.5f));
    EXPECT_EQ(point.FdAttenuation.Value(), Vector3(1, 0, 2));
    EXPECT_FLOAT_EQ(FindNode<TSpotLightNode>(*root).FdCutOffAngle.Value(), 1.570796f);
    // The light that is instanced twice is counted once.
    EXPECT_THAT(warnings.Texts(),
                testing::Contains("Collada: 7 numbers of the file are infinite or not a number: 1 is read as 0 and "
                                  "6 keep their defaults"));
}

TEST(Collada, OrthographicCameraSpansTheSmallerSideOfTheWindowByTheMagnificationItGives)
{
    // The window's shape takes the place of the aspect ratio.
    const std::pair<std::string, std::vector<float>> cases[] = {
        {"<xmag>4</xmag><aspect_ratio>2</aspect_ratio>", {-4, -4, 4, 4}},
        {"<ymag>3</ymag><aspect_ratio>5</aspect_ratio>", {-3, -3, 3, 3}},
        {"<xmag>4</xmag><ymag>1</ymag><aspect_ratio>2</aspect_ratio>", {-4, -1, 4, 1}},
        {"<ymag>3</ymag>", {-3, -3, 3, 3}},
        {"<xmag>-INF</xmag><ymag>3</ymag>", {-3, -3, 3, 3}},
        {"<xmag>nan</xmag>", {-1, -1, 1, 1}},
    };
    for (const auto& [optics, fieldOfView] : cases) {
        const auto root =
            Load(Nested({"library_cameras", "camera id='o'", "optics", "technique_common", "orthographic"}, optics),
                 "<instance_camera url='#o'/>");
        EXPECT_EQ(FindNode<TOrthoViewpointNode>(*root).FdFieldOfView.Items(), fieldOfView) << optics;
    }
}

TEST(Collada, PerspectiveCameraTakesItsFieldOfViewFromWhatItGives)
{
    const std::pair<std::string, float> cases[] = {
        // The smaller side of the window spans the field that the camera gives, whatever its aspect ratio.
        {"<yfov>30</yfov><aspect_ratio>2</aspect_ratio>", 30},
        {"<xfov>60</xfov><aspect_ratio>10</aspect_ratio>", 60},
        {"<xfov>10</xfov><yfov>90</yfov>", 90},
        {"<xfov>60</xfov>", 60},
        {"<xfov>60</xfov><aspect_ratio>0</aspect_ratio>", 60},
    };
    for (const auto& [optics, degrees] : cases) {
        const auto root =
            Load(Nested({"library_cameras", "camera id='c'", "optics", "technique_common", "perspective"}, optics),
                 "<instance_camera url='#c'/>");
        EXPECT_FLOAT_EQ(FindNode<TViewpointNode>(*root).FdFieldOfView.Value(), degrees * Pi / 180) << optics;
    }
}

TEST(Collada, TheCameraThatTheSceneRendersFromIsTheFirstViewpoint)
{
    const std::string camera =
        Nested({"library_cameras", "camera id='c'", "optics", "technique_common", "perspective"}, "<yfov>30</yfov>");
    const std::string nodes = "<node id='a'><instance_camera url='#c'/></node>"
                              "<node id='outer'><node id='b'><instance_camera url='#c'/></node>"
                              "<node id='chosen'><translate>0 0 5</translate><node id='d'/>"
                              "<instance_camera url='#c'/><instance_camera url='#c'/></node></node>";
    const std::string scene = Element("library_visual_scenes",
                                      Element("visual_scene id='s'",
                                              nodes + Nested({"evaluate_scene", "render camera_node='#chosen'"}, ""))) +
                              "<scene><instance_visual_scene url='#s'/></scene>";
    const auto root = LoadModelBytes("a.dae", Element("COLLADA version='1.4.1'", camera + scene));

    // Each instance is a viewpoint, named in the order that they are read.
    const auto& first = FindNode<TViewpointNode>(*root);
    EXPECT_EQ(first.X3DName(), "c_viewpoint");
    EXPECT_EQ(&FindNode<TViewpointNode>(FindNodeByName<TTransformNode>(*root, "chosen")), &first);
    for (const char* name : {"c_2_viewpoint", "c_3_viewpoint", "c_4_viewpoint"})
        FindNodeByName<TViewpointNode>(*root, name);
    const auto& outer = FindNodeByName<TTransformNode>(*root, "outer");
    EXPECT_EQ(outer.FdChildren.Item(0)->X3DName(), "chosen");
    EXPECT_EQ(FindNodeByName<TGroupNode>(*root, "s").FdChildren.Item(0), &outer);
}

TEST(Collada, AssetOfANodeOrCameraHoldsForWhatIsWithinIt)
{
    const std::string centimetresZUp = "<asset><unit meter='0.01'/><up_axis>Z_UP</up_axis></asset>";
    const std::string camera = Nested({"library_cameras", "camera id='c'"},
                                      centimetresZUp + Nested({"optics", "technique_common", "perspective"},
                                                              "<yfov>45</yfov><znear>10</znear><zfar>1000</zfar>"));
    const std::string library = Nested({"library_nodes", "node id='lib'"}, "<instance_camera url='#c'/>");
    // The node in centimetres holds a node that says so again, and an instance of a node without an asset.
    const auto root =
        Load(camera + library,
             Element("node id='cm'", centimetresZUp +
                                         Element("node id='inner'", centimetresZUp + "<translate>0 0 100</translate>") +
                                         "<instance_node url='#lib'/>") +
                 "<instance_camera url='#c'/>");

    const auto& frame = Expect<TTransformNode>(FindNodeByName<TTransformNode>(*root, "cm").FdChildren.Item(0));
    EXPECT_THAT(frame.FdScale.Value(), IsNear(Vector3(0.01f, 0.01f, 0.01f)));
    const auto upOf = [](const TTransformNode& transform) {
        return QuatFromAxisAngle(transform.FdRotation.Value()).Rotate(TVector3(0, 0, 1));
    };
    EXPECT_THAT(upOf(frame), IsNear(Vector3(0, 1, 0)));
    const auto& inner = FindNodeByName<TTransformNode>(*root, "inner");
    EXPECT_EQ(Expect<TTransformNode>(inner.FdChildren.Item(0)).FdTranslation.Value(), Vector3(0, 0, 100));
    EXPECT_THAT(frame.FdChildren.Items(), testing::Contains(&FindNodeByName<TTransformNode>(*root, "lib")));

    // Each instance of the camera is a viewpoint of its own. That of the library node stands in the document's
    // frame, that of the top node too: both turn and scale the camera's lengths to it.
    const auto& first = FindNodeByName<TNavigationInfoNode>(*root, "c_navigation_info");
    const auto& second = FindNodeByName<TNavigationInfoNode>(*root, "c_2_navigation_info");
    EXPECT_NE(&FindNodeByName<TViewpointNode>(*root, "c_viewpoint"),
              &FindNodeByName<TViewpointNode>(*root, "c_2_viewpoint"));
    for (const TNavigationInfoNode* navigation : {&first, &second}) {
        EXPECT_FLOAT_EQ(navigation->FdAvatarSize.Items()[0], 0.1f / 0.6f);
        EXPECT_FLOAT_EQ(navigation->FdVisibilityLimit.Value(), 10);
    }
    // The camera's up, its Y, turns to the Z of the frame around it.
    const auto& turn = Expect<TTransformNode>(FindNodeByName<TGroupNode>(*root, "c").FdChildren.Item(0));
    EXPECT_THAT(QuatFromAxisAngle(turn.FdRotation.Value()).Rotate(TVector3(0, 1, 0)), IsNear(Vector3(0, 0, 1)));
    EXPECT_THAT(QuatFromAxisAngle(turn.FdRotation.Value()).Rotate(TVector3(0, 0, -1)), IsNear(Vector3(0, 1, 0)));

    const auto doubled = Load(Nested({"library_geometries", "geometry id='g'"},
                                     "<asset><unit meter='2'/></asset>" +
                                         Element("mesh", Points + Vertices + Element("triangles", VertexInput))),
                              "<instance_geometry url='#g'/>");
    const auto& geometryFrame =
        Expect<TTransformNode>(FindNodeByName<TTransformNode>(*doubled, "top").FdChildren.Item(0));
    EXPECT_EQ(geometryFrame.FdScale.Value(), Vector3(2, 2, 2));
    EXPECT_THAT(geometryFrame.FdChildren.Items(), ElementsAre(&FindNode<TShapeNode>(*doubled)));
}

TEST(Collada, UpAxisTurnsTheDocumentAsColladaOrientsItsAxes)
{
    // Collada's table of axes: the document's axes that point right, up and toward the viewer become X, Y and Z. A
    // model seen from the front stays seen from the front, whichever axis is up.
    struct TCase {
        std::string Axis;
        TVector3 Right, Up, Toward;
    };
    const TCase cases[] = {
        {"X_UP", {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {"Z_UP", {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
    };
    const std::string scene = Nested({"library_visual_scenes", "visual_scene id='s'"}, "<node id='top'/>") +
                              "<scene><instance_visual_scene url='#s'/></scene>";
    for (const TCase& c : cases) {
        const auto root = LoadModelBytes(
            "a.dae", Element("COLLADA version='1.4.1'", "<asset><up_axis>" + c.Axis + "</up_axis></asset>" + scene));
        const auto& frame = Expect<TTransformNode>(root->FdChildren.Item(root->FdChildren.Count() - 1));
        const TQuaternion turn = QuatFromAxisAngle(frame.FdRotation.Value());
        EXPECT_THAT(turn.Rotate(c.Right), IsNear(Vector3(1, 0, 0))) << c.Axis;
        EXPECT_THAT(turn.Rotate(c.Up), IsNear(Vector3(0, 1, 0))) << c.Axis;
        EXPECT_THAT(turn.Rotate(c.Toward), IsNear(Vector3(0, 0, 1))) << c.Axis;
    }
}

TEST(Collada, AssetOfALightOrALibraryNodeHoldsWhereverItIsInstanced)
{
    const std::string lights =
        Nested({"library_lights", "light id='sun'"}, "<asset><unit meter='1'/><up_axis>Z_UP</up_axis></asset>" +
                                                         Nested({"technique_common", "directional"}, ""));
    // The lamp, in metres, is read early by an instance in a node of tens of metres, and is instanced in centimetres.
    const std::string library = Element(
        "library_nodes", Element("node id='big'", "<asset><unit meter='10'/></asset><instance_node url='#lamp'/>") +
                             Element("node id='lamp'", "<asset><unit meter='1'/></asset><instance_light url='#sun'/>"));
    const auto root = Load(lights + library,
                           Element("node id='cm'", "<asset><unit meter='0.01'/></asset><instance_node url='#lamp'/>"));

    const auto& lamp = FindNodeByName<TTransformNode>(*root, "lamp");
    const auto& sun = Expect<TTransformNode>(lamp.FdChildren.Item(0));
    EXPECT_THAT(QuatFromAxisAngle(sun.FdRotation.Value()).Rotate(TVector3(0, 0, 1)), IsNear(Vector3(0, 1, 0)));
    EXPECT_EQ(sun.FdScale.Value(), Vector3(1, 1, 1));
    EXPECT_THAT(sun.FdChildren.Items(), ElementsAre(&FindNode<TDirectionalLightNode>(*root)));

    // Within each node, a Transform takes the node's unit to the lamp's metres.
    for (const auto& [name, scale] : {std::pair("cm", 100.0f), std::pair("big", 0.1f)}) {
        const auto& frame = Expect<TTransformNode>(FindNodeByName<TTransformNode>(*root, name).FdChildren.Item(0));
        const auto& toMetres = Expect<TTransformNode>(frame.FdChildren.Item(0));
        EXPECT_THAT(toMetres.FdScale.Value(), IsNear(Vector3(scale, scale, scale))) << name;
        EXPECT_THAT(toMetres.FdChildren.Items(), ElementsAre(&lamp)) << name;
    }
}

TEST(Collada, ReferencesToThisFileAndArraysOfOtherSourcesAreFollowed)
{
    // The accessor of the normals takes the array of the points. That of the texture coordinates names it too, but
    // they have numbers of their own, which it was copied without.
    const std::string normals = "<source id='n'>" +
                                Nested({"technique_common", "accessor source='#a' count='9' stride='3'"}, Xyz) +
                                "</source>";
    const std::string texCoords = "<source id='t'><float_array id='b' count='6'>0 0 1 0 0 1</float_array>" +
                                  Nested({"technique_common", "accessor source='#a' count='3' stride='2'"}, Uv) +
                                  "</source>";
    const TCapturedWarnings warnings;
    const auto root =
        Load(Geometries(Points + normals + texCoords + Vertices +
                        Element("triangles", VertexInput + "<input semantic='NORMAL' source='a.dae#n' offset='0'/>"
                                                           "<input semantic='TEXCOORD' source='#t' offset='0'/>"
                                                           "<p>0 1 2</p>")),
             "<instance_geometry url='a.dae#g'/><instance_geometry url='./a.dae#g'/>"
             "<instance_geometry url='library_geometries.dae#cube'/><instance_geometry url='g'/>"
             "<instance_geometry/>");

    std::vector<const TX3DNode*> geometries;
    SearchNodes(*root, [&](TX3DNode& node) {
        if (const auto* shape = NodeCast<TShapeNode>(&node))
            geometries.push_back(shape->Geometry());
        return false;
    });
    EXPECT_THAT(geometries, SizeIs(2));
    EXPECT_EQ(FindNode<TNormalNode>(*root).FdVector.Items().at(2), Vector3(7, 8, 9));
    EXPECT_THAT(FindNode<TTextureCoordinateNode>(*root).FdPoint.Items(),
                ElementsAre(Vector2(0, 0), Vector2(1, 0), Vector2(0, 1)));
    EXPECT_THAT(warnings.Texts(),
                ElementsAre("Collada: <accessor> source does not refer to <float_array> in the same <source>, "
                            "this is not supported",
                            StartsWith("Collada: Cannot load Collada file \"library_geometries.dae\": "),
                            "Collada: Element <instance_geometry> refers to \"g\", which names no element (that "
                            "would follow a #)",
                            "Collada: Element <instance_geometry> missing url attribute (that has to start with #)"));
}

TEST(Collada, ReferencesToOtherFilesAreFollowedInTheirOwnUnitOnceEach)
{
    // The other file, in centimetres, instances the node of the first that instances it: a ring through both files.
    const TTemporaryFolder folder;
    folder.Write("parts/other.dae",
                 Element("COLLADA version='1.4.1'",
                         "<asset><unit meter='0.01'/></asset>" +
                             Nested({"library_materials", "material id='red'"}, "<instance_effect url='#e'/>") +
                             Nested({"library_effects", "effect id='e'", "profile_COMMON", "technique", "phong",
                                     "diffuse", "color"},
                                    "1 0 0 1") +
                             Nested({"library_geometries", "geometry id='g2'", "mesh"},
                                    Source("p", "9", "NaN 0 0 1 0 0 0 1 0", "count='3' stride='3'", Xyz) + Vertices +
                                        Element("triangles material='red'", VertexInput + "<p>0 1 2</p>")) +
                             Nested({"library_nodes", "node id='n'"}, "<instance_node url='../a.dae#top'/>")));
    const std::string scene =
        Nested({"library_visual_scenes", "visual_scene id='s'", "node id='top'"},
               "<instance_geometry url='parts/other.dae#g2'/><instance_node url='parts/other.dae#n'/>"
               "<instance_geometry url='parts/other.dae#g2'/><instance_geometry url='missing.dae#x'/>") +
        "<scene><instance_visual_scene url='#s'/></scene>";
    RegisterAllFormats();
    const TCapturedWarnings warnings;
    const auto root = LoadNode(folder.Write("a.dae", Element("COLLADA version='1.4.1'", scene)));

    const auto& top = FindNodeByName<TTransformNode>(*root, "top");
    ASSERT_EQ(top.FdChildren.Count(), 3u);
    for (const TX3DNode* child : top.FdChildren) {
        const auto& frame = Expect<TTransformNode>(const_cast<TX3DNode*>(child));
        EXPECT_THAT(frame.FdScale.Value(), IsNear(Vector3(0.01f, 0.01f, 0.01f)));
    }
    const auto& first = Expect<TShapeNode>(Expect<TTransformNode>(top.FdChildren.Item(0)).FdChildren.Item(0));
    const auto& again = Expect<TShapeNode>(Expect<TTransformNode>(top.FdChildren.Item(2)).FdChildren.Item(0));
    EXPECT_EQ(first.Geometry(), again.Geometry());
    // A material that the instance does not bind is one of the geometry's file.
    EXPECT_EQ(Expect<TMaterialNode>(first.Appearance()->Material()).FdDiffuseColor.Value(), Vector3(1, 0, 0));
    EXPECT_EQ(Expect<TTransformNode>(top.FdChildren.Item(1)).FdChildren.Item(0)->X3DName(), "n");
    EXPECT_THAT(warnings.Texts(),
                ElementsAre("Collada: 1 number of the file is infinite or not a number, and is read as 0",
                            StartsWith("Collada: Cannot load Collada file \"missing.dae\": "),
                            "Collada: <node> \"n\" instantiates \"top\", which holds it, ignoring this "
                            "<instance_node>"));
}

TEST(Collada, ReferencesBackToTheFileLoadedAreToItsOwnNodes)
{
    // The file loaded instances a node of another file, which instances one of a third, which instances the first
    // node again: a ring through the three files, which shows each node once. The files also refer to themselves.
    const TTemporaryFolder folder;
    const std::string geometry = Geometries(Points + Vertices + Element("triangles", VertexInput));
    const struct {
        std::string Back, Itself;
    } cases[] = {
        {"../a.dae", "n2.dae"},
        {"./../a.dae", "./n2.dae"},
        {"../parts/../a.dae", "../parts/n2.dae"},
    };
    RegisterAllFormats();
    for (const auto& [back, itself] : cases) {
        folder.Write("parts/n1.dae",
                     Element("COLLADA version='1.4.1'", geometry + Nested({"library_nodes", "node id='n1'"},
                                                                          "<instance_geometry url='#g'/><instance_node "
                                                                          "url='n2.dae#n2'/>")));
        folder.Write("parts/n2.dae",
                     Element("COLLADA version='1.4.1'",
                             geometry + Nested({"library_nodes", "node id='n2'"},
                                               "<instance_geometry url='" + itself + "#g'/><instance_node url='" +
                                                   back + "#top'/><instance_geometry url='" + back + "#g'/>")));
        const TCapturedWarnings warnings;
        const auto root = LoadNode(folder.Write(
            "a.dae", Element("COLLADA version='1.4.1'",
                             geometry +
                                 Nested({"library_visual_scenes", "visual_scene id='s'", "node id='top'"},
                                        "<instance_geometry url='./a.dae#g'/><instance_node url='parts/n1.dae#n1'/>") +
                                 "<scene><instance_visual_scene url='#s'/></scene>")));

        std::vector<std::string> walked;
        size_t shapes = 0;
        const auto walk = [&](const auto& self, const TX3DNode& node, size_t depth) -> void {
            ASSERT_LT(depth, 20u);
            if (!node.X3DName().empty())
                walked.emplace_back(node.X3DName());
            shapes += node.Is<TShapeNode>();
            if (const auto* group = NodeCast<TAbstractGroupingNode>(&node))
                for (const TX3DNode* child : group->FdChildren)
                    self(self, *child, depth + 1);
        };
        walk(walk, FindNodeByName<TTransformNode>(*root, "top"), 0);
        EXPECT_THAT(walked, ElementsAre("top", "n1", "n2")) << back;
        EXPECT_EQ(shapes, 4u) << back;
        EXPECT_THAT(warnings.Texts(),
                    ElementsAre("Collada: <node> \"n2\" instantiates \"top\", which holds it, ignoring this "
                                "<instance_node>"))
            << back;
    }
}

TEST(Collada, AChainOfFilesEachInstancingTheNextIsFollowedUpToABoundOfFiles)
{
    const TTemporaryFolder folder;
    const size_t files = TColladaFiles::MaxFiles + 2;
    for (size_t i = 1; i <= files; ++i)
        folder.Write(FormatDot("f{}.dae", i),
                     Element("COLLADA version='1.4.1'", Nested({"library_nodes", "node id='n'"},
                                                               FormatDot("<instance_node url='f{}.dae#n'/>", i + 1))));
    RegisterAllFormats();
    const TCapturedWarnings warnings;
    const auto root =
        LoadNode(folder.Write("a.dae", Element("COLLADA version='1.4.1'",
                                               Nested({"library_visual_scenes", "visual_scene id='s'", "node id='top'"},
                                                      "<instance_node url='f1.dae#n'/>") +
                                                   "<scene><instance_visual_scene url='#s'/></scene>")));

    size_t depth = 0;
    for (const TX3DNode* node = &FindNodeByName<TTransformNode>(*root, "top");
         const auto* group = NodeCast<TAbstractGroupingNode>(node); ++depth)
        node = group->FdChildren.Count() == 0 ? nullptr : group->FdChildren.Item(0);
    EXPECT_EQ(depth, TColladaFiles::MaxFiles + 1);
    EXPECT_THAT(warnings.Texts(),
                ElementsAre(FormatDot("Collada: References to other files reach more than {} files: from \"f{}.dae\" "
                                      "on, they are not read",
                                      TColladaFiles::MaxFiles, TColladaFiles::MaxFiles + 1)));
}

} // namespace
} // namespace tarn
