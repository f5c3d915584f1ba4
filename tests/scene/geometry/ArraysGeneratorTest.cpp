/*
 * Makes vertex arrays from short models and checks which points, normals, colours and other data
 * each drawn vertex receives. The fixture wraps a geometry in a model, parses it, finds the
 * geometry with its state and runs the generator that fits it. The results are read vertex by
 * vertex through the element that each vertex names, so one expectation serves indexed and
 * unindexed arrays alike. The model made last stays in the fixture, where some tests change its
 * fields and generate again. Warnings are captured, and many tests also check that exactly the
 * expected ones came. Two large meshes are built directly from nodes, to cover work that is split
 * into pieces.
 */
#include "scene/geometry/ArraysGenerator.h"

#include "base/Parallel.h"
#include "math/Triangulate.h"
#include "scene/geometry/MeshTopology.h"
#include "scene/geometry/Normals.h"
#include "scene/geometry/NormalsCache.h"
#include "support/MathMatchers.h"
#include "support/Warnings.h"
#include "x3d/graph/traverse/Traverse.h"
#include "x3d/nodes/geometry3d/IndexedFaceSetNode.h"
#include "x3d/nodes/rendering/AbstractGeometryNode.h"
#include "x3d/nodes/rendering/CoordinateNode.h"
#include "x3d/nodes/rendering/TriangleSets.h"
#include "x3d/support/ModelText.h"

#include <set>

namespace tarn {
namespace {

using enum TGeometryPrimitive;
using enum TTextureCoordinateGeneration;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using TNumbers = std::vector<uint32_t>;

constexpr TVector3 Y(0, 1, 0), Z(0, 0, 1), Red(1, 0, 0), Green(0, 1, 0);

/// For a user that needs the normals of flat faces in the elements.
constexpr TArraysOptions WithNormals = {.NormalsOfFlatFaces = true};

/// A counter-clockwise unit square.
const std::string Square = " coord Coordinate { point [0 0 0, 1 0 0, 1 1 0, 0 1 0] } ";
/// Point i has X = i.
const std::string Zigzag = " coord Coordinate { point [0 0 0, 1 1 0, 2 0 0, 3 1 0, 4 0 0, 5 1 0, 6 0 0, 7 1 0] } ";
// Left without its closing brace, so that a test can append further fields and must then close it.
// The faces cut the square along the diagonal from point 0 to point 2, so the drawn points are 0 1
// 2 0 2 3.
const std::string TwoFaces = "IndexedFaceSet { coordIndex [0 1 2 -1 0 2 3]" + Square;

// Geometry() and State() read what the last call of OfModel found, so they need such a call first,
// and a later call replaces what they refer to. Of and OfVrml1 both end in OfModel.
class ArraysGenerator : public testing::Test {
protected:
    // Parses the text, takes the geometry that the search finds together with the state it is
    // reached in, and generates from it. A text without a geometry throws at value() instead of
    // giving empty arrays.
    TGeometryArrays OfModel(const std::string& text, const TArraysOptions& options = {}, const TElementRoom& room = {})
    {
        FRoot = ModelFromText(text);
        FFound = TryFindNodeState<TAbstractGeometryNode>(*FRoot).value();
        const auto& [geometry, state] = *FFound;
        // Some geometries are drawn through another one that stands in for them. The source gets
        // both: the one that is drawn, with the state that belongs to it, and the one that the
        // model names. The proxy is kept in a variable because `drawn` may refer to a geometry
        // that it holds.
        const TGeometryProxy proxy = geometry->Proxy(state);
        TAbstractGeometryNode& drawn = proxy ? *proxy.Geometry : *geometry;

        // A new cache for each call, so no normals come from an earlier model.
        TNormalsCache normals;
        const TBox3D box = geometry->LocalBoundingBox(state, proxy);
        // The name "S" is what a warning about the shape quotes.
        const TArraysSource source{drawn, proxy.StateOr(state), *geometry, box, normals, [] { return "S"; }};
        return GetArraysGenerator(drawn).value().GenerateArrays(source, options, room);
    }

    // `fields` go before the geometry, inside the Shape, and serve for an appearance or a shading.
    // The geometry must come with its braces closed.
    TGeometryArrays Of(const std::string& geometry, const TArraysOptions& options = {}, const std::string& fields = "")
    {
        return OfModel(ClassicFile("Shape { " + fields + " geometry " + geometry + " }"), options);
    }

    // In VRML 1 a node changes the state for the siblings after it. The square set here is
    // therefore only a default, which a Coordinate3 in `nodes` replaces.
    TGeometryArrays OfVrml1(const std::string& nodes, const TArraysOptions& options = {})
    {
        return OfModel("#VRML V1.0 ascii\nSeparator { Coordinate3 { point [0 0 0, 1 0 0, 1 1 0, 0 1 0] } " + nodes +
                           " }",
                       options);
    }

    /// Of the last model.
    TAbstractGeometryNode& Geometry() { return *FFound->Node; }
    const TX3DGraphTraverseState& State() { return FFound->State; }

