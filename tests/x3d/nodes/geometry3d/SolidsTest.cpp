/*
 * Checks the meshes that primitive shapes, elevation grids and extrusions turn into. Proxy builds
 * a simpler geometry from a node and a traverse state, and the tests compare its indices, normals,
 * bounds and counts with the node's own formulas or with values worked out by hand. The fixture
 * gives each test a new state and captures warnings from its start, so a test that expects them
 * takes them itself.
 */
#include "support/MathMatchers.h"
#include "support/Warnings.h"
#include "x3d/nodes/geometry3d/Geometry3DNodes.h"
#include "x3d/nodes/rendering/ColorNode.h"
#include "x3d/nodes/rendering/TriangleSets.h"
#include "x3d/nodes/vrml1/IndexedFaceSetNode_1.h"
#include "x3d/nodes/vrml1/MaterialBindingNode_1.h"
#include "x3d/nodes/vrml1/PrimitiveNodes_1.h"

namespace tarn {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class Solids : public testing::Test {
protected:
    /// Expects the faces of a convex solid around `inside` to be wound, and their normals to point, outwards.
    void ExpectFacingOutwards(TAbstractGeometryNode& faces, const TVector3& inside)
    {
        const auto points = faces.InternalCoordinates(State).Points;
        const TInt32List& index = faces.CoordIndexField()->Items();
        faces.InternalCoordPolygons(State, [&](const TIndexedPolygon& face) {
            // A face holds positions in the index list, not point numbers, so a corner is looked
            // up in two steps.
            const auto at = [&](int corner) { return points[index[face[corner]]]; };
            const TVector3 normal = CrossProduct(at(1) - at(0), at(2) - at(0)).Normalize();
            // The sign is meaningful only if `inside` is strictly within the solid; a point on a
            // face would give 0 and fail.
            EXPECT_GT(DotProduct(normal, at(0) - inside), 0);
            if (const TMFVec3f* normals = faces.InternalNormal()) {
                // Smooth normals lean away from the flat one. A cosine of 0.98 allows about 11
                // degrees, which still catches a reversed normal.
                EXPECT_GT(DotProduct(normal, normals->Items()[index[face[0]]]), 0.98);
            }
        });
    }

