#include "renderer/components/Background.h"
#include "renderer/components/EditorGizmo.h"
#include "renderer/components/Fog.h"
#include "renderer/components/Lights.h"
#include "renderer/components/Primitives.h"
#include "x3d/nodes/cadgeometry/QuadSets.h"
#include "x3d/nodes/environmentaleffects/BackgroundNode.h"
#include "x3d/nodes/environmentaleffects/FogNode.h"
#include "x3d/nodes/lighting/DirectionalLightNode.h"
#include "x3d/nodes/lighting/SpotLightNode.h"
#include "x3d/nodes/rendering/CoordinateNode.h"
#include "x3d/nodes/shape/AppearanceNode.h"
#include "x3d/nodes/shape/Materials.h"
#include "x3d/nodes/shape/ShapeNode.h"
#include "x3d/nodes/texturing/ImageTextureNode.h"
#include "x3d/nodes/texturing/TextureTransformNode.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numbers>

namespace tarn {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr float HalfPi = std::numbers::pi_v<float> / 2;

/// What the primitive exports: a copy of its shape.
TNodePtr<TShapeNode> ShapeOf(const TTarnAbstractPrimitive& primitive)
{
    return TNodePtr<TShapeNode>(NodeCast<TShapeNode>(primitive.InternalBuildNodeInside().Get()));
}

std::vector<std::string> UrlOf(TX3DNode* texture)
{
    return texture ? NodeCast<TImageTextureNode>(texture)->Url() : std::vector<std::string>{"(none)"};
}

/// The material of what the primitive exports, which lives as long as the copy.
template <class TMaterial>
struct TExported {
    explicit TExported(const TTarnAbstractPrimitive& primitive) : Shape(ShapeOf(primitive))
    {
        Material = NodeCast<TMaterial>(Shape->Appearance()->Material());
    }