    // Take() hands over the warnings and empties the list, so a test that generates several times
    // can check each round by itself.
    TCapturedWarnings Warnings;

private:
    // Owns the nodes that FFound refers to, so the two are always replaced together.
    TNodePtr<TX3DRootNode> FRoot;
    std::optional<TNodeWithState<TAbstractGeometryNode>> FFound;
};

/// `value(element)` for each vertex that is drawn.
auto Drawn(const TGeometryArrays& arrays, auto value)
{
    // The decayed type makes copies, so the list stays valid when the arrays it was read from were
    // a temporary.
    std::vector<std::decay_t<decltype(value(0))>> values;
    for (size_t vertex = 0; vertex < arrays.VerticesCount(); ++vertex)
        values.push_back(value(arrays.ElementOfVertex(vertex)));
    return values;
}

// `offset` is where the attribute begins within an element of the attribute array; the tests pass
// 0 where a single attribute is stored or the wanted one is known to come first.
template <class T>
std::vector<T> DrawnAttribute(const TGeometryArrays& arrays, uint32_t offset)
{
    return Drawn(arrays, [&](size_t element) { return arrays.Attribute<T>(offset, element); });
}

std::vector<TVector3> DrawnNormals(const TGeometryArrays& arrays)
{
    return Drawn(arrays, [&](size_t element) { return arrays.Normal(element); });
}

// Names points by their X, which is unique only in the zigzag. On the square the points 0 1 2 3
// read as 0 1 1 0.
TNumbers DrawnZigzagPoints(const TGeometryArrays& arrays)
{
    return Drawn(arrays, [&](size_t element) { return uint32_t(arrays.Position(element).X); });
}

TEST_F(ArraysGenerator, DrawsTheVerticesOfEachKindOfGeometry)
{
    // The quad 0 1 2 3 becomes the fan 0 1 2 and 0 2 3, and the face 7 6 is too short to draw. The
    // leftover index 5 of the triangle set makes no triangle. In the strip counts [3 2 3] the
    // short run still uses up points 3 and 4, so the last strip begins at 5. A loop of one point
    // is dropped, yet a line strip of one point keeps its count of 1.
    const struct {
        std::string Geometry;
        TGeometryPrimitive Primitive;
        TNumbers Points;
        std::optional<TNumbers> Counts = {};
    } cases[] = {
        {"IndexedFaceSet { coordIndex [0 1 2 3 -1 7 6 -1 4 5 6]", gpTriangles, {0, 1, 2, 0, 2, 3, 4, 5, 6}},
        {"IndexedFaceSet { ", gpTriangles, {}},
        {"IndexedTriangleSet { index [2 1 0 5]", gpTriangles, {2, 1, 0}},
        {"QuadSet {", gpTriangles, {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}},
        {"IndexedQuadSet { index [4 5 7 6 1]", gpTriangles, {4, 5, 7, 4, 7, 6}},
        {"IndexedTriangleFanSet { index [0 1 -1 2 3 4 5]", gpTriangleFan, {2, 3, 4, 5}, TNumbers{4}},
        {"TriangleStripSet { stripCount [3 2 3]", gpTriangleStrip, {0, 1, 2, 5, 6, 7}, TNumbers{3, 3}},
        {"LineSet { vertexCount [1 3] mode \"LOOP\"", gpLineLoop, {1, 2, 3}, TNumbers{3}},
        {"IndexedLineSet { coordIndex [7 -1 1 2]", gpLineStrip, {7, 1, 2}, TNumbers{1, 2}},
        {"PointSet {", gpPoints, {0, 1, 2, 3, 4, 5, 6, 7}},
    };
    for (const auto& c : cases) {
        const TGeometryArrays arrays = Of(c.Geometry + Zigzag + "}");
        EXPECT_EQ(arrays.Primitive, c.Primitive) << c.Geometry;
        EXPECT_EQ(DrawnZigzagPoints(arrays), c.Points) << c.Geometry;
        EXPECT_EQ(arrays.Counts, c.Counts) << c.Geometry;
    }
    EXPECT_THAT(Warnings.Texts(), testing::Contains("VRML/X3D: Triangle fan has less than 3 vertexes."));
}

TEST_F(ArraysGenerator, WireframeDrawsOutlinesInEitherLayout)
{
    // Polygons and quads give their outline alone, without the diagonals that filling them would
    // need. Fans and strips give the outline of each triangle, so an inner edge comes twice: the
    // fan 0 1 2 3 draws the edge between 0 and 2 in both of its triangles.
    const std::pair<std::string, TNumbers> cases[] = {
        {"IndexedFaceSet { coordIndex [0 1 2 3 4 5 6 7]", {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 0}},
        {"IndexedFaceSet { creaseAngle 4 coordIndex [4 5 6]", {4, 5, 5, 6, 6, 4}},
        {"TriangleSet {", {0, 1, 1, 2, 2, 0, 3, 4, 4, 5, 5, 3}},
        {"QuadSet {", {0, 1, 1, 2, 2, 3, 3, 0, 4, 5, 5, 6, 6, 7, 7, 4}},
        {"TriangleFanSet { fanCount 4", {0, 1, 1, 2, 2, 0, 0, 2, 2, 3, 3, 0}},
        {"IndexedTriangleStripSet { normalPerVertex FALSE index [4 5 6 7]", {4, 5, 5, 6, 6, 4, 5, 6, 6, 7, 7, 5}},
    };
    for (const auto& [geometry, points] : cases) {
        const TGeometryArrays arrays = Of(geometry + Zigzag + "}", {}, "shading \"WIREFRAME\"");
        EXPECT_EQ(arrays.Primitive, gpLines) << geometry;
        EXPECT_EQ(DrawnZigzagPoints(arrays), points) << geometry;
        EXPECT_EQ(arrays.ForcedUnlitColor, White) << geometry;
    }
}

TEST_F(ArraysGenerator, NamesFacesAndCutsConcaveOnes)
{
    // Point 1 at (2, 1) is a dent in the lower edge. A plain fan from point 0 would begin with the
    // triangle 0 1 2, which turns the other way, so a second face with both triangles towards Z
    // proves that it was cut around the dent.
    const TGeometryArrays arrays = Of("IndexedFaceSet { convex FALSE coordIndex [0 1 2 -1 0 1 2 3] "
                                      "coord Coordinate { point [0 0 0, 2 1 0, 4 0 0, 2 3 0] } }",
                                      {.FacesNeeded = true});
    // There is one entry for each drawn vertex: three for the triangle and six for the two
    // triangles of the second face. An entry holds where the face begins and ends in coordIndex,
    // so the second is {4, 8}, after the -1 at position 3.
    ASSERT_EQ(arrays.Faces.size(), 9u);
    EXPECT_EQ(arrays.Faces[2], (TFaceIndex{0, 3}));
    EXPECT_EQ(arrays.Faces[3], (TFaceIndex{4, 8}));
    const auto corner = [&](size_t vertex) { return arrays.Position(arrays.ElementOfVertex(vertex)); };
    for (const size_t first : {3, 6})
        EXPECT_EQ(TriangleNormal(corner(first), corner(first + 1), corner(first + 2)), Z);
}

TEST_F(ArraysGenerator, AFaceThatNamesAMissingPointIsLeftOut)
{
    // The runs begin at positions 0, 4, 8 and 12. The run 0 1 9 names a missing point and is left
    // out. The -2 separates as -1 does, which leaves runs of a single corner that draw nothing and
    // are not counted in the warning. The face after them keeps its own position {12, 15}.
    const TGeometryArrays arrays =
        Of("IndexedFaceSet { coordIndex [0 1 2 -1 0 1 9 -1 0 -2 1 -1 0 2 3]" + Square + "}", {.FacesNeeded = true});
    EXPECT_EQ(arrays.VerticesCount(), 6u);
    ASSERT_EQ(arrays.Faces.size(), 6u);
    EXPECT_EQ(arrays.Faces[2], (TFaceIndex{0, 3}));
    EXPECT_EQ(arrays.Faces[3], (TFaceIndex{12, 15}));
    EXPECT_THAT(
        Warnings.Take(),
        ElementsAre("X3D: Left out 1 face that names points that the IndexedFaceSet of 4 points does not have"));

    // An index past 32 bits names nothing too, rather than ending its face early.
    EXPECT_EQ(Of("IndexedFaceSet { coordIndex [0 1 2 4294967299 3 -1 0 2 3]" + Square + "}").VerticesCount(), 3u);
    // 4294967299 is 2^32 + 3, so cutting it to 32 bits would give point 3, which exists, and the
    // face would be drawn wrongly without a word. The whole face goes instead, and the three
    // vertices left are those of the second one.
    EXPECT_THAT(Warnings.Take(),
                ElementsAre(HasSubstr("1 integer of the field \"coordIndex\" is past the range of 32 bits, "
                                      "and names nothing"),
                            HasSubstr("Left out 1 face that names points")));

    // So are a triangle and a quad of sets of them.
    for (const std::string geometry :
         {"IndexedTriangleSet { index [0 1 2 0 -1 2 0 2 3]", "IndexedQuadSet { index [0 1 2 9 0 1 2 3]"}) {
        // In these sets a negative number separates nothing: it is one of the three corners and
        // spoils that triangle. Two triangles of three remain in the first set, and one quad of
        // two, cut into two triangles, in the second; both make 6 vertices.
        EXPECT_EQ(Of(geometry + Square + "}").VerticesCount(), 6u) << geometry;
        EXPECT_THAT(Warnings.Take(), ElementsAre(HasSubstr("Left out 1 face that names points that the Indexed")))
            << geometry;
    }
}

TEST_F(ArraysGenerator, AFaceLeftOutIsToldOfOnceForEachValueOfTheIndex)
{
    Of("IndexedFaceSet { coordIndex [0 1 9]" + Square + "}");
    EXPECT_THAT(Warnings.Take(), ElementsAre(HasSubstr("Left out 1 face")));
    // Generates again from the nodes already parsed, without setting the index anew, which is what
    // tells a repeated fault from a new one.
    const auto generate = [&] {
        TNormalsCache normals;
        return GetArraysGenerator(Geometry())->GenerateArrays({Geometry(), State(), Geometry(), {}, normals, {}}, {});
    };
    // Made again, as when its points move, it says nothing new.
    generate();
    EXPECT_THAT(Warnings.Take(), IsEmpty());

    // A script that gives it another wrong index is told of that one, as is the code that sets it.
    TMFLong& index = *Geometry().CoordIndexField();
    // Send and SetValue are both tried, since either gives the field a new value and so must make
    // the next fault count as not yet told. Here the first face is whole and the second, 9 8 7,
    // lies past the four points.
    index.Send(std::vector<int32_t>{0, 1, 2, -1, 9, 8, 7});
    generate();
    EXPECT_THAT(Warnings.Take(), ElementsAre(HasSubstr("Left out 1 face")));
    index.SetValue({7, 8, 9});
    generate();
    EXPECT_THAT(Warnings.Take(), ElementsAre(HasSubstr("Left out 1 face")));
}

TEST_F(ArraysGenerator, FacesOfNoPointsLeaveOutNothingAndSayNothing)
{
    for (const std::string geometry : {"QuadSet { coord Coordinate {} }", "IndexedFaceSet { coord Coordinate {} }",
                                       "IndexedTriangleSet { coord Coordinate {} }"}) {
        // With no points and no index there is no face that could be at fault, so the count in the
        // warning would be 0 and none may appear.
        EXPECT_EQ(Of(geometry).VerticesCount(), 0u) << geometry;
        EXPECT_THAT(Warnings.Take(), IsEmpty()) << geometry;
    }
}

TEST_F(ArraysGenerator, AStripFanOrLineThatNamesAMissingPointIsLeftOut)
{
    // One wrong index removes its whole strip, fan or line, and its count goes with it: of the
    // strips 0 1 2 3, 4 5 9 and 4 5 6 7 the counts 4 and 4 remain. In a triangle set an unfinished
    // triple is ignored while its numbers are not negative, but a trailing -1 is counted as a face
    // left out. That is why [0 1 2 0 1 9 -1] reports two.
    const struct {
        std::string Geometry;
        TNumbers Points;
        std::optional<TNumbers> Counts;
        std::string Warning;
    } cases[] = {
        {"IndexedTriangleStripSet { index [0 1 2 3 -1 4 5 9 -1 4 5 6 7]",
         {0, 1, 2, 3, 4, 5, 6, 7},
         TNumbers{4, 4},
         "X3D: Left out 1 strip that names points that the IndexedTriangleStripSet of 8 points does not have"},
        {"IndexedTriangleFanSet { index [9 1 2 -1 0 1 2 3 -1 3 4 99]",
         {0, 1, 2, 3},
         TNumbers{4},
         "X3D: Left out 2 fans that name points that the IndexedTriangleFanSet of 8 points does not have"},
        {"IndexedLineSet { coordIndex [7 -1 1 9 -1 1 2]",
         {7, 1, 2},
         TNumbers{1, 2},
         "X3D: Left out 1 line that names points that the IndexedLineSet of 8 points does not have"},
        // The last indexes, which make no whole triangle, are not drawn, but may not be negative either.
        {"IndexedTriangleSet { index [0 1 2 0 1 9 -1]",
         {0, 1, 2},
         std::nullopt,
         "X3D: Left out 2 faces that name points that the IndexedTriangleSet of 8 points does not have"},
        {"IndexedTriangleSet { index [0 1 2 -1]",
         {0, 1, 2},
         std::nullopt,
         "X3D: Left out 1 face that names points that the IndexedTriangleSet of 8 points does not have"},
    };
    for (const auto& c : cases) {
        const TGeometryArrays arrays = Of(c.Geometry + Zigzag + "}");
        EXPECT_EQ(DrawnZigzagPoints(arrays), c.Points) << c.Geometry;
        EXPECT_EQ(arrays.Counts, c.Counts) << c.Geometry;
        EXPECT_THAT(Warnings.Take(), ElementsAre(c.Warning)) << c.Geometry;
    }
}

TEST_F(ArraysGenerator, GeneratedNormalsPointToTheFront)
{
    // The list covers smooth, creased and flat normals, and an empty face between two separators.
    // The strip 0 1 3 2 has the second triangle 1 3 2, which by its order alone would face away;
    // every other triangle of a strip has to be turned for its normal to agree. With ccw FALSE the
    // same points must give the opposite normal.
    for (const std::string geometry :
         {"IndexedFaceSet { coordIndex [0 1 2 -1 -1 0 2 3]", "IndexedFaceSet { creaseAngle 1 coordIndex [0 1 2 3]",
          "IndexedFaceSet { creaseAngle 4 coordIndex [0 1 2 3]", "IndexedTriangleSet { index [0 1 2]", "QuadSet {",
          "IndexedTriangleSet { normalPerVertex FALSE index [0 1 2]", "TriangleFanSet { fanCount 4",
          "IndexedQuadSet { normalPerVertex FALSE index [0 1 2 3]",
          "IndexedTriangleStripSet { normalPerVertex FALSE index [0 1 3 2]"}) {
        EXPECT_THAT(DrawnNormals(Of(geometry + Square + "}", WithNormals)), testing::Each(IsNear(Z))) << geometry;
        EXPECT_THAT(DrawnNormals(Of(geometry + Square + "ccw FALSE }", WithNormals)), testing::Each(IsNear(-Z)))
            << geometry;
    }
    // The set has four points, of which the first three make the only triangle.
    EXPECT_EQ(Of("TriangleSet { ccw FALSE" + Square + "}", WithNormals).Normal(0), -Z);
}

TEST_F(ArraysGenerator, KeepsTheIndexesWhileAllDataFollowsThem)
{
    // The "@" stands for "color" or "normal", so a row tests both kinds of data. Without fields
    // each item belongs to a point, and the elements can stay the points. An index of its own
    // gives point 0 Green in the first face and Red in the second, which a shared element cannot
    // hold. With PerVertex FALSE the faces take items 0 and 1, or through the index [2 0] the
    // items Z and Red.
    const struct {
        std::string Fields;
        bool Indexed;
        std::vector<TVector3> Values;
    } cases[] = {
        {"", true, {Red, Green, Z, Red, Z, -Z}},
        {"@Index [1 1 1 -1 0 0 2]", false, {Green, Green, Green, Red, Red, Z}},
        {"@PerVertex FALSE", false, {Red, Red, Red, Green, Green, Green}},
        {"@PerVertex FALSE @Index [2 0]", false, {Z, Z, Z, Red, Red, Red}},
    };
    for (const auto& c : cases) {
        const auto with = [&](const std::string& name, const std::string& node) {
            std::string fields;
            for (const char letter : c.Fields)
                fields += letter == '@' ? name : std::string(1, letter);
            // The crease angle of 4 is more than half a turn, so no crease splits the points, and
            // a loss of the indexes comes from the field under test alone.
            return Of(TwoFaces + fields + " creaseAngle 4 " + name + node + " [1 0 0, 0 1 0, 0 0 1, 0 0 -1] } }");
        };

        const TGeometryArrays colored = with("color", " Color { color");
        EXPECT_EQ(colored.HasIndexes(), c.Indexed) << c.Fields;
        EXPECT_EQ(DrawnAttribute<TVector3>(colored, colored.ColorOffset()), c.Values) << c.Fields;

        const TGeometryArrays lit = with("normal", " Normal { vector");
        EXPECT_EQ(lit.CoordinatePreserveGeometryOrder, c.Indexed) << c.Fields;
        EXPECT_EQ(DrawnNormals(lit), c.Values) << c.Fields;
    }
}

/// The bytes of the elements of each vertex that is drawn.
std::vector<std::vector<std::byte>> DrawnBytes(const TGeometryArrays& arrays)
{
    // Joins the bytes of both arrays for each vertex. Two results are then equal when they would
    // draw the same, even if their elements are numbered differently.
    return Drawn(arrays, [&](size_t element) {
        const auto part = [&](std::span<const std::byte> bytes, size_t size) {
            return bytes.subspan(element * size, size);
        };
        std::vector<std::byte> bytes;
        AddRange(bytes, part(arrays.CoordinateArray(), arrays.CoordinateSize()));
        AddRange(bytes, part(arrays.AttributeArray(), arrays.AttributeSize()));
        return bytes;
    });
}

TEST_F(ArraysGenerator, AShapeOfAFewPointsOfALongListHoldsOnlyThose)
{
    // "$n" is point n of those that the shape draws, which a long list holds from point 40 on and a short one from 0.
    // "@coord", "@color", "@normal" and "@texCoord" are lists of an item for each point of the list. The other points
    // of a long list repeat those that are drawn, so that the box, and what is made over it, is the same.
    const std::string cases[] = {
        "IndexedLineSet { coordIndex [$0 $1 $2 -1 $3 $1] @coord @color",
        "IndexedLineSet { colorPerVertex FALSE coordIndex [$0 $1 -1 $2 $3] @coord color Color { color [1 0 0, 0 1 0] }",
        "IndexedLineSet { coordIndex [$0 $1 -1 $2 $3] colorIndex [1 0 -1 0 1] @coord color Color { color [1 0 0, 0 1 "
        "0] }",
        "IndexedTriangleSet { index [$0 $1 $2 $2 $1 $3] @coord @color @texCoord",
        "IndexedTriangleSet { normalPerVertex FALSE index [$0 $1 $2 $2 $1 $3] @coord @normal",
        "IndexedTriangleFanSet { index [$0 $1 $2 $3 -1 $3 $2 $1] @coord @normal @texCoord",
        "IndexedTriangleStripSet { index [$0 $1 $2 $3] @coord @color",
        "IndexedQuadSet { index [$0 $1 $3 $2] @coord @texCoord",
        "IndexedFaceSet { coordIndex [$0 $1 $2 -1 $2 $1 $3] @coord @color @texCoord",
        "IndexedFaceSet { creaseAngle 4 coordIndex [$0 $1 $2 -1 $2 $1 $3] @coord @normal",
        "IndexedFaceSet { creaseAngle 4 coordIndex [$0 $1 $2 -1 $2 $1 $3] @coord",
        "IndexedFaceSet { creaseAngle 1 coordIndex [$0 $1 $2 -1 $2 $1 $3 -1 $0 $3 $4] @coord @color",
        "IndexedFaceSet { colorPerVertex FALSE normalPerVertex FALSE coordIndex [$0 $1 $2 -1 $2 $1 $3] @coord "
        "color Color { color [1 0 0, 0 1 0] } normal Normal { vector [0 0 1, 0 1 0] } normalIndex [1 0]",
        "IndexedFaceSet { coordIndex [$0 $1 $2 -1 $2 $1 $3] texCoordIndex [3 2 1 -1 0 1 2] colorIndex [2 2 0 -1 0 3 1] "
        "@coord color ColorRGBA { color [1 0 0 1, 0 1 0 1, 0 0 1 0.5, 1 1 0 1] } "
        "texCoord TextureCoordinate { point [0 0, 1 0, 1 1, 0 1] }",
    };
    // Writes the geometry with lists that hold the points from `first` up to `first + count`.
    // `drawn` is how many points the shape uses, numbered from 40.
    const auto model = [](std::string text, size_t drawn, size_t first, size_t count) {
        const auto list = [&](const std::string& node, auto item) {
            std::string items;
            // Maps a point outside the drawn ones onto one of them. With 4 drawn, point 39 gives
            // 40 + (39 + 256 - 40) % 4 = 43, and point 41 gives itself. Adding 64 * drawn keeps
            // the unsigned subtraction from going below 0 without changing the remainder.
            for (size_t point = first; point < first + count; ++point)
                items += item(float(40 + (point + 64 * drawn - 40) % drawn)) + ", ";
            return node + " [" + items + "] }";
        };
        const std::pair<std::string, std::string> lists[] = {
            {"@coord",
             list("coord Coordinate { point",
                  [](float i) { return FormatDot("{} {} {}", i, std::fmod(i * i, 7.0f), std::fmod(i, 3.0f)); })},
            {"@color", list("color Color { color", [](float i) { return FormatDot("{} 0.5 {}", i / 64, 1 - i / 64); })},
            {"@normal", list("normal Normal { vector", [](float i) { return FormatDot("0 {} 1", i / 64); })},
            {"@texCoord",
             list("texCoord TextureCoordinate { point", [](float i) { return FormatDot("{} {}", i / 8, i / 16); })},
        };
        for (const auto& [name, value] : lists)
            if (const size_t at = text.find(name); at != std::string::npos)
                text.replace(at, name.size(), value);
        // Rewrites "$n" as the place of the point in this list: "$2" is 42 in the list from 0, 2
        // in the list from 40 and 3 in the one from 39.
        for (size_t at = text.find('$'); at != std::string::npos; at = text.find('$', at))
            text.replace(at, 2, std::to_string(40 - first + size_t(text[at + 1] - '0')));
        return text + " }";
    };
    for (const std::string& geometry : cases) {
        // The highest digit after a "$" plus one, so "$0" to "$4" give 5. The points of a shape
        // must be numbered without gaps for this to be the number drawn.
        size_t drawn = 0;
        for (size_t at = geometry.find('$'); at != std::string::npos; at = geometry.find('$', at + 1))
            drawn = std::max(drawn, size_t(geometry[at + 1] - '0') + 1);
        // The three settings store different data for each element: texture coordinates alone,
        // with normals for flat faces, and with what a normal map needs. Leaving out unused points
        // has to keep all of them in step.
        for (const TArraysOptions& options :
             {TArraysOptions{.TexCoordsNeeded = 1}, TArraysOptions{.TexCoordsNeeded = 1, .NormalsOfFlatFaces = true},
              TArraysOptions{.TexCoordsNeeded = 1, .ShapeBumpMappingUsed = true}}) {
            // `own` lists just the drawn points, so it is the measure: `shared`, from a list of
            // 64, must come out with as many elements and the same bytes.
            const TGeometryArrays own = Of(model(geometry, drawn, 40, drawn), options);
            const TGeometryArrays shared = Of(model(geometry, drawn, 0, 64), options);
            EXPECT_EQ(shared.Count(), own.Count()) << geometry;
            EXPECT_EQ(shared.Primitive, own.Primitive) << geometry;
            EXPECT_EQ(shared.Counts, own.Counts) << geometry;
            EXPECT_EQ(shared.AttributeSize(), own.AttributeSize()) << geometry;
            EXPECT_EQ(shared.CoordinateSize(), own.CoordinateSize()) << geometry;
            EXPECT_TRUE(DrawnBytes(shared) == DrawnBytes(own))
                << geometry << (options.ShapeBumpMappingUsed ? ", bumps" : "")
                << (options.NormalsOfFlatFaces ? ", normals" : "");
            // One point more, before those drawn, leaves the elements those of the points.
            const TGeometryArrays longer = Of(model(geometry, drawn, 39, drawn + 1), options);
            EXPECT_TRUE(DrawnBytes(longer) == DrawnBytes(own)) << geometry;
        }
    }
    EXPECT_THAT(Warnings.Texts(), IsEmpty());

    // Where most of the points are drawn, the elements stay the points, to be rewritten in place.
    const TGeometryArrays most =
        Of(model("IndexedFaceSet { creaseAngle 4 coordIndex [0 1 2 -1 2 1 3] @coord", 5, 0, 5));
    EXPECT_TRUE(most.CoordinatePreserveGeometryOrder);
    EXPECT_EQ(most.Count(), 5u);
}

TEST_F(ArraysGenerator, ASetOfCountsHoldsThePointsThatItsCountsReach)
{
    // "@" becomes a list of an item for each of the first `points` of the zigzag: colours, and for strips and fans
    // texture coordinates, whose smooth normals are made too.
    const struct {
        // Counts [2 3] reach 2 + 3 = 5 points. In the fan counts [3 2] the second run is too short
        // to draw, so its two points need no element and 3 remain.
        std::string Geometry;
        size_t Drawn;
    } cases[] = {
        {"LineSet { vertexCount [2 3] @", 5},       {"LineSet { vertexCount [2 2 2] @", 6},
        {"TriangleStripSet { stripCount [4] @", 4}, {"TriangleFanSet { fanCount [3] @", 3},
        {"TriangleFanSet { fanCount [3 2] @", 3},
    };
    // Each colour and texture coordinate depends on the number of its point, so an element that
    // took the data of another point would differ in its bytes. Lines get no texture coordinates.
    const auto model = [](std::string geometry, size_t points) {
        std::string coords, colors, texCoords;
        for (size_t point = 0; point < points; ++point) {
            coords += FormatDot("{} {} {}, ", point, point % 2, point % 3);
            colors += FormatDot("{} 0.5 0.25, ", float(point) / 8);
            texCoords += FormatDot("{} {}, ", float(point) / 4, float(point) / 2);
        }
        const bool lines = geometry.starts_with("Line");
        geometry.replace(geometry.find('@'), 1,
                         "coord Coordinate { point [" + coords + "] } color Color { color [" + colors + "] }" +
                             (lines ? "" : " texCoord TextureCoordinate { point [" + texCoords + "] }"));
        return geometry + " }";
    };
    for (const auto& c : cases) {
        const TGeometryArrays own = Of(model(c.Geometry, c.Drawn), {.TexCoordsNeeded = 1});
        // The same counts over all 8 points of the zigzag; what lies past the counts must leave no
        // trace.
        const TGeometryArrays shared = Of(model(c.Geometry, 8), {.TexCoordsNeeded = 1});
        EXPECT_EQ(shared.Count(), c.Drawn) << c.Geometry;
        EXPECT_EQ(shared.Counts, own.Counts) << c.Geometry;
        EXPECT_TRUE(DrawnBytes(shared) == DrawnBytes(own)) << c.Geometry;
    }
    // Clears what the short run of the last fan may have been told of, as that is not the subject
    // here.
    Warnings.Take();

    // Where most of the points are drawn, the elements stay the points, to be rewritten in place.
    const TGeometryArrays most = Of(model("LineSet { vertexCount [7] @", 8));
    EXPECT_TRUE(most.CoordinatePreserveGeometryOrder);
    EXPECT_EQ(most.Count(), 8u);
}

TEST_F(ArraysGenerator, VerticesOfAPointWithEqualNormalsShareAnElement)
{
    // The middle face stands up at a right angle along the edge from point 0 to point 1.
    const TGeometryArrays folded = Of("IndexedFaceSet { creaseAngle 1 coordIndex [0 1 2 -1 1 0 3 -1 0 2 4] "
                                      "coord Coordinate { point [0 0 0, 1 0 0, 1 1 0, 0 0 1, 0 1 0] } }");
    EXPECT_EQ(folded.Count(), 7u);
    EXPECT_THAT(DrawnNormals(folded), ElementsAre(IsNear(Z), IsNear(Z), IsNear(Z), IsNear(Y), IsNear(Y), IsNear(Y),
                                                  IsNear(Z), IsNear(Z), IsNear(Z)));

    // The crease angle makes the generator compare the normals of the corners. Both faces face Z,
    // so points 0 and 2 are shared and four elements serve six vertices. That they come out in the
    // order of the points here is no promise, which the flag being false tells.
    const TGeometryArrays flat = Of(TwoFaces + "creaseAngle 1 }");
    EXPECT_FALSE(flat.CoordinatePreserveGeometryOrder);
    ASSERT_TRUE(flat.HasIndexes());
    EXPECT_EQ(flat.Count(), 4u);
    EXPECT_THAT(flat.Indexes(), ElementsAre(0, 1, 2, 0, 2, 3));
    EXPECT_THAT(DrawnNormals(flat), testing::Each(IsNear(Z)));
    EXPECT_THAT(DrawnZigzagPoints(flat), ElementsAre(0, 1, 1, 0, 1, 0));

    // Flat normals are not searched for equal ones.
    const TGeometryArrays faceted = Of(TwoFaces + "creaseAngle 0 }", WithNormals);
    EXPECT_FALSE(faceted.HasIndexes());
    EXPECT_EQ(faceted.Count(), 6u);
}

TEST_F(ArraysGenerator, FlatFacesShareTheirPointsAndLeaveTheNormalsToTheirPlanes)
{
    for (const std::string& geometry : std::vector<std::string>{
             TwoFaces, "IndexedFaceSet { convex FALSE coordIndex [0 1 2 3]", "IndexedTriangleSet { index [0 1 2 0 2 3]",
             "IndexedTriangleSet { normalPerVertex FALSE index [0 1 2 0 2 3]",
             "IndexedTriangleFanSet { normalPerVertex FALSE index [0 1 2 3]",
             "IndexedTriangleStripSet { normalPerVertex FALSE index [0 1 3 2]",
             "IndexedQuadSet { normalPerVertex FALSE index [0 1 2 3]"}) {
        // Only the sets of triangles without normals for each vertex are flat by rule.
        const bool flat = !geometry.starts_with("IndexedTriangleSet { index");
        // A face flat by rule can leave its normal to be worked out from its plane when it is
        // drawn. Its elements then hold the position alone, and the four points can be shared
        // where a stored normal for each face would have split them.
        const TGeometryArrays arrays = Of(geometry + Square + "}");
        EXPECT_EQ(arrays.FlatFaces(), flat) << geometry;
        EXPECT_EQ(arrays.NormalOffset().has_value(), !flat) << geometry;
        EXPECT_EQ(arrays.Count(), 4u) << geometry;
        EXPECT_EQ(arrays.CoordinateSize(), flat ? sizeof(TVector3) : 2 * sizeof(TVector3)) << geometry;

        // A user that asks for the normals gets them stored, and the same faces no longer count as
        // flat.
        const TGeometryArrays withNormals = Of(geometry + Square + "}", WithNormals);
        EXPECT_FALSE(withNormals.FlatFaces()) << geometry;
        EXPECT_THAT(DrawnNormals(withNormals), testing::Each(IsNear(Z))) << geometry;
    }

    // Normals are made where the faces are not flat by rule, where a face leaves its plane, where the normal of each
    // vertex is needed for the bumps of a normal map, and for outlines.
    const std::string bent = " coord Coordinate { point [0 0 0, 1 0 0, 1 1 0.5, 0 1 0] } }";
    // In `bent` point 2 is raised by 0.5, so the four corners share no plane and one normal cannot
    // describe the quad. The last row has normals given by the model, which must be kept even
    // though there is one for each face.
    const struct {
        std::string Geometry;
        TArraysOptions Options;
        std::string Fields;
    } kept[] = {
        {"IndexedFaceSet { creaseAngle 0.5 coordIndex [0 1 2 -1 0 2 3]" + Square + "}"},
        {"IndexedFaceSet { coordIndex [0 1 2 3]" + bent},
        {"IndexedQuadSet { normalPerVertex FALSE index [0 1 2 3]" + bent},
        {TwoFaces + Square + "}", {.ShapeBumpMappingUsed = true}},
        {TwoFaces + Square + "}", {}, R"(shading "WIREFRAME")"},
        {TwoFaces + " normal Normal { vector [0 0 1] } normalPerVertex FALSE normalIndex [0 0]" + Square + "}"},
    };
    for (const auto& [geometry, options, fields] : kept) {
        const TGeometryArrays arrays = Of(geometry, options, fields);
        EXPECT_FALSE(arrays.FlatFaces()) << geometry << fields;
        EXPECT_TRUE(arrays.NormalOffset()) << geometry << fields;
    }
}

TEST_F(ArraysGenerator, CornersThatAreNotDrawnGetNoElement)
{
    // Two faces of the square seen from the back, whose points are drawn; a face of two corners, which is not drawn
    // and whose normal is the front, at points 1 and 3; and one with an index beyond the points.
    const TGeometryArrays arrays =
        Of("IndexedFaceSet { creaseAngle 1 coordIndex [-1 0 2 1 -1 -1 0 3 2 -1 1 3 -1 2 9]" + Square + "}");
    EXPECT_THAT(Warnings.Take(), testing::IsEmpty());
    // The two-cornered face 1 3 would bring a front normal to points 1 and 3. An element made for
    // it would raise the count above the four points.
    EXPECT_EQ(arrays.Count(), 4u);
    EXPECT_THAT(arrays.Indexes(), ElementsAre(0, 2, 1, 0, 3, 2));
    EXPECT_THAT(DrawnNormals(arrays), testing::Each(-Z));
    EXPECT_THAT(DrawnZigzagPoints(arrays), ElementsAre(0, 1, 1, 0, 0, 1));
}

TEST_F(ArraysGenerator, CreaseAngleNormalsAreThoseOfEachCorner)
{
    // A wavy sheet of quads, with edges sharper than the smaller crease angle and others smoother.
    constexpr int Side = 6;
    TVector3List points;
    std::vector<int32_t> index;
    std::string text = "IndexedFaceSet { coord Coordinate { point [";
    for (int y = 0; y < Side; ++y) {
        for (int x = 0; x < Side; ++x) {
            // The height is written with three decimals, and the point is read back from that very
            // text. The expected positions and normals then start from the same floats as the
            // model, so they can be compared exactly.
            const std::string height = fmt::format("{:.3f}", std::sin(x * 0.9) * std::cos(y * 1.3));
            points.push_back(Vector3(float(x), float(y), std::stof(height)));
            text += fmt::format("{} {} {}, ", x, y, height);
        }
    }
    text += "] } coordIndex [";
    for (int y = 0; y + 1 < Side; ++y) {
        for (int x = 0; x + 1 < Side; ++x) {
            const int corner = y * Side + x;
            // Each quad takes five items, its four corners counter-clockwise and the separator.
            // For the first quad they are 0 1 7 6 -1.
            index.insert(index.end(), {corner, corner + 1, corner + Side + 1, corner + Side, -1});
        }
    }
    for (const int32_t item : index)
        text += std::to_string(item) + " ";

    // Colours of the faces keep the vertices from sharing elements.
    std::string colors = "colorPerVertex FALSE color Color { color [1 0 0] } colorIndex [";
    for (size_t face = 0; face < index.size() / 5; ++face)
        colors += "0 ";
    colors += "]";
    // The crease of 0.3 splits many points and that of 3 is wide enough to smooth the sheet. The
    // third round repeats the first with colours by face, to go through the layout without shared
    // elements.
    for (const auto& [crease, fields] : {std::pair(0.3f, ""), std::pair(3.0f, ""), std::pair(0.3f, colors.c_str())}) {
        const TGeometryArrays arrays = Of(text + fmt::format("] creaseAngle {} {} }}", crease, fields));
        // Gives one normal for each item of the index, separators included, so it is looked up by
        // the position in the index and not by the point.
        const TVector3List expected = CreateNormals(index, points, crease, true, true);
        // The two triangles of each quad, in order.
        std::vector<size_t> positions;
        for (size_t face = 0; face < index.size() / 5; ++face) {
            // The fan of a quad, as positions in the index: face 1 gives 5 6 7 and 5 7 8. Position
            // 9 is its separator and is never used.
            for (const size_t corner : {0, 1, 2, 0, 2, 3})
                positions.push_back(face * 5 + corner);
        }
        ASSERT_EQ(arrays.VerticesCount(), positions.size()) << crease;
        // Pairs of a point and a normal. Their number is the smallest that can hold all corners,
        // and with sharing the elements must be no more than that.
        std::set<std::pair<int32_t, std::array<float, 3>>> distinct;
        for (size_t vertex = 0; vertex < positions.size(); ++vertex) {
            const size_t position = positions[vertex];
            const size_t element = arrays.ElementOfVertex(vertex);
            EXPECT_EQ(arrays.Position(element), points[size_t(index[position])]) << crease << " " << vertex;
            EXPECT_EQ(arrays.Normal(element), expected[position]) << crease << " " << vertex;
            const TVector3& normal = expected[position];
            distinct.insert({index[position], {normal.X, normal.Y, normal.Z}});
        }
        if (*fields)
            continue;
        // The corners of a point with equal normals share an element.
        EXPECT_EQ(arrays.Count(), distinct.size()) << crease;
        // Guards the test itself: 36 points must need more than 72 elements, or the sheet would
        // have too few sharp edges to prove anything.
        if (crease < 1) {
            EXPECT_GT(distinct.size(), points.size() * 2) << "no creases";
        }
    }
}

TEST_F(ArraysGenerator, AShortListLeavesZerosAndSpoilsNothingElse)
{
    // Three colours for the four points of the square. The text also closes the geometry, so it
    // has to come last.
    const std::string threeColors = "color Color { color [1 1 1, 1 1 1, 1 1 1] } }";

    // Without an index the list is measured against all points before anything is copied. As it is
    // too short, none of its colours is used and zeros remain, while the normals beside it are
    // stored in full.
    const TGeometryArrays arrays =
        Of("QuadSet {" + Square + "normal Normal { vector [0 1 0, 0 1 0, 0 1 0, 0 1 0] } " + threeColors);
    EXPECT_THAT(Warnings.Take(), ElementsAre("X3D: Invalid number of items in an attribute array for shape \"S\": "
                                             "Not enough items in colors: 3, but at least 4 required"));
    EXPECT_THAT(DrawnAttribute<TVector3>(arrays, 0), testing::Each(TVector3()));
    EXPECT_THAT(DrawnNormals(arrays), testing::Each(Y));

    // The vertices that come before the first without a colour get theirs, whether they share elements or not.
    for (const std::string crease : {"0", "1"}) {
        // With an index the shortage shows only when point 3 is reached. It is the last of the
        // vertices 0 1 2 0 2 3, so the five before it keep white and one is left at zero.
        const TGeometryArrays shortOfColors = Of(TwoFaces + "creaseAngle " + crease + " " + threeColors, WithNormals);
        EXPECT_THAT(Warnings.Take(), ElementsAre(HasSubstr("Invalid index: 3, but we have 3 items in colors")));
        EXPECT_THAT(DrawnAttribute<TVector3>(shortOfColors, shortOfColors.ColorOffset()),
                    ElementsAre(WhiteRGB, WhiteRGB, WhiteRGB, WhiteRGB, WhiteRGB, TVector3()))
            << crease;
    }

    // A PointSet drops a short list altogether, so its type of colour is none rather than a list
    // of zeros.
    EXPECT_EQ(Of("PointSet {" + Square + threeColors).ColorType(), TColorPerVertexType::ctNone);
    EXPECT_THAT(Warnings.Take(), ElementsAre(HasSubstr("Not enough colors specified for PointSet")));

    // The line names points 0 to 2, for which three colours are enough.
    const TGeometryArrays partly = Of("IndexedLineSet { coordIndex [0 1 2]" + Square + threeColors);
    EXPECT_THAT(DrawnAttribute<TVector3>(partly, 0), testing::Each(WhiteRGB)) << "an unused point needs no colour";
    EXPECT_THAT(Warnings.Take(), testing::IsEmpty());
}

TEST_F(ArraysGenerator, AFaceThatNamesMissingItemsLosesThoseAlone)
{
    const std::string green = "appearance Appearance { material Material { diffuseColor 0 1 0 } }";
    // The second face names a normal past the one given, and gets its flat normal; the first keeps the given one.
    const TGeometryArrays normals = Of(TwoFaces + "normal Normal { vector [0 1 0] } normalIndex [0 0 0 -1 0 0 5] }");
    EXPECT_THAT(DrawnNormals(normals), ElementsAre(Y, Y, Y, Z, Z, Z));
    EXPECT_THAT(Warnings.Take(), ElementsAre("X3D: Left out the normals of 1 face that names normals that the "
                                             "IndexedFaceSet does not have"));

    // A face that names a colour that is not there, by corner or by face, shows the material's.
    for (const std::string colors : {"colorIndex [0 0 0 -1 0 3 0]", "colorPerVertex FALSE colorIndex [0 4]"}) {
        // In the first list one corner of the second face names colour 3 and in the other the face
        // itself names colour 4, while only colour 0 exists. Either way all three corners of that
        // face turn green, also those whose own index was right.
        const TGeometryArrays arrays = Of(TwoFaces + "color Color { color [1 0 0] } " + colors + " }", {}, green);
        EXPECT_THAT(DrawnAttribute<TVector3>(arrays, arrays.ColorOffset()),
                    ElementsAre(Red, Red, Red, Green, Green, Green))
            << colors;
        EXPECT_THAT(Warnings.Take(), ElementsAre(HasSubstr("Left out the colours of 1 face that names colours")));
    }

    // One that names a texture coordinate that is not there, as a negative number names none, gets those generated
    // over the box, as a face without any does.
    const TGeometryArrays textured =
        Of(TwoFaces + "texCoord TextureCoordinate { point [0.5 0.5] } texCoordIndex [0 0 0 -1 0 0 -2] }",
           {.TexCoordsNeeded = 1});
    // The box of the square runs from 0 to 1 both ways, so the generated coordinates equal the
    // positions: points 0, 2 and 3 give (0, 0), (1, 1) and (0, 1). The first face keeps the one
    // coordinate it names.
    EXPECT_THAT(Drawn(textured, [&](size_t element) { return textured.TexCoord(0, element).XY(); }),
                ElementsAre(TVector2(0.5, 0.5), TVector2(0.5, 0.5), TVector2(0.5, 0.5), TVector2(0, 0), TVector2(1, 1),
                            TVector2(0, 1)));
    EXPECT_THAT(Warnings.Take(), ElementsAre(HasSubstr("Left out the texture coordinates of 1 face")));
}

TEST_F(ArraysGenerator, WritesTheElementsIntoTheRoomGivenOrElseItsOwn)
{
    const std::string model = ClassicFile("Shape { geometry IndexedFaceSet { coordIndex [0 1 2 -1 0 2 3] texCoord "
                                          "TextureCoordinate { point [0 0, 1 0, 1 1, 0 1] }" +
                                          Square + "} }");
    const TArraysOptions options{.TexCoordsNeeded = 1};
    const TGeometryArrays own = OfModel(model, options);

    // As the memory of a buffer would, the room outlives the arrays.
    std::vector<std::byte> rooms[2];
    // Called with the kind of array and the bytes it needs, and answers with the memory to fill.
    // The kinds count from 0, coordinates first, which the comparison with rooms[0] below relies
    // on.
    TGeometryArrays arrays = OfModel(model, options, [&](TElementArray array, size_t bytes) {
        std::vector<std::byte>& room = rooms[size_t(array)];
        room.resize(bytes);
        return std::span(room);
    });
    // Equal addresses show that the elements were written straight into the room and not copied
    // there later.
    EXPECT_EQ(arrays.CoordinateArray().data(), rooms[0].data());
    EXPECT_EQ(arrays.AttributeArray().data(), rooms[1].data());
    // Freeing the arrays must leave the room untouched, since the room belongs to the caller.
    arrays.FreeData();
    EXPECT_TRUE(std::ranges::equal(rooms[0], own.CoordinateArray()));
    EXPECT_TRUE(std::ranges::equal(rooms[1], own.AttributeArray()));

    // An empty span means that no room is given. The generator then uses memory of its own, and
    // the contents are the same.
    const TGeometryArrays refused =
        OfModel(model, options, [](TElementArray, size_t) { return std::span<std::byte>(); });
    EXPECT_TRUE(std::ranges::equal(refused.CoordinateArray(), own.CoordinateArray()));
    EXPECT_TRUE(std::ranges::equal(refused.AttributeArray(), own.AttributeArray()));
    // Without data the comparisons above would hold for two empty arrays.
    EXPECT_FALSE(own.CoordinateArray().empty());
}

TEST_F(ArraysGenerator, ALargeMeshGivesTheSameArraysWhateverTheThreads)
{
    // More points and drawn vertices than one stretch of the work takes, drawn out of order.
    constexpr int32_t Count = 300'000;
    TVector3List points;
    std::vector<int32_t> index;
    for (int32_t i = 0; i < Count; ++i) {
        // Each point has a position of its own, by its column and row, so a point written to the
        // wrong place would show.
        points.push_back(Vector3(float(i % 1000), float(i / 1000), float(i % 7)));
        // The third corner jumps ahead by steps of 7, so neighbouring triangles reach for points
        // far apart. The largest product, about 2.1 million, fits well into 32 bits.
        index.insert(index.end(), {i, (i + 1) % Count, (i * 7 + 1000) % Count});
    }
    const auto coordinate = MakeNode<TCoordinateNode>();
    coordinate->FdPoint.SetValue(points);
    const auto triangles = MakeNode<TIndexedTriangleSetNode>();
    triangles->SetCoord(coordinate);

    const auto arraysWith = [&](size_t threads) {
        // The limit holds for this scope, so it covers just the one generation.
        const TThreadLimit limit(threads);
        TNormalsCache normals;
        return GetArraysGenerator(*triangles)->GenerateArrays({*triangles, {}, *triangles, {}, normals, {}}, {});
    };
    const auto arraysOf = [&](const std::vector<int32_t>& drawn, size_t threads) {
        // Setting the index makes it a new value, while arraysWith alone generates from the value
        // that is there. The check of the single warning at the end needs this difference.
        triangles->FdIndex.SetValue(drawn);
        return arraysWith(threads);
    };
    // One thread gives the measure, and SIZE_MAX leaves the number of threads open.
    const TGeometryArrays alone = arraysOf(index, 1);
    const TGeometryArrays arrays = arraysOf(index, SIZE_MAX);
    EXPECT_TRUE(std::ranges::equal(arrays.CoordinateArray(), alone.CoordinateArray()));
    EXPECT_TRUE(std::ranges::equal(arrays.AttributeArray(), alone.AttributeArray()));
    std::vector<TVector3> positions;
    for (size_t element = 0; element < arrays.Count(); ++element)
        positions.push_back(arrays.Position(element));
    // The elements must be the points in their order and the drawn elements the index as given.
    // This also rules out that both runs went wrong in the same way.
    EXPECT_EQ(positions, points);
    std::vector<int32_t> elements;
    for (size_t vertex = 0; vertex < arrays.VerticesCount(); ++vertex)
        elements.push_back(int32_t(arrays.ElementOfVertex(vertex)));
    EXPECT_EQ(elements, index);

    // The one wrong index may be in any stretch: its triangle alone is left out, and told of once, however often the
    // arrays are made.
    std::vector<int32_t> wrong = index;
    // Position 900000 * 2 / 3 = 600000 is the first corner of triangle 200000. Count itself is the
    // first number past the points, as the last one is 299999.
    wrong[wrong.size() * 2 / 3] = Count;
    triangles->FdIndex.SetValue(wrong);
    // Only the three vertices of that triangle may be missing, so 899997 remain in both rounds.
    // The index is not set again between them, which is why there is one warning and not two.
    for (const size_t threads : {size_t(1), SIZE_MAX})
        EXPECT_EQ(arraysWith(threads).VerticesCount(), index.size() - 3) << threads;
    EXPECT_THAT(Warnings.Take(), ElementsAre(HasSubstr("Left out 1 face")));
}

TEST_F(ArraysGenerator, ALargeIndexIsDrawnFaceAfterFace)
{
    // Many pieces of work, in faces of three to seven corners, each a regular polygon, with empty faces between them.
    TVector3List points;
    std::vector<int32_t> index;
    for (int face = 0; face < 100'000; ++face) {
        // The sizes go 3 4 5 6 7 and over again, so equal pieces of the index begin at changing
        // places within a face.
        const int corners = 3 + face % 5;
        for (int corner = 0; corner < corners; ++corner) {
            const double angle = 2 * Pi * corner / corners;
            index.push_back(int32_t(points.size()));
            // The polygons have a radius of 1 and stand 3 apart, and none shares a point with
            // another. In this mesh a point therefore belongs to one face.
            points.push_back(Vector3(float(face * 3 + std::cos(angle)), float(std::sin(angle)), 0));
        }
        // After each third face, starting with the first, a second separator makes an empty face,
        // which must neither be drawn nor shift those behind it.
        index.insert(index.end(), face % 3 ? 1 : 2, -1);
    }
    const auto coordinate = MakeNode<TCoordinateNode>();
    coordinate->FdPoint.SetValue(points);
    const auto faces = MakeNode<TIndexedFaceSetNode>();
    faces->SetCoord(coordinate);
    faces->FdCoordIndex.SetValue(index);

    // The polygons are convex in truth, so both settings can cut them. They go through different
    // code, though: a plain fan, or the triangulation for faces that may be concave.
    for (const bool convex : {true, false}) {
        faces->FdConvex.SetValue(convex);
        TNumbers drawn;
        std::vector<TFaceIndex> named;
        ForEachIndexRun(index, [&](const TCoordRange& face) {
            std::vector<TVector3Integer> triangles;
            if (convex) {
                // For a run from 10 to 15 this gives 10 11 12, 10 12 13 and 10 13 14. The numbers
                // are positions in the index, not points, and a run of fewer than three gives
                // none.
                for (uint32_t last = face.Begin + 2; last < face.End; ++last)
                    triangles.emplace_back(int32_t(face.Begin), int32_t(last - 1), int32_t(last));
            } else {
                // The triangles are moved by the begin of the face, so that they too are positions
                // in the whole index.
                TriangulateFace(std::span(index).subspan(face.Begin, face.Count()), points, triangles,
                                int32_t(face.Begin));
            }
            for (const TVector3Integer& triangle : triangles) {
                drawn.insert(drawn.end(), {uint32_t(triangle.X), uint32_t(triangle.Y), uint32_t(triangle.Z)});
                // The face is named once for each corner of a triangle, so the list runs beside
                // the drawn vertices.
                named.insert(named.end(), 3, {int32_t(face.Begin), int32_t(face.End)});
            }
        });

        // The topology is compared directly, before any elements are made from it, in order and
        // face by face.
        const TMeshTopology mesh = BuildTopology(TMeshTopology::TFamily::Faces, *faces, {}, true);
        EXPECT_EQ(mesh.Drawn, drawn) << convex;
        EXPECT_EQ(mesh.Faces, named) << convex;
    }
}

TEST_F(ArraysGenerator, TextureCoordinatesFillAllUnitsThatAreNeeded)
{
    // The first coordinate of each item equals the number of its point, so drawnS tells which item
    // a vertex received.
    const std::string geometry = TwoFaces + "creaseAngle 4 texCoord TextureCoordinate { point [0 0, 1 0, 2 0, 3 0] }";
    const auto drawnS = [](const TGeometryArrays& arrays, size_t unit) {
        return Drawn(arrays, [&](size_t element) { return uint32_t(arrays.TexCoord(unit, element).X); });
    };

    // The coordinates that the model gives are left out when no texture asks for them.
    EXPECT_TRUE(Of(geometry + "}").TexCoords().empty());

    // Two units are asked for and one list is given, so unit 1 has to be filled with the same
    // coordinates as unit 0.
    const TGeometryArrays byPoint = Of(geometry + "}", {.TexCoordsNeeded = 2});
    EXPECT_TRUE(byPoint.HasIndexes());
    EXPECT_EQ(drawnS(byPoint, 1), (TNumbers{0, 1, 2, 0, 2, 3}));

    // The second face names a coordinate that is not there, and gets those generated over the box.
    const TGeometryArrays indexed = Of(geometry + "texCoordIndex [3 2 1 -1 1 9 1] }", {.TexCoordsNeeded = 1});
    // The second face draws points 0, 2 and 3, whose X over the unit box is 0, 1 and 0. It uses
    // these for all its corners, although two of them named item 1, which exists.
    EXPECT_EQ(drawnS(indexed, 0), (TNumbers{3, 2, 1, 0, 1, 0}));
    EXPECT_EQ(Warnings.Take().size(), 1u);
}

TEST_F(ArraysGenerator, DescribesGeneratedTextureCoordinates)
{
    // The box begins at (1, 0, 0) and is 2 wide and 1 high. S = 0.5 * x - 0.5 runs from 0 at x 1
    // to 1 at x 3. T is divided by the same larger size, so it is 0.5 * y and ends at 0.5.
    const TGeometryArrays bounds =
        Of("TriangleSet { coord Coordinate { point [1 0 0, 3 0 0, 1 1 0.5] } }", {.TexCoordsNeeded = 2});
    // Such coordinates are described by a formula and need no bytes in the elements.
    EXPECT_EQ(bounds.AttributeSize(), 0u);
    EXPECT_THAT(bounds.TexCoords()[1]->GenerationBoundsVector,
                ElementsAre(TVector4(0.5f, 0, 0, -0.5f), TVector4(0, 0.5f, 0, 0), TVector4(0, 0, 1, 0)));

    // The mode "sphere" in small letters is not among the known ones: it is warned of and the unit
    // falls back to tgCoord. The units around it keep their own modes, and three units come
    // although one was asked for.
    const TGeometryArrays modes = Of(TwoFaces + R"(texCoord MultiTextureCoordinate { texCoord [
            TextureCoordinateGenerator { mode "BOUNDS3D" } TextureCoordinateGenerator { mode "sphere" }
            ProjectedTextureCoordinate { projector SpotLight {} } ] } })",
                                     {.TexCoordsNeeded = 1});
    // The third row would divide by a depth of 0, so it is all zeros instead.
    EXPECT_EQ(modes.TexCoords()[0]->GenerationBoundsVector[2], TVector4()) << "the square has no depth";
    EXPECT_EQ(modes.TexCoords()[1]->Generation, tgCoord);
    EXPECT_TRUE(modes.TexCoords()[2]->GenerationProjectorMatrix);
    EXPECT_THAT(Warnings.Take(), ElementsAre(HasSubstr("mode: \"sphere\"")));

    // The 3D texture makes the bounds cover depth too. A default Box reaches from z -1 to 1, so
    // -0.5 * z + 0.5 is 0 at the front and 1 at the back.
    const TGeometryArrays volume =
        Of("Box {}", {.TexCoordsNeeded = 1}, "appearance Appearance { texture PixelTexture3D {} }");
    EXPECT_EQ(volume.TexCoords()[0]->GenerationBoundsVector[2], TVector4(0, 0, -0.5f, 0.5f));
}

