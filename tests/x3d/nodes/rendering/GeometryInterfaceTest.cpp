/*
 * Checks what geometry nodes report about themselves: coordinate ranges, polygons, counts,
 * bounding boxes and texture mappings. The fixture passes its traversal state to these queries,
 * and its helpers turn callback results into a string or a list that a test can compare whole.
 * Disks, circles and arcs are examined through the proxy geometry they build. Several tests edit a
 * node after a first query and ask again, so that a result kept from before the edit would show.
 */
#include "base/text/Format.h"
#include "support/Errors.h"
#include "support/MathMatchers.h"
#include "support/Warnings.h"
#include "x3d/graph/Search.h"
#include "x3d/graph/traverse/Traverse.h"
#include "x3d/nodes/cadgeometry/ProductStructure.h"
#include "x3d/nodes/cadgeometry/QuadSets.h"
#include "x3d/nodes/geometry2d/FlatGeometries.h"
#include "x3d/nodes/geometry3d/IndexedFaceSetNode.h"
#include "x3d/nodes/nurbs/CoordinateDoubleNode.h"
#include "x3d/nodes/rendering/ClipPlaneNode.h"
#include "x3d/nodes/rendering/CreateGeometry.h"
#include "x3d/nodes/rendering/LineAndPointSets.h"
#include "x3d/nodes/rendering/ProxyBuilding.h"
#include "x3d/nodes/rendering/TriangleSets.h"
#include "x3d/nodes/texturing/MultiTextureCoordinateNode.h"
#include "x3d/support/ModelText.h"
#include "x3d/support/RecordingScene.h"

namespace tarn {
namespace {

using testing::ElementsAre;

class GeometryInterface : public testing::Test {
protected:
    template <class T>
    static TNodePtr<T> WithPoints(size_t count)
    {
        auto node = MakeNode<T>();
        node->SetCoord(MakeCoordinate(*node, TVector3List(count)));
        return node;
    }

    /// One digit for each position, and a space after each polygon.
    std::string Polygons(TAbstractGeometryNode& node)
    {
        std::string text;
        // The numbers are positions in the index, or in the point list when the node has no index,
        // and not the point numbers that the index holds. The text is unambiguous only while
        // positions stay below ten, so tests that compare it must keep their lists short.
        node.InternalCoordPolygons(State, [&](const TIndexedPolygon& polygon) {
            for (uint32_t corner = 0; corner < polygon.Count; ++corner)
                text += std::to_string(polygon[corner]);
            text += ' ';
        });
        return text;
    }

    // A range holds a number, the first position and the position after the last, so {1, 7, 9} is
    // range 1 over positions 7 and 8.
    std::vector<TCoordRange> Ranges(TAbstractGeometryNode& node)
    {
        std::vector<TCoordRange> ranges;
        node.InternalMakeCoordRanges(State, [&](const TCoordRange& range) { ranges.push_back(range); });
        return ranges;
    }