    TX3DGraphTraverseState State;
    TCapturedWarnings Warnings;
};

TEST_F(Solids, FormulasAgreeWithTheProxies)
{
    const std::pair<TNodePtr<TAbstractGeometryNode>, size_t> cases[] = {{MakeNode<TBoxNode>(), 12},
                                                                        {MakeNode<TCylinderNode>(), 120},
                                                                        {MakeNode<TConeNode>(), 1200},
                                                                        {MakeNode<TSphereNode>(), 1140},
                                                                        {MakeNode<TExtrusionNode>(), 12}};
    for (const auto& [node, triangles] : cases) {
        SCOPED_TRACE(node->X3DType());
        const auto faces = node->Proxy(State).Geometry;
        // The node is asked with an empty proxy and the mesh is counted by itself, so both must
        // reach the same number, such as 6 sides x 2 triangles for the box.
        EXPECT_EQ(node->TrianglesCount(State, {}), triangles);
        EXPECT_EQ(faces->TrianglesCount(State, {}), triangles);
        EXPECT_TRUE(node->LocalBoundingBox(State, {}).Equal(faces->LocalBoundingBox(State, {}), 0.01f));
        // The point is raised to 0.25 because the default extrusion begins at y = 0, where the
        // origin would lie on its bottom cap.
        ExpectFacingOutwards(*faces, {0, 0.25, 0});
    }
}

TEST_F(Solids, EqualPrimitivesShareTheirArraysUntilOneIsEdited)
{
    const auto box = MakeNode<TBoxNode>();
    const auto first = box->Proxy(State).Geometry;
    box->SetCcw(false);
    const auto inverted = box->Proxy(State).Geometry;

    // Changing ccw flips the normals but leaves the index array the same, so the two meshes can
    // share it. The first mesh must keep its own normals.
    EXPECT_TRUE(first->CoordIndexField()->SharesValueWith(*inverted->CoordIndexField()));
    EXPECT_EQ(first->InternalNormal()->Items()[0], Vector3(-1, 0, 0));
    EXPECT_EQ(inverted->InternalNormal()->Items()[0], Vector3(1, 0, 0));
}

TEST_F(Solids, AbsurdSizesGiveAWarningAndNothing)
{
    const auto sphere = MakeNode<TSphereNode>();
    sphere->SetSlices(INT32_MAX);
    sphere->SetStacks(INT32_MAX);
    const auto grid = MakeNode<TElevationGridNode>();
    // 65536 x 65536 is 2^32, which wraps to 0 in 32 bits, so a count in that width would look
    // harmless. The sphere's product is far larger still.
    grid->SetXDimension(65536);
    grid->SetZDimension(65536);

    for (TAbstractGeometryNode* node : std::initializer_list<TAbstractGeometryNode*>{sphere.Get(), grid.Get()}) {
        EXPECT_EQ(node->VerticesCount(State, node->Proxy(State)), 0);
        EXPECT_EQ(node->TrianglesCount(State, {}), 0);
        // The node is asked for a proxy and for two counts, yet just one warning may come of it.
        EXPECT_THAT(Warnings.Take(), ElementsAre(HasSubstr("too many vertices")));
    }
}

TEST_F(Solids, Vrml1CubeNumbersItsFacesInAStateOfItsOwn)
{
    const auto binding = MakeNode<TMaterialBindingNode_1>();
    binding->SetValue(TVRML1Binding::vbPerFace);
    State.VRML1State.SetNode(TVRML1StateNode::vsMaterialBinding, *binding);

    const TGeometryProxy cube = MakeNode<TCubeNode_1>()->Proxy(State);
    // Entry i is the material of face i of the mesh: its first face takes material 2. This maps
    // the mesh's face order to the cube's own numbering.
    EXPECT_THAT(NodeCast<TIndexedFaceSetNode_1>(cube.Geometry)->MaterialIndex(), ElementsAre(2, 3, 5, 4, 1, 0));
    EXPECT_EQ(cube.State->VRML1State.MaterialBinding().Value(), TVRML1Binding::vbPerFaceIndexed);
    // The indexed binding belongs to the state returned with the proxy. The caller's state must
    // still hold its own node, or shapes that follow would inherit the change.
    EXPECT_EQ(&State.VRML1State.MaterialBinding(), binding.Get());
    // For a cone the same per-face binding falls back to one material for the whole shape.
    EXPECT_EQ(MakeNode<TConeNode_1>()->Proxy(State).State->VRML1State.MaterialBinding().Value(),
              TVRML1Binding::vbOverall);
}

TEST_F(Solids, GridIsCutAlongShortDiagonalsAndColouredBySquares)
{
    const auto grid = MakeNode<TElevationGridNode>();
    grid->SetXDimension(2);
    grid->SetZDimension(2);
    // A 2 x 2 grid uses four heights; the last two are spare until the grid grows to three rows
    // below.
    grid->SetHeight({0, 0, 0, 1, 7, 7});
    // Faceted by the default crease angle, as a triangle set without normals for each vertex.
    const TGeometryProxy proxy = grid->Proxy(State);
    const auto* faceted = NodeCast<TIndexedTriangleSetNode>(proxy.Geometry);
    ASSERT_TRUE(faceted);
    // Points 1 and 2 both have height 0, so their diagonal is sqrt(2) long, while 0 to 3 climbs by
    // 1 and is sqrt(3). The cut runs from 1 to 2.
    EXPECT_THAT(faceted->Index(), ElementsAre(1, 0, 2, 2, 3, 1));
    EXPECT_FALSE(faceted->NormalPerVertex());
    // Creased otherwise, by the normals that a face set makes.
    grid->SetCreaseAngle(0.5);
    EXPECT_THAT(grid->Proxy(State).Geometry->CoordIndexField()->Items(), ElementsAre(1, 0, 2, -1, 2, 3, 1, -1));
    grid->SetCreaseAngle(0);
    // The height reaches 1 and not 7, so the spare heights stay out of the bounds.
    EXPECT_EQ(grid->LocalBoundingBox(State, {}), TBox3D({0, 0, 0}, {1, 1, 1}));

    grid->SetZDimension(3);
    grid->SetColor(MakeNode<TColorNode>());
    grid->SetColorPerVertex(false);
    // Two squares of two triangles each give every colour twice. Colours by square need a face set
    // even at crease angle 0.
    EXPECT_THAT(NodeCast<TIndexedFaceSetNode>(grid->Proxy(State).Geometry)->ColorIndex(), ElementsAre(0, 0, 1, 1));
}

TEST_F(Solids, ExtrusionTurnsWithItsSpineAndWeldsMatchingEnds)
{
    const auto extrusion = MakeNode<TExtrusionNode>();
    extrusion->SetCrossSection({{1, 0}, {0, 2}});
    extrusion->SetSpine({{0, 0, 0}, {0, 0, 5}});
    // The section is turned from the y axis onto the spine along z: x stays, and its second
    // coordinate 2 becomes y = -2.
    EXPECT_THAT(extrusion->Proxy(State).Geometry->InternalCoordinates(State).Field->Items(),
                AreNear(TVector3List{{1, 0, 0}, {0, -2, 0}, {1, 0, 5}, {0, -2, 5}}));

    const auto highestIndex = [&] {
        // The list is copied because the proxy is gone after this line. It must not be empty, as
        // the highest entry is dereferenced.
        const TInt32List index = extrusion->Proxy(State).Geometry->CoordIndexField()->Items();
        return *std::max_element(index.begin(), index.end());
    };
    extrusion->SetSpine({{0, 0, 0}, {9, 0, 0}, {0, 0, 9}, {0, 0, 0}});
    // Four spine points with two section points make 8 vertices. The closed spine lets the last
    // pair reuse the first, leaving 6, numbered 0 to 5.
    EXPECT_EQ(highestIndex(), 5);
    extrusion->SetScale({{1, 1}, {1, 1}, {1, 1}, {2, 2}});
    // With the last section twice as large the ends no longer match, so all 8 vertices are kept.
    EXPECT_EQ(highestIndex(), 7);

    extrusion->SetScale({});
    EXPECT_EQ(extrusion->Proxy(State).Geometry->CoordIndexField()->Count(), 0);
    EXPECT_THAT(Warnings.Take(), ElementsAre("VRML/X3D: Extrusion has no scale or orientation specified"));
}

} // namespace
} // namespace tarn