TEST_F(ArraysGenerator, TangentsFollowTheTextureUnlessGiven)
{
    const auto tangents = [&](const std::string& fields, size_t units) {
        const TGeometryArrays arrays = Of("IndexedTriangleSet { index [0 1 2 0 2 3]" + Square + fields + "}",
                                          {.TexCoordsNeeded = units, .ShapeBumpMappingUsed = true});
        return Drawn(arrays, [&](size_t element) { return arrays.Tangent(element); });
    };
    // Swaps the two directions of the texture: S grows from point 0 to point 3, that is along Y,
    // and so the tangent must be Y.
    const std::string turned = "texCoord TextureCoordinate { point [0 0, 0 1, 1 1, 1 0] } ";

    EXPECT_THAT(tangents(turned, 1), testing::Each(IsNear(TVector4(0, 1, 0, 1))));
    // With no unit asked for, the turned coordinates are not looked at and the tangent is X.
    EXPECT_THAT(tangents(turned, 0), testing::Each(IsNear(TVector4(1, 0, 0, 1))));
    // Tangents given by the model are passed on exactly, with their fourth component, and nothing
    // is worked out from the texture.
    EXPECT_THAT(tangents("tangent Tangent { vector [0 0 1 -1, 0 0 1 -1, 0 0 1 -1, 0 0 1 -1] }", 1),
                testing::Each(TVector4(0, 0, 1, -1)));
}