    TX3DGraphTraverseState State;
    TCapturedWarnings Warnings;
};

TEST_F(GeometryInterface, AnyNegativeIndexEndsAFace)
{
    const auto faces = WithPoints<TIndexedFaceSetNode>(5);
    // The leading -1 and the -1 after -2 close empty runs, which yield no range and use up no
    // number. That leaves positions 1 to 4 as range 0 and positions 7 and 8 as range 1.
    faces->SetCoordIndex({-1, 0, 1, 2, 3, -2, -1, 3, 4});
    EXPECT_THAT(Ranges(*faces), ElementsAre(TCoordRange{0, 1, 5}, TCoordRange{1, 7, 9}));
    EXPECT_EQ(Polygons(*faces), "1234 78 ");
    EXPECT_EQ(faces->TrianglesCount(State, {}), 2);
    EXPECT_EQ(faces->VerticesCount(State, {}), 5);

    faces->SetCoord(nullptr);
    EXPECT_EQ(Polygons(*faces), "");
    EXPECT_EQ(faces->TrianglesCount(State, {}), 0);
    EXPECT_ERROR(Ranges(*MakeNode<TDisk2DNode>()), ENotCoordinateBasedNode, "Node Disk2D is not");
}

TEST_F(GeometryInterface, SplitsFansStripsTrianglesAndQuads)
{
    const auto fan = WithPoints<TTriangleFanSetNode>(5);
    fan->SetFanCount({5});
    EXPECT_EQ(Polygons(*fan), "012 023 034 ");
    EXPECT_EQ(fan->TrianglesCount(State, {}), 3);

    const auto strips = WithPoints<TIndexedTriangleStripSetNode>(5);
    // The second triangle of a strip swaps its first two corners, 213 and not 123, to keep the
    // winding of the first. The -1 at position 4 restarts that alternation at position 5.
    strips->SetIndex({0, 1, 2, 3, -1, 0, 1, 2, 3});
    EXPECT_EQ(Polygons(*strips), "012 213 567 768 ");

    EXPECT_EQ(Polygons(*WithPoints<TTriangleSetNode>(7)), "012 345 ");

    const auto quads = WithPoints<TQuadSetNode>(10);
    EXPECT_EQ(Polygons(*quads), "0123 4567 ");
    EXPECT_THAT(quads->InternalTrianglesCoordIndex().Items(), ElementsAre(0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7));
    // Cutting the list in place to 4 points leaves one quad, hence 2 triangles of 3 indexes. A
    // triangulation kept from the query above would still refer to points 4 to 7.
    CoordinatePoints(quads->FdCoord)->EditItems().resize(4);
    EXPECT_EQ(quads->InternalTrianglesCoordIndex().Count(), 6);
}

TEST_F(GeometryInterface, CountsNeverLeadOutsideThePoints)
{
    const auto lines = WithPoints<TLineSetNode>(6);
    // Skipped entries still move the start: 2 uses points 0 and 1, -7 uses none and 1 uses point
    // 2, so the entry 3 covers points 3 to 5. The range number is the entry's place in this list,
    // which is why 3 follows 0. INT32_MAX asks for more points than remain and is dropped with a
    // warning; adding it to a start in signed 32-bit arithmetic would overflow.
    lines->SetVertexCount({2, -7, 1, 3, INT32_MAX});
    EXPECT_THAT(Ranges(*lines), ElementsAre(TCoordRange{0, 0, 2}, TCoordRange{3, 3, 6}));
    const std::string tooShort = "VRML/X3D: Vertex count is less than 2 in LineSet";
    EXPECT_THAT(Warnings.Take(),
                ElementsAre(tooShort, tooShort, "VRML/X3D: Too much lines (not enough coordinates) in LineSet"));

    lines->SetMode(TLineMode::lmPair);
    EXPECT_THAT(Ranges(*lines), ElementsAre(TCoordRange{0, 0, 6}));
}

TEST_F(GeometryInterface, BoxFollowsEditedPointsUnlessTheShapeDeclaresOne)
{
    auto [points, shape] = CreateWithShape<TPointSetNode>();
    points->SetCoord(MakeCoordinate(*points, {{0, 0, 0}, {1, 2, 3}}));
    State.ShapeNode = shape.Get();
    State.Transformation.Translate({10, 0, 0});
    EXPECT_EQ(points->BoundingBox(State, {}), TBox3D({10, 0, 0}, {11, 2, 3}));

    // The point is changed in place after a box was already computed, so a box that is not
    // refreshed would still end at Y = 2.
    CoordinatePoints(points->FdCoord)->EditItems()[1].Y = 5;
    EXPECT_EQ(points->LocalBoundingBox(State, {}), TBox3D({0, 0, 0}, {1, 5, 3}));

    // A declared box replaces the measured one and is still moved by the transformation, so X runs
    // from -1 + 10 = 9 to 0 + 10 = 10.
    shape->SetBBox({{-1, -1, -1}, {0, 0, 0}});
    EXPECT_EQ(points->BoundingBox(State, {}), TBox3D({9, -1, -1}, {10, 0, 0}));
}

TEST_F(GeometryInterface, FindsTextureMappingsAndKeepsTextureAxes)
{
    const auto faces = MakeNode<TIndexedFaceSetNode>();
    const auto multi = MakeNode<TMultiTextureCoordinateNode>();
    for (const char* name : {"first", "second"}) {
        const auto single = MakeNode<TTextureCoordinateNode>();
        single->SetMapping(name);
        multi->FdTexCoord.Add(single);
    }
    faces->SetTexCoord(multi);

    // The empty name gives the first coordinate, names must match in case, and a miss gives -1.
    // Two lookups miss, yet one warning in all is expected.
    for (const auto& [mapping, index] : {std::pair{"", 0}, {"second", 1}, {"Second", -1}, {"third", -1}})
        EXPECT_EQ(faces->FindTextureMapping(mapping).TexCoordIndex, index) << mapping;
    EXPECT_EQ(Warnings.Take().size(), 1);

    EXPECT_EQ(faces->GetTextureBounds2DST({2, 5, 5}).S, 1);
    EXPECT_EQ(faces->GetTextureBounds2DST({9, 8, 1}).T, 2);
}

TEST_F(GeometryInterface, IndexEventsReplaceTheIndexAndTellTheScene)
{
    TRecordingScene scene;
    const auto triangles = scene.Make<TIndexedTriangleSetNode>();
    triangles->EventSet_index.Send({2, 1, 0});
    EXPECT_THAT(triangles->Index(), ElementsAre(2, 1, 0));
    EXPECT_THAT(scene.TakeChanges(), ElementsAre(TRecordingScene::TChange("index", TX3DChange::chGeometry)));
}

TEST_F(GeometryInterface, CadPartMovesItsChildrenAndClipPlaneReachesEarlierSiblings)
{
    const auto part = MakeNode<TCADPartNode>();
    part->SetTranslation({1, 2, 3});
    part->FdChildren.Add(MakeNode<TShapeNode>());
    // The clip plane is added after the shape, yet must be in the shape's state, so a traversal
    // that handled the children strictly in order would fail here.
    part->FdChildren.Add(MakeNode<TClipPlaneNode>());

    const auto found = TryFindNodeState<TShapeNode>(*part);
    ASSERT_TRUE(found);
    EXPECT_THAT(found->State.Transform().MultPoint(TVector3()), IsNear(Vector3(1, 2, 3)));
    EXPECT_EQ(found->State.ClipPlanes.Items().size(), 1);
}

TEST_F(GeometryInterface, FlatShapesAreMeasuredThroughTheirProxies)
{
    const auto ellipse = MakeNode<TCircle2DNode>();
    // Four slices give five points, because the first is repeated to close the line. It starts at
    // the top and runs clockwise.
    ellipse->SetSlices(4);
    ellipse->SetRadiusY(0.5);
    const TGeometryProxy line = ellipse->Proxy(State);
    EXPECT_THAT(line.Geometry->InternalCoordinates(State).Field->Items(),
                AreNear(TVector3List{{0, 0.5, 0}, {1, 0, 0}, {0, -0.5, 0}, {-1, 0, 0}, {0, 0.5, 0}}));

    const auto disk = MakeNode<TDisk2DNode>();
    // The count fits a centre and 31 rim points, the first repeated, for 30 slices. With an inner
    // radius the slices become quads of two triangles, hence 60 below.
    EXPECT_EQ(disk->VerticesCount(State, {}), 32);
    EXPECT_FALSE(disk->Proxy(State).Geometry->GetSolid());
    disk->SetInnerRadius(0.5);
    EXPECT_EQ(disk->TrianglesCount(State, {}), 60);

    EXPECT_EQ(MakeNode<TRectangle2DNode>()->BoundingBox(State, {}), TBox3D({-1, -1, 0}, {1, 1, 0}));
}

TEST_F(GeometryInterface, ArcsRunCounterClockwiseFromTheStartAngle)
{
    struct TCase {
        float Start, End;
        /// The points of the arc in the proxy, which fall on whole twelfths of a turn for these angles.
        TVector3List Ends;
        // A whole turn has 30 segments, and a fraction of a segment is rounded up: a quarter is
        // 7.5, so 8 segments and 9 points, and three quarters is 22.5, so 23 segments and 24
        // points.
        size_t Points;
    };
    constexpr float Twelfth = Pi / 6;
    const TCase cases[] = {
        {0, 3 * Twelfth, {{1, 0, 0}, {0, 1, 0}}, 9},
        // Past the end of the turn, and backwards: the arc still runs counter-clockwise.
        {9 * Twelfth, 0, {{0, -1, 0}, {1, 0, 0}}, 9},
        {0, -3 * Twelfth, {{1, 0, 0}, {0, -1, 0}}, 24},
        // Angles equal but for whole turns make a circle.
        {3 * Twelfth, 3 * Twelfth, {{0, 1, 0}, {0, 1, 0}}, 31},
        {-12 * Twelfth, 12 * Twelfth, {{1, 0, 0}, {1, 0, 0}}, 31},
    };
    for (const TCase& arc : cases) {
        SCOPED_TRACE(FormatDot("{} to {}", arc.Start, arc.End));
        const auto node = MakeNode<TArc2DNode>();
        node->SetStartAngle(arc.Start);
        node->SetEndAngle(arc.End);
        const TGeometryProxy line = node->Proxy(State);
        ASSERT_TRUE(line.Geometry->Is<TLineSetNode>());
        const auto& points = line.Geometry->InternalCoordinates(State).Field->Items();
        ASSERT_EQ(points.size(), arc.Points);
        EXPECT_THAT((TVector3List{points.front(), points.back()}), AreNear(arc.Ends, 1e-6));
        EXPECT_THAT(static_cast<TLineSetNode&>(*line.Geometry).VertexCount(), ElementsAre(arc.Points));
        EXPECT_EQ(node->TrianglesCount(State, {}), 0);
    }

    const auto half = MakeNode<TArc2DNode>();
    // The 15 segments span 12 degrees each, so the highest points lie at 84 and 96 degrees, at a
    // height of 2 * sin(84 degrees) = 1.989. Hence the wider tolerance of 0.02 below.
    half->SetEndAngle(Pi);
    half->SetRadius(2);
    // Its 15 segments miss the top by a little.
    EXPECT_THAT(half->BoundingBox(State, {}).Data,
                ElementsAre(IsNear(Vector3(-2, 0, 0)), IsNear(Vector3(2, 2, 0), 0.02)));
}

TEST_F(GeometryInterface, ClosedArcsAreFilledToTheCentreOrToTheChord)
{
    // A quarter: the pie adds the centre to the arc's 9 points, the chord joins the arc's ends.
    for (const auto& [closure, area, points] :
         {std::tuple{TArcClosureType::acPie, Pi / 4, 10u}, {TArcClosureType::acChord, Pi / 4 - 0.5f, 9u}}) {
        const auto node = MakeNode<TArcClose2DNode>();
        node->SetClosureType(closure);
        node->SetSolid(true);
        const TGeometryProxy fan = node->Proxy(State);
        ASSERT_TRUE(fan.Geometry->Is<TTriangleFanSetNode>());
        EXPECT_TRUE(fan.Geometry->GetSolid());
        const auto& corners = fan.Geometry->InternalCoordinates(State).Points;
        ASSERT_EQ(corners.size(), points);
        EXPECT_EQ(node->TrianglesCount(State, {}), points - 2);

        // Every triangle is counter-clockwise seen from +Z, and together they cover the piece once.
        float covered = 0;
        fan.Geometry->InternalCoordPolygons(State, [&](const TIndexedPolygon& triangle) {
            const TVector3 normal =
                CrossProduct(corners[triangle[1]] - corners[triangle[0]], corners[triangle[2]] - corners[triangle[0]]);
            EXPECT_GT(normal.Z, 0);
            // In the XY plane the Z of the cross product is twice the triangle's area. Overlapping
            // triangles would make the sum too large, and gaps too small.
            covered += normal.Z / 2;
        });
        // Straight segments cover slightly less than the arc: the pie's 8 triangles make about
        // 0.780 against 0.785.
        EXPECT_NEAR(covered, area, 0.01);
    }

    // Closed either way, a whole circle is a disk.
    const auto disk = MakeNode<TArcClose2DNode>();
    disk->SetClosureType(TArcClosureType::acChord);
    // An end angle equal to the start makes a whole turn. A chord fan over its 31 arc points would
    // have 29 triangles, so the 30 expected here show that the centre is used.
    disk->SetEndAngle(0);
    EXPECT_EQ(disk->TrianglesCount(State, {}), 30);
    EXPECT_EQ(disk->BoundingBox(State, {}), MakeNode<TDisk2DNode>()->BoundingBox(State, {}));
}

TEST_F(GeometryInterface, DoublePointsMakeTheSameGeometryAsSingleOnes)
{
    const std::string points = "point [0 0 0, 1 0 0, 1 1 0, 0 1 0, 0 0 1, 1 0 1]";
    const std::string geometries[] = {
        "IndexedFaceSet { coordIndex [0 1 2 3 -1 4 5 2] COORD }",
        "IndexedLineSet { coordIndex [0 1 2 -1 3 4] COORD }",
        "LineSet { vertexCount [2 4] COORD }",
        "PointSet { COORD }",
        "TriangleSet { COORD }",
        "TriangleFanSet { fanCount [6] COORD }",
        "TriangleStripSet { stripCount [3 3] COORD }",
        "IndexedTriangleSet { index [0 1 2 2 3 0] COORD }",
        "IndexedTriangleFanSet { index [0 1 2 3 -1 4 5 2] COORD }",
        "IndexedTriangleStripSet { index [0 1 2 3 4 5] COORD }",
        "QuadSet { COORD }",
        "IndexedQuadSet { index [0 1 2 3] COORD }",
    };
    for (const std::string& geometry : geometries) {
        SCOPED_TRACE(geometry);
        const auto measures = [&](std::string_view coordinate) {
            std::string text = "Shape { geometry DEF G " + geometry + " }";
            // The placeholder is found by its capitals, which coordIndex does not match, and 5 is
            // its length.
            text.replace(text.find("COORD"), 5, "coord " + std::string(coordinate) + " { " + points + " }");
            const auto root = ModelFromText(ClassicFile(text));
            auto& node = FindNodeByName<TAbstractGeometryNode>(*root, "G");
            return std::tuple(node.VerticesCount(State, {}), node.TrianglesCount(State, {}),
                              node.LocalBoundingBox(State, {}), Polygons(node));
        };
        const auto single = measures("Coordinate");
        // Without this, two geometries that were both empty would pass as equal.
        EXPECT_GT(std::get<0>(single), 0);
        EXPECT_EQ(measures("CoordinateDouble"), single);
    }
}

TEST_F(GeometryInterface, DoublePointsAreTakenAgainWhenTheyChange)
{
    const auto faces = MakeNode<TIndexedFaceSetNode>();
    const auto coordinate = MakeNode<TCoordinateDoubleNode>();
    coordinate->SetPoint({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    faces->SetCoord(coordinate);
    EXPECT_EQ(faces->LocalBoundingBox(State, {}), TBox3D({0, 0, 0}, {1, 1, 0}));

    // Editing in place, setting a value and clearing must all refresh the single-precision points
    // made from the double ones; otherwise the result of an earlier query would remain.
    coordinate->FdPoint.EditItems()[2] = {0, 2, 3};
    EXPECT_EQ(faces->LocalBoundingBox(State, {}), TBox3D({0, 0, 0}, {1, 2, 3}));
    coordinate->FdPoint.SetValue({{1e10, 0, 0}});
    EXPECT_THAT(faces->InternalCoordinates(State).Points, ElementsAre(Vector3(1e10f, 0, 0)));
    coordinate->FdPoint.Clear();
    EXPECT_THAT(faces->InternalCoordinates(State).Points, testing::IsEmpty());
}

} // namespace
} // namespace tarn
