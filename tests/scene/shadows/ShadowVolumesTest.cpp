/*
 * Checks the edge lists from which shadow volumes are built and the choice of the light that casts
 * them. Edges shared by two triangles of a shape are manifold, the rest are border edges, and
 * border edges of different shapes may still pair up to close the whole scene. The tests load
 * small index sets, then move points, transforms and lights to see that cached results follow.
 */
#include "base/Guards.h"
#include "scene/shadows/ShapeShadowVolumes.h"
#include "scene/support/ShapesFixture.h"
#include "x3d/nodes/grouping/TransformNode.h"
#include "x3d/nodes/lighting/PointLightNode.h"
#include "x3d/nodes/rendering/CoordinateNode.h"

namespace tarn {
namespace {

using testing::ElementsAre;
using testing::Optional;

class ShadowVolumes : public TShapesFixture {
protected:
    static size_t PairedCount(TShape& shape)
    {
        return std::ranges::count_if(shape.InternalShadowVolumes().BorderEdges(), &TEdge::IsPairedWithAnotherShape);
    }
};

/// Points 0 to 3 are a tetrahedron; 4 equals 1, and 5 is next to it.
std::string Faces(std::string_view index)
{
    // Point 4 has negative zeros, so it equals point 1 by value but not by bits. Point 5 is the
    // next float after 1 and must stay distinct.
    return FormatDot("geometry IndexedTriangleSet {{ index [{}] coord DEF C Coordinate {{"
                     " point [0 0 0, 1 0 0, 0 1 0, 0 0 1, 1 -0 -0, 1.0000001 0 0] }} }}",
                     index);
}

TEST_F(ShadowVolumes, EdgesPairWhenRunInOppositeDirections)
{
    // The closed tetrahedron has 4 triangles and 12 sides, which pair into 6 edges. Sides running
    // the same way do not pair. When three triangles meet at one edge, two pair and the third side
    // stays a border, so 9 sides give 1 and 7. A triangle with a repeated corner adds nothing, and
    // a shape that casts no shadow has no edges.
    const struct {
        std::string Fields;
        size_t Manifold, Border;
    } cases[] = {
        {Faces("0 2 1, 0 1 3, 1 2 3, 2 0 3"), 6, 0},
        {Faces("0 1 2, 2 4 3"), 1, 4},
        {Faces("0 1 2, 2 5 3"), 0, 6},
        {Faces("0 1 2, 1 2 3"), 0, 6},
        {Faces("0 1 2, 2 1 3, 2 1 3"), 1, 7},
        {Faces("0 1 2, 2 1 1"), 0, 3},
        {Faces("0 1 2") + " appearance Appearance { shadowCaster FALSE }", 0, 0},
        {Faces("0 1 2") + " castShadow FALSE", 0, 0},
    };
    for (const auto& [fields, manifold, border] : cases) {
        TShapeShadowVolumes& volumes = LoadShape(fields).InternalShadowVolumes();
        EXPECT_EQ(volumes.ManifoldEdges().size(), manifold) << fields;
        EXPECT_EQ(volumes.BorderEdges().size(), border) << fields;
    }
}

TEST_F(ShadowVolumes, EdgesFollowMovingCoordinates)
{
    LoadShape(Faces("0 1 2, 2 1 3"));
    const auto moveTo = [&](const TVector3List& points) -> TShapeShadowVolumes& {
        // Fills the lists before the points change, so a list that was not refreshed would show up
        // in the result.
        Shape().InternalShadowVolumes().PrepareResources();
        Scene.Node<TCoordinateNode>("C").FdPoint.Send(points);
        return Shape().InternalShadowVolumes();
    };

    const TEdge shared = moveTo({{0, 0, 0}, {7, 0, 0}, {0, 1, 0}, {0, 0, 1}}).ManifoldEdges()[0];
    EXPECT_EQ(shared.VertexIndex, 1u);
    EXPECT_THAT(shared.Triangles, ElementsAre(0, 1));
    EXPECT_EQ(shared.V0, Vector3(7, 0, 0));

    // Points 0 and 1 now coincide, so the first triangle loses its area and only the three sides
    // of the second remain.
    TShapeShadowVolumes& collapsed = moveTo({{7, 0, 0}, {7, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    EXPECT_TRUE(collapsed.ManifoldEdges().empty());
    EXPECT_EQ(collapsed.BorderEdges().size(), 3u);
    EXPECT_EQ(collapsed.TrianglesListShadowCasters().size(), 1u);
}

TEST_F(ShadowVolumes, OpenShapesMayBeClosedTogether)
{
    // Each half has two triangles with one edge in common, which leaves 4 border edges on either
    // side that match those of the other.
    const std::string halves = "Shape { " + Faces("0 2 1, 0 1 3") + " } DEF Mover Transform { children Shape { " +
                               Faces("1 2 3, 2 0 3") + " } }";
    Load(halves);
    EXPECT_TRUE(Scene.InternalDetectedWholeSceneManifold());

    // The border edges no longer meet once one half is moved, although neither shape has changed
    // its own points.
    Scene.Node<TTransformNode>("Mover").SetTranslation({9, 0, 0});
    Scene.FinishTransformationChanges();
    EXPECT_FALSE(Scene.InternalDetectedWholeSceneManifold(true));

    LoadShape("geometry Box {}");
    EXPECT_FALSE(Scene.InternalDetectedWholeSceneManifold());

    // The lone triangle comes first and can never be closed, so the search ends before the halves
    // are paired.
    Load("Transform { translation 9 0 0 children Shape { " + Faces("0 1 2") + " } } " + halves);
    EXPECT_FALSE(Scene.InternalDetectedWholeSceneManifold());
    EXPECT_EQ(PairedCount(Shape(1)), 0u);

    // With this set the search goes on after a failure, so the 4 edges of the first half are
    // paired even though the scene as a whole stays open.
    const TScopedValue checkAll(WholeSceneManifoldCheckAll, true);
    EXPECT_FALSE(Scene.InternalDetectedWholeSceneManifold(true));
    EXPECT_EQ(PairedCount(Shape(1)), 4u);
}

// The first light marked as main wins, and the unmarked one before it is passed over. The fourth
// component tells a position (1) from a direction (0), and the direction comes back with unit
// length. Unmarking the lamp hands the role to the directional light.
TEST_F(ShadowVolumes, TheMainLightFollowsItsFieldsAndItsTransform)
{
    Load(R"(
        PointLight { shadowVolumes TRUE }
        DEF Mover Transform { children DEF Lamp PointLight { shadowVolumes TRUE shadowVolumesMain TRUE location 1 0 0 } }
        DirectionalLight { shadowVolumes TRUE shadowVolumesMain TRUE direction 0 -2 0 })");
    EXPECT_THAT(Scene.InternalMainLightForShadowVolumes(), Optional(TVector4(1, 0, 0, 1)));

    Scene.Node<TTransformNode>("Mover").SetTranslation({0, 5, 0});
    Scene.FinishTransformationChanges();
    EXPECT_THAT(Scene.InternalMainLightForShadowVolumes(), Optional(TVector4(1, 5, 0, 1)));

    Scene.Node<TPointLightNode>("Lamp").SetLocation({2, 0, 0});
    EXPECT_THAT(Scene.InternalMainLightForShadowVolumes(), Optional(TVector4(2, 5, 0, 1)));

    Scene.Node<TPointLightNode>("Lamp").SetShadowVolumesMain(false);
    EXPECT_THAT(Scene.InternalMainLightForShadowVolumes(), Optional(TVector4(0, -1, 0, 0)));

    Load("PointLight {}");
    EXPECT_FALSE(Scene.InternalMainLightForShadowVolumes());
}

} // namespace
} // namespace tarn