TEST_F(ArraysGenerator, FogAndShaderAttributesFollowThePoints)
{
    // The fog grows along Y, beginning 0.25 from the origin. Points at y 1 get 1 - 0.25 = 0.75,
    // those at y 0 would get -0.25 and are held at 0. The length 2 of the direction does not scale
    // the result.
    const TArraysOptions fog{
        .FogVolumetric = true, .FogVolumetricDirection = {0, 2, 0}, .FogVolumetricVisibilityStart = 0.25f};
    EXPECT_THAT(DrawnAttribute<float>(Of(TwoFaces + "}", fog), 0), ElementsAre(0, 0, 0.75f, 0, 0.75f, 0.75f));

    // Two depths serve four points: -1 is held at 0, and the last value, 2, goes on for points 2
    // and 3. The given depths take the place of those measured along the direction.
    const TGeometryArrays arrays = Of(TwoFaces + R"(fogCoord FogCoordinate { depth [-1 2] } attrib [
            FloatVertexAttribute { name "wide" numComponents 5 }
            FloatVertexAttribute { name "a" numComponents 2 value [0 0 1 0 2 0 3 0] }
            Matrix3VertexAttribute { name "a" } ] })",
                                      fog);
    EXPECT_TRUE(arrays.FogDirectValues);
    EXPECT_THAT(DrawnAttribute<float>(arrays, 0), ElementsAre(0, 2, 2, 0, 2, 2));
    // The values are pairs and the first of each pair is read, which is the number of the point.
    // The refused attributes before and after must not shift the offset of this one.
    EXPECT_THAT(DrawnAttribute<float>(arrays, arrays.GLSLAttribute("a").Offset), ElementsAre(0, 1, 2, 0, 2, 3));
    EXPECT_THAT(Warnings.Take(), ElementsAre(HasSubstr("numComponents: 5"), HasSubstr("already allocated")));
}

