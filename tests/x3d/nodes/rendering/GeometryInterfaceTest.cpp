#include "support/Errors.h"
#include "support/MathMatchers.h"
#include "support/Warnings.h"
#include "x3d/graph/traverse/Traverse.h"
#include "x3d/nodes/cadgeometry/ProductStructure.h"
#include "x3d/nodes/cadgeometry/QuadSets.h"
#include "x3d/nodes/geometry2d/FlatGeometries.h"
#include "x3d/nodes/geometry3d/IndexedFaceSetNode.h"
#include "x3d/nodes/rendering/ClipPlaneNode.h"
#include "x3d/nodes/rendering/CreateGeometry.h"
#include "x3d/nodes/rendering/LineAndPointSets.h"
#include "x3d/nodes/rendering/ProxyBuilding.h"
#include "x3d/nodes/rendering/TriangleSets.h"
#include "x3d/nodes/texturing/MultiTextureCoordinateNode.h"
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
        node.InternalCoordPolygons(State, [&](const TIndexedPolygon& polygon) {
            for (uint32_t corner = 0; corner < polygon.Count; ++corner)
                text += std::to_string(polygon[corner]);
            text += ' ';
        });
        return text;
    }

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
    strips->SetIndex({0, 1, 2, 3, -1, 0, 1, 2, 3});
    EXPECT_EQ(Polygons(*strips), "012 213 567 768 ");

    EXPECT_EQ(Polygons(*WithPoints<TTriangleSetNode>(7)), "012 345 ");

    const auto quads = WithPoints<TQuadSetNode>(10);
    EXPECT_EQ(Polygons(*quads), "0123 4567 ");
    EXPECT_THAT(quads->InternalTrianglesCoordIndex().Items(), ElementsAre(0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7));
    CoordinatePoints(quads->FdCoord)->EditItems().resize(4);
    EXPECT_EQ(quads->InternalTrianglesCoordIndex().Count(), 6);
}

TEST_F(GeometryInterface, CountsNeverLeadOutsideThePoints)
{
    const auto lines = WithPoints<TLineSetNode>(6);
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

    CoordinatePoints(points->FdCoord)->EditItems()[1].Y = 5;
    EXPECT_EQ(points->LocalBoundingBox(State, {}), TBox3D({0, 0, 0}, {1, 5, 3}));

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
    part->FdChildren.Add(MakeNode<TClipPlaneNode>());

    const auto found = TryFindNodeState<TShapeNode>(*part);
    ASSERT_TRUE(found);
    EXPECT_THAT(found->State.Transform().MultPoint(TVector3()), IsNear(Vector3(1, 2, 3)));
    EXPECT_EQ(found->State.ClipPlanes.Items().size(), 1);
}

TEST_F(GeometryInterface, FlatShapesAreMeasuredThroughTheirProxies)
{
    const auto ellipse = MakeNode<TCircle2DNode>();
    ellipse->SetSlices(4);
    ellipse->SetRadiusY(0.5);
    const TGeometryProxy line = ellipse->Proxy(State);
    EXPECT_THAT(line.Geometry->InternalCoordinates(State).Field->Items(),
                AreNear(TVector3List{{0, 0.5, 0}, {1, 0, 0}, {0, -0.5, 0}, {-1, 0, 0}, {0, 0.5, 0}}));

    const auto disk = MakeNode<TDisk2DNode>();
    EXPECT_EQ(disk->VerticesCount(State, {}), 32);
    EXPECT_FALSE(disk->Proxy(State).Geometry->GetSolid());
    disk->SetInnerRadius(0.5);
    EXPECT_EQ(disk->TrianglesCount(State, {}), 60);

    EXPECT_EQ(MakeNode<TRectangle2DNode>()->BoundingBox(State, {}), TBox3D({-1, -1, 0}, {1, 1, 0}));
    EXPECT_TRUE(MakeNode<TArc2DNode>()->BoundingBox(State, {}).IsEmpty());
}

} // namespace
} // namespace tarn