    TNodePtr<TShapeNode> Shape;
    TMaterial* Material;
};

TEST(Primitive, MovesItsTexturesBetweenMaterialKindsAndScalesThemOnlyWhenAsked)
{
    TTarnBox box;
    {
        const TExported<TPhysicalMaterialNode> exported(box);
        ASSERT_TRUE(exported.Material);
        EXPECT_EQ(exported.Material->BaseColor(), Vector3(1, 1, 1));
        EXPECT_FALSE(exported.Material->BaseTexture());
        EXPECT_FALSE(exported.Shape->Appearance()->TextureTransform());
    }

    box.SetTexture("wall.png");
    box.SetColor({1, 0, 0, 0.25f});
    box.SetMaterial(TPrimitiveMaterial::pmUnlit);
    {
        const TExported<TUnlitMaterialNode> exported(box);
        ASSERT_TRUE(exported.Material);
        EXPECT_EQ(exported.Material->EmissiveColor(), Vector3(1, 0, 0));
        EXPECT_FLOAT_EQ(exported.Material->Transparency(), 0.75f);
        EXPECT_THAT(UrlOf(exported.Material->EmissiveTexture()), ElementsAre("wall.png"));
    }

    box.SetMaterial(TPrimitiveMaterial::pmPhysical);
    {
        const TExported<TPhysicalMaterialNode> exported(box);
        ASSERT_TRUE(exported.Material);
        EXPECT_THAT(UrlOf(exported.Material->BaseTexture()), ElementsAre("wall.png"));
    }
    box.SetTexture("");
    EXPECT_FALSE(TExported<TPhysicalMaterialNode>(box).Material->BaseTexture());

    box.SetTextureScale({2, 3});
    {
        const TExported<TPhysicalMaterialNode> exported(box);
        auto* scaled = NodeCast<TTextureTransformNode>(exported.Shape->Appearance()->TextureTransform());
        ASSERT_TRUE(scaled);
        EXPECT_EQ(scaled->Scale(), Vector2(2, 3));
    }
    box.SetTextureScale({1, 1});
    EXPECT_FALSE(ShapeOf(box)->Appearance()->TextureTransform());
}

TEST(Primitive, LaysAPlaneAcrossItsAxis)
{
    TTarnPlane plane;
    plane.SetSize({4, 2});
    const auto corners = [&plane] {
        const TNodePtr<TShapeNode> shape = ShapeOf(plane);
        auto* quads = NodeCast<TQuadSetNode>(shape->Geometry());
        return NodeCast<TCoordinateNode>(quads->Coord())->Point();
    };
    EXPECT_THAT(corners(), ElementsAre(Vector3(-1, 0, -2), Vector3(-1, 0, 2), Vector3(1, 0, 2), Vector3(1, 0, -2)));
    plane.SetAxis(T3DAxis::Z);
    EXPECT_THAT(corners(), ElementsAre(Vector3(-2, -1, 0), Vector3(2, -1, 0), Vector3(2, 1, 0), Vector3(-2, 1, 0)));
}

TEST(Primitive, KeepsTheCollisionSphereOfASphere)
{
    TTarnSphere sphere;
    EXPECT_EQ(sphere.CollisionSphereRadius, 1);
    sphere.SetRadius(3);
    EXPECT_EQ(sphere.CollisionSphereRadius, 3);
}

TEST(Background, BlendsTheGroundIntoTheSkyAcrossTheEquator)
{
    TTarnBackground background;
    const TBackgroundNode& node = background.InternalBackgroundNode();
    EXPECT_THAT(node.SkyAngle(), ElementsAre(HalfPi - 0.0125f));
    EXPECT_THAT(node.GroundAngle(), ElementsAre(HalfPi - 0.0125f, HalfPi + 0.0125f));
    EXPECT_THAT(node.GroundColor(), ElementsAre(Vector3(0, 0, 0), Vector3(0.5f, 0.5f, 0.5f), Vector3(1, 1, 1)));
    EXPECT_THAT(node.FrontUrl(), IsEmpty());

    background.SetSmoothEquator(0);
    EXPECT_THAT(node.SkyAngle(), ElementsAre(HalfPi));
    EXPECT_THAT(node.GroundAngle(), ElementsAre(HalfPi));
    EXPECT_THAT(node.GroundColor(), ElementsAre(Vector3(0, 0, 0), Vector3(0.5f, 0.5f, 0.5f)));

    background.SetTexturePositiveZ("sky.png");
    EXPECT_THAT(node.FrontUrl(), ElementsAre("sky.png"));
    EXPECT_THAT(node.BackUrl(), IsEmpty());
}

TEST(Background, TurnsWithoutMakingItsRendererAgain)
{
    TTarnBackground background;
    TBackgroundRenderer* renderer = background.InternalBackgroundRenderer();
    ASSERT_TRUE(renderer);
    background.SetRotation({1, 0, 0, 1});
    EXPECT_EQ(background.InternalBackgroundRenderer(), renderer);
}

TEST(Fog, FillsItsNode)
{
    TTarnFog fog;
    EXPECT_EQ(fog.InternalFogNode().VisibilityRange(), 100);
    EXPECT_EQ(fog.InternalFogNode().FogType(), TFogType::ftExponential);
    fog.SetVisibilityRange(7);
    fog.SetColor({1, 0, 0});
    EXPECT_EQ(fog.InternalFogNode().VisibilityRange(), 7);
    EXPECT_EQ(fog.InternalFogNode().Color(), Vector3(1, 0, 0));
}

TEST(Light, MakesADirectionalLightGlobal)
{
    TTarnDirectionalLight light;
    auto copy = light.InternalBuildNodeInside();
    auto* node = NodeCast<TDirectionalLightNode>(copy.Get());
    ASSERT_TRUE(node);
    EXPECT_TRUE(node->Global());
    EXPECT_EQ(node->Intensity(), 1);
}

TEST(Light, CastsShadowVolumesOnlyWhenAsked)
{
    TTarnSpotLight light;
    const auto shadows = [&light] {
        auto copy = light.InternalBuildNodeInside();
        auto* node = NodeCast<TSpotLightNode>(copy.Get());
        return std::pair(node->ShadowVolumesMain(), node->ShadowVolumes());
    };
    EXPECT_EQ(shadows(), std::pair(false, false));
    light.SetShadows(true);
    EXPECT_EQ(shadows(), std::pair(true, true));
    light.SetShadows(false);
    EXPECT_EQ(shadows(), std::pair(false, false));
}

TEST(EditorGizmo, HidesFromAPerspectiveCameraWithinAUnit)
{
    struct TCase {
        bool Orthographic;
        TVector3 Camera;
        bool Rendered;
    };
    for (const TCase& c :
         {TCase{false, {0, 0, 0.9f}, false}, TCase{false, {0, 0, 1.1f}, true}, TCase{true, {0, 0, 0}, true}})
        EXPECT_EQ(TInternalTarnEditorGizmo::ShouldGizmoBeRendered(c.Orthographic, {}, c.Camera), c.Rendered)
            << c.Camera.Z;
}

TEST(EditorGizmo, TakesNoRoomWhileTheWorldIsMeasured)
{
    TTarnTransform parent;
    TInternalTarnEditorGizmo& gizmo = parent.Create<TInternalTarnEditorGizmo>();
    parent.Add(gizmo);
    gizmo.SetTranslation({5, 0, 0});
    EXPECT_EQ(parent.BoundingBox(), TBox3D({4.5f, -0.5f, -0.5f}, {5.5f, 0.5f, 0.5f}));
    ++GizmosExcludedFromBoundingBox;
    EXPECT_TRUE(parent.BoundingBox().IsEmpty());
    --GizmosExcludedFromBoundingBox;
}

} // namespace
} // namespace tarn