TEST_F(ArraysGenerator, SkinDataIsStoredOnlyUnderASkin)
{
    // The four joints of point 1 are 3 1 0 2, in the same order as its weights 0 1 0 0.
    const std::string geometry = "TriangleSet { coord Coordinate { point [0 0 0, 1 0 0, 0 1 0] } "
                                 "skinWeights0 [1 0 0 0, 0 1 0 0, 0 0 1 0] skinJoints0 [0 0 0 0 3 1 0 2 0 0 0 0] }";
    // Without a Skin above the shape there are no joints to refer to, so neither weights nor
    // joints take any bytes.
    EXPECT_EQ(Of(geometry).AttributeSize(), 0u);

    // An index that names none of the skin's joints names nothing, so that the shader looks at no matrix past them.
    const TGeometryArrays arrays = OfModel(ClassicFile("Skin { joints [ Transform {} Transform {} Transform {} ] "
                                                       "shapes Shape { geometry " +
                                                       geometry + " } }"));
    // With three joints the numbers 0 to 2 are valid. The 3 is replaced by 0 and has no weight,
    // and the other three stay as they are.
    EXPECT_EQ(arrays.Attribute<TVector4>(arrays.SkinWeights0Offset().value(), 1), TVector4(0, 1, 0, 0));
    EXPECT_EQ(arrays.Attribute<TVector4>(arrays.SkinJoints0Offset().value(), 1), TVector4(0, 1, 0, 2));
    // A point that only such indexes weigh stays, which the shader knows by its first joint.
    const std::string far = "TriangleSet { coord Coordinate { point [0 0 0, 1 0 0, 0 1 0] } skinWeights0 [1 0 0 0, "
                            "0.5 0.5 0 0, 0.5 0.5 0 0] skinJoints0 [0 0 0 0 400000000 1 0 0 2 -5 0 0] }";
    const TGeometryArrays farArrays =
        OfModel(ClassicFile("Skin { joints [ Transform {} Transform {} ] shapes Shape { geometry " + far + " } }"));
    // Of the two halves of point 1 the one for joint 400000000 goes to 0. The other stays 0.5 and
    // is not scaled up to make the sum 1.
    EXPECT_EQ(farArrays.Attribute<TVector4>(farArrays.SkinWeights0Offset().value(), 1), TVector4(0, 0.5f, 0, 0));
    EXPECT_EQ(farArrays.Attribute<TVector4>(farArrays.SkinJoints0Offset().value(), 1), TVector4(0, 1, 0, 0));
    // With two joints, 2 and -5 both name nothing, so no weight would be left for point 2. It gets
    // the full weight on a first joint of -1, which serves as the mark.
    EXPECT_EQ(farArrays.Attribute<TVector4>(farArrays.SkinWeights0Offset().value(), 2), TVector4(1, 0, 0, 0));
    EXPECT_EQ(farArrays.Attribute<TVector4>(farArrays.SkinJoints0Offset().value(), 2), TVector4(-1, 0, 0, 0));
}

