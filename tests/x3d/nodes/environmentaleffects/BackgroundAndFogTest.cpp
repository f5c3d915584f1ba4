/*
 * Checks fog and background nodes both as values and inside a graph. Traversal hands a node the
 * scale or rotation around it, and the later calculations use what was stored then, so a test has
 * to traverse before it asks for scaled fog or a turned background. Binding is checked through a
 * recording scene that notes the requests each stack receives.
 */
#include "support/MathMatchers.h"
#include "x3d/graph/traverse/Traverse.h"
#include "x3d/nodes/environmentaleffects/EnvironmentalEffectsNodes.h"
#include "x3d/nodes/grouping/TransformNode.h"
#include "x3d/nodes/shape/ShapeNode.h"
#include "x3d/nodes/texturing/ImageTextureNode.h"
#include "x3d/support/RecordingScene.h"

#include <cmath>

namespace tarn {
namespace {

using testing::ElementsAre;
using testing::Pair;

/// Traverses the node and a shape before it, turned and doubled in size, and gives the state of the shape.
TX3DGraphTraverseState TraverseScaled(const TNodeRef& node)
{
    const auto transform = MakeNode<TTransformNode>();
    transform->SetScale({2, 2, 2});
    transform->SetRotation({0, 1, 0, 1});
    transform->SetChildren({MakeNode<TShapeNode>(), node});
    // The graph holds no image texture, so this search does not stop at the shape but goes on to
    // the node behind it. Without it the node might never receive its transformation.
    TryFindNodeState<TImageTextureNode>(*transform);
    return TryFindNodeState<TShapeNode>(*transform).value().State;
}

TEST(Fog, FadesWithDistanceOrWithDepthAlongItsDirection)
{
    const auto fog = MakeNode<TFogNode>();
    fog->SetColor({0, 0, 0});
    // White is blended towards black fog, so the red part is the visibility itself: 1 is clear, 0
    // is fully fogged.
    const auto visibility = [&](const TVector3& point) {
        return fog->ApplyFog({1, 1, 1}, {0, 0, 0}, point, TFogNode::FogTypeOrNone(fog.Get())).X;
    };
    EXPECT_EQ(visibility({5, 0, 0}), 1);

    fog->SetVisibilityRange(5);
    TraverseScaled(fog);
    // The scale of 2 turns the range of 5 into 10: 1 - 5/10 = 0.5.
    EXPECT_NEAR(visibility({5, 0, 0}), 0.5, 1e-5);
    EXPECT_EQ(visibility({10, 0, 0}), 0);
    fog->SetFogType(TFogType::ftExponential);
    // The exponential form gives exp(-d / (range - d)), here exp(-5 / (10 - 5)).
    EXPECT_NEAR(visibility({5, 0, 0}), std::exp(-1), 1e-5);

    fog->SetVolumetric(true);
    fog->SetVolumetricDirection({0, -4, 0});
    fog->SetVolumetricVisibilityStart(1);
    EXPECT_EQ(visibility({50, 3, 0}), 1);
    // Depth counts along the normalized direction, so x = 50 has no effect and the length 4 does
    // not stretch it. The start is scaled to 2, leaving 7 - 2 = 5 of the range of 10. The point at
    // y = 3 lies before the start and stays clear.
    EXPECT_NEAR(visibility({50, -7, 0}), std::exp(-1), 1e-5);
}

TEST(Fog, ALocalOneCoversItsGroupWhileItIsEnabled)
{
    const auto bound = MakeNode<TFogNode>();
    const auto local = MakeNode<TLocalFogNode>();
    const TX3DGraphTraverseState state = TraverseScaled(local);
    EXPECT_EQ(ShapeFog(state, bound->FogFunctionality()), local->FogFunctionality());
    EXPECT_FLOAT_EQ(local->Fog().TransformScale, 2);

    // The state is not traversed again: whether the local fog is enabled is looked up when the
    // shape asks for its fog.
    local->SetEnabled(false);
    EXPECT_EQ(ShapeFog(state, bound->FogFunctionality()), bound->FogFunctionality());
}

TEST(Background, MakesTexturesForTheSidesWithAUrlAndOnlyTurns)
{
    const auto background = MakeNode<TBackgroundNode>("", "file:///models/sky.x3d");
    background->SetFrontUrl({"front.png"});
    // A side without a URL has no texture node at all.
    EXPECT_FALSE(background->Texture(TBackgroundSide::bsBack));

    const auto front = background->Texture(TBackgroundSide::bsFront);
    EXPECT_EQ(front->PathFromBaseUrl(NodeCast<TImageTextureNode>(front)->Url().at(0)), "file:///models/front.png");

    TraverseScaled(background);
    // The surrounding scale of 2 is dropped and the rotation alone is kept.
    EXPECT_THAT(background->TransformRotation(), IsNear(Vector4(0, 1, 0, 1), 1e-4));
}

TEST(Background, BindsOnItsOwnStackAsFogDoes)
{
    TRecordingScene scene;
    const auto background = scene.Make<TTextureBackgroundNode>();
    const auto fog = scene.Make<TFogNode>();
    background->SetBound(true);
    fog->SetBound(false);

    EXPECT_THAT(scene.Backgrounds.Requests, ElementsAre(Pair(background.Get(), true)));
    EXPECT_THAT(scene.Fogs.Requests, ElementsAre(Pair(fog.Get(), false)));
    EXPECT_EQ(scene.VisibleChangeCount, 2);
}

} // namespace
} // namespace tarn
