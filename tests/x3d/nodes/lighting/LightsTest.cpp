/*
 * Checks which shapes a light reaches, how its position passes between local and world space, and
 * the numbers derived from its fields for projection, attenuation and spot shape. World values
 * need a traversal first, which tells the light its transformation in the graph; the scene's own
 * transformation is then applied on top. The later tests need neither and ask a single light
 * directly.
 */
#include "math/Rectangle.h"
#include "support/MathMatchers.h"
#include "support/Warnings.h"
#include "x3d/graph/traverse/Traverse.h"
#include "x3d/nodes/grouping/GroupingNodes.h"
#include "x3d/nodes/lighting/LightingNodes.h"
#include "x3d/nodes/shape/ShapeNode.h"
#include "x3d/support/RecordingScene.h"

namespace tarn {
namespace {

TEST(Lights, ALocalOneReachesItsEarlierSiblingsAndNothingOutside)
{
    const auto spot = MakeNode<TSpotLightNode>();
    spot->SetGlobal(false);
    spot->SetLocation({1, 0, 0});
    const auto scaled = MakeNode<TTransformNode>();
    scaled->SetScale({2, 2, 2});
    // The spot light comes after the shape it must light. The point light is left global, so it
    // does not appear in the shape's list.
    scaled->SetChildren({MakeNode<TShapeNode>(), spot, MakeNode<TPointLightNode>()});
    const auto root = MakeNode<TGroupNode>();
    root->SetChildren({scaled, MakeNode<TShapeNode>()});

    std::vector<TLightInstancesList> lights;
    Traverse(*root, TShapeNode::ClassInfo, [&](TX3DNode&, TX3DGraphTraverseStateStack& stack, const TTraversingInfo*) {
        lights.push_back(stack.Top().Lights);
        return TTraversal::Continue;
    });

    ASSERT_EQ(lights.size(), 2u);
    ASSERT_EQ(lights[0].size(), 1u);
    // The scale of 2 applies to the location and to the default radius of 100, while the direction
    // keeps unit length.
    EXPECT_THAT(lights[0][0].Location, IsNear(Vector3(2, 0, 0)));
    EXPECT_THAT(lights[0][0].Direction, IsNear(Vector3(0, 0, -1)));
    EXPECT_FLOAT_EQ(lights[0][0].Radius, 200);
    EXPECT_TRUE(lights[1].empty());
}

TEST(Lights, WorldValuesGoThroughTheGraphAndThenTheScene)
{
    TRecordingScene scene;
    const auto light = scene.Make<TPointLightNode>();
    light->SetLocation({1, 0, 0});
    const auto scaled = MakeNode<TTransformNode>();
    scaled->SetScale({2, 2, 2});
    scaled->SetChildren({light});
    // There is no shape to find, so the search walks the whole graph and passes the light. The
    // walk is what matters here, not its result.
    TryFindNodeState<TShapeNode>(*scaled);

    TCapturedWarnings warnings;
    EXPECT_THAT(light->ProjectionWorldLocation(), IsNear(Vector3(2, 0, 0)));
    light->InverseTransform();
    EXPECT_EQ(warnings.Texts().size(), 1u);

    scene.World = TTransformation{TranslationMatrix({0, 5, 0}), TranslationMatrix({0, -5, 0})};
    EXPECT_THAT(light->ProjectionWorldLocation(), IsNear(Vector3(2, 5, 0)));
    light->SetProjectionWorldLocation({0, 9, 0});
    // Going back undoes the scene first and then the graph: (0, 9, 0) less 5 is (0, 4, 0), and
    // halved it is (0, 2, 0).
    EXPECT_THAT(light->Location(), IsNear(Vector3(0, 2, 0)));
}

TEST(Lights, ProjectorsHaveUsableDefaults)
{
    TCapturedWarnings ignored;
    const auto sun = MakeNode<TDirectionalLightNode>();
    // The point is a corner of the default volume, 10 to the side and 100 deep, so it lands on a
    // corner of the projected cube.
    EXPECT_THAT(sun->GetProjectorMatrix().MultPoint(Vector3(10, -10, -100)), IsNear(Vector3(1, -1, 1)));

    const auto spot = MakeNode<TSpotLightNode>();
    spot->SetCutOffAngle(0.5f);
    // The cut-off angle runs from the axis to the edge, so the field of view is twice 0.5.
    EXPECT_THAT(spot->ProjectionMatrix(), IsNear(PerspectiveProjectionMatrixRad(1, 1, 1, 100)));
    // A light on a half space still gives a projection that tells apart the points 30 and 75 degrees aside.
    spot->SetCutOffAngle(1.570796f);
    // A point at depth 1 and X = tan(angle) lies that many degrees off the axis.
    const auto projectedX = [&](float degrees) {
        return spot->ProjectionMatrix().MultPoint(Vector3(std::tan(DegToRad(degrees)), 0, -1)).X;
    };
    // Twice this cut-off is nearly 180 degrees. Used as it is, that would squeeze both points to
    // almost 0, hence the lower bound here.
    EXPECT_GT(projectedX(30), 0.05f);
    EXPECT_LT(projectedX(75), 1);
    spot->SetCutOffAngle(0.5f);

    // The default up vector is parallel to this direction.
    spot->SetDirection({0, 3, 0});
    // With no usable up vector some other one is chosen; its length is checked but not its
    // direction.
    EXPECT_NEAR(spot->GetView().Up.Length(), 1, 1e-5);
    // A point 2 along the light is 2 in front of the view, so the length 3 of the direction must
    // not scale anything.
    EXPECT_THAT(spot->ModelviewMatrix().MultPoint(Vector3(0, 2, 0)), IsNear(Vector3(0, 0, -2)));
}

TEST(Lights, AttenuationNeverBrightens)
{
    struct TCase {
        TVector3 Factors;
        bool Attenuates;
        float AtThree;
    };

    const auto light = MakeNode<TPointLightNode>();
    for (const TCase& each :
         {TCase{{0, 0, 0}, false, 1}, {{1, 0, 0}, false, 1}, {{0.5f, 0, 0}, true, 1}, {{1, 0, 1}, true, 0.1f}}) {
        light->SetAttenuation(each.Factors);
        EXPECT_EQ(light->HasAttenuation(), each.Attenuates);
        EXPECT_FLOAT_EQ(light->CalculateAttenuation(3), each.AtThree);
    }
}

TEST(Lights, TheSpotExponentGrowsAsTheBeamNarrows)
{
    const auto spot = MakeNode<TSpotLightNode>();
    spot->SetCutOffAngle(0.8f);
    // A beam as wide as the cut-off gives 0, an even cone. A width of zero must still give a
    // finite exponent, 128.
    for (const auto& [beamWidth, exponent] : {std::pair(0.8f, 0.0f), {0.01f, 50.0f}, {0.0f, 128.0f}}) {
        spot->SetBeamWidth(beamWidth);
        EXPECT_FLOAT_EQ(spot->SpotExponentApproximate(), exponent);
    }
}

} // namespace
} // namespace tarn