TEST_F(ArraysGenerator, Vrml1GeometryReadsItsState)
{
    // The single transparency of 0.25 applies to both colours, so their alpha is 1 - 0.25 = 0.75.
    const std::string materials = "Material { diffuseColor [1 0 0, 0 1 0] transparency 0.25 } ";
    const TVector4 red = Vector4(Red, 0.75f), green = Vector4(Green, 0.75f);
    const auto colors = [&](const std::string& binding, const std::string& index) {
        const TGeometryArrays arrays = OfVrml1(materials + "MaterialBinding { value " + binding +
                                               " } IndexedFaceSet { coordIndex [0,1,2,-1,0,2,3] " + index + "}");
        // An AttributeSize of 0 means that no colours are stored, and there would be nothing to
        // read at offset 0.
        return arrays.AttributeSize() ? DrawnAttribute<TVector4>(arrays, 0) : std::vector<TVector4>();
    };
    // Point 0 is red in both faces and points 1 to 3 are green, although there are only two
    // materials.
    EXPECT_THAT(colors("PER_VERTEX", ""), ElementsAre(red, green, green, red, green, green));
    // The first face takes item 1 and the second item 0, which turns the order of the materials
    // around.
    EXPECT_THAT(colors("PER_FACE_INDEXED", "materialIndex [1,0]"), ElementsAre(green, green, green, red, red, red));
    // This binding needs a materialIndex, and without one no colours are stored for the vertices.
    EXPECT_THAT(colors("PER_VERTEX_INDEXED", ""), testing::IsEmpty());

    // SOLID turns on the culling of back faces and CLOCKWISE makes the clockwise side the front.
    // The single normal is bound to the whole shape, so all vertices carry it, whatever the plane
    // of the face says.
    const TGeometryArrays mesh = OfVrml1("ShapeHints { vertexOrdering CLOCKWISE shapeType SOLID } "
                                         "Normal { vector 0 1 0 } NormalBinding { value OVERALL } "
                                         "IndexedFaceSet { coordIndex [0,1,2] }",
                                         {.TexCoordsNeeded = 1});
    EXPECT_TRUE(mesh.CullFace);
    EXPECT_FALSE(mesh.FrontFaceCcw);
    EXPECT_THAT(DrawnNormals(mesh), ElementsAre(Y, Y, Y));
    EXPECT_EQ(mesh.TexCoords()[0]->Generation, tgBounds2d);

    // Points 1 and 2 are taken from the state's four, and the whole set shows the first material,
    // with its alpha.
    const TGeometryArrays points = OfVrml1(materials + "PointSet { startIndex 1 numPoints 2 }");
    EXPECT_EQ(points.Count(), 2u);
    EXPECT_EQ(points.ForcedUnlitColor, red);

    // The Coordinate3 here replaces the square. The face has a dent at point 1, and the unknown
    // face type says that it need not be convex. Its first three corners alone turn clockwise, so
    // a normal taken from them would be -Z.
    const TGeometryArrays dart = OfVrml1("Coordinate3 { point [0 0 0, 2 1 0, 4 0 0, 2 3 0] } "
                                         "ShapeHints { faceType UNKNOWN_FACE_TYPE creaseAngle 0 } "
                                         "IndexedFaceSet { coordIndex [0,1,2,3] }",
                                         WithNormals);
    EXPECT_THAT(DrawnNormals(dart), testing::Each(IsNear(Z)));
}

TEST_F(ArraysGenerator, BorrowsThePointsAndGivenNormalsOnlyWhereCopiesWouldBeTheSame)
{
    const std::string triangles = " coord Coordinate { point [0 0 0, 1 0 0, 1 1 0, 0 0 0, 1 1 0, 0 1 0] } ";
    // The third normal is tilted but still of length 1, since 0.36 + 0.64 = 1. It makes a shifted
    // or missing normal visible, which six equal ones would hide.
    const auto normals = [](int count) {
        std::string vectors;
        for (int i = 0; i < count; ++i)
            vectors += i == 2 ? "0.6 0 0.8, " : "0 0 1, ";
        return " normal Normal { vector [" + vectors + "] } ";
    };
    // Positions can be borrowed where vertex i is point i, as in a set without an index. Normals
    // need one for each point besides, so five for six points are not enough. The index 0 1 2 3 4
    // 5 would give the same order but still rules out borrowing.
    const struct {
        std::string Geometry;
        bool Positions, Normals;
    } cases[] = {
        {"TriangleSet {" + triangles + normals(6) + "}", true, true},
        {"TriangleSet {" + triangles + "}", true, false},
        {"TriangleSet {" + triangles + normals(5) + "}", true, false},
        // Indexes, or elements that are not the points.
        {"IndexedTriangleSet { index [0 1 2 3 4 5]" + triangles + normals(6) + "}", false, false},
        {TwoFaces + normals(4) + "normalIndex [0 1 2 -1 0 2 3] }", false, false},
        {"Box {}", false, false},
    };
    for (const auto& c : cases) {
        const TArraysOptions options{.TexCoordsNeeded = 1, .ShapeBumpMappingUsed = true};
        // Made first on purpose: each call of Of replaces the model that the fixture holds, and
        // the borrowed arrays refer to the data of the model that is made last.
        const TGeometryArrays copied = Of(c.Geometry, options);
        TArraysOptions borrowing = options;
        borrowing.BorrowGeometryData = true;
        const TGeometryArrays borrowed = Of(c.Geometry, borrowing);
        Warnings.Take();

        // Data without an offset is not in the elements but read from the fields of the geometry.
        EXPECT_EQ(!borrowed.PositionOffset(), c.Positions) << c.Geometry;
        EXPECT_EQ(!borrowed.NormalOffset(), c.Normals) << c.Geometry;
        // Each of the two that is borrowed saves one vector in every element; the flags add up as
        // 0, 1 or 2.
        EXPECT_EQ(borrowed.CoordinateSize() + sizeof(TVector3) * (c.Positions + c.Normals), copied.CoordinateSize());
        const auto vertices = [](const TGeometryArrays& arrays) {
            return Drawn(arrays, [&](size_t element) {
                // Position and normal are read through the same calls whether they are borrowed or
                // not. The tangent is worked out from both and so shows whether the generator,
                // too, read the right data.
                return std::tuple(arrays.Position(element), arrays.Normal(element), arrays.Tangent(element));
            });
        };
        EXPECT_EQ(vertices(borrowed), vertices(copied)) << c.Geometry;
        // Holds right after generating, and also for arrays that borrow nothing.
        EXPECT_TRUE(BorrowedDataCurrent(Geometry(), State(), borrowed)) << c.Geometry;
    }
}

TEST_F(ArraysGenerator, BorrowedDataIsStaleOnceTheFieldHasOtherItems)
{
    const std::string geometry = "TriangleSet { coord Coordinate { point [0 0 0, 1 0 0, 1 1 0] } "
                                 "normal Normal { vector [0 0 1, 0 0 1, 0 0 1] } }";
    const TGeometryArrays arrays = Of(geometry, {.BorrowGeometryData = true});
    ASSERT_TRUE(BorrowedDataCurrent(Geometry(), State(), arrays));

    TMFVec3f& points = *Geometry().InternalCoordinates(State()).Field;
    // The number of points stays the same and only their values change, so a check of the count
    // alone would not notice.
    points.Send(TVector3List{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}});
    EXPECT_FALSE(BorrowedDataCurrent(Geometry(), State(), arrays));

    // Generated from a new model, so that the points are current again and the normals alone can
    // make the data stale.
    const TGeometryArrays again = Of(geometry, {.BorrowGeometryData = true});
    // The vectors sent equal those that were there. The data is stale all the same, so it is not
    // judged by comparing values.
    Geometry().InternalNormal()->Send(TVector3List{{0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
    EXPECT_FALSE(BorrowedDataCurrent(Geometry(), State(), again));
}

} // namespace
} // namespace tarn
