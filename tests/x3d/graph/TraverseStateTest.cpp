#include "x3d/graph/traverse/TraverseState.h"

#include "x3d/graph/MaterialInfo.h"
#include "x3d/graph/NodeObserver.h"
#include "x3d/nodes/lighting/LightingNodes.h"
#include "x3d/nodes/networking/AnchorNode.h"
#include "x3d/nodes/pointingdevicesensor/TouchSensorNode.h"
#include "x3d/nodes/vrml1/MaterialNode_1.h"
#include "x3d/nodes/vrml1/SpotLightNode_1.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace tarn {
namespace {

struct TPlainPhong : TPhongMaterialInfo {
    TTarnColorRGB DiffuseColor() const override { return {1, 0.5f, 0}; }
    TTarnColorRGB SpecularColor() const override { return {0, 0, 1}; }
    TTarnColorRGB AmbientColor() const override { return {0, 0.25f, 0}; }
    TTarnColorRGB EmissiveColor() const override { return {}; }
    TTarnColorRGB ReflectionColor() const override { return {}; }
    float Shininess() const override { return 2.0f / 128; }
    bool ReflectedHighlight() const override { return Reflected; }
    float Transparency() const override { return 0.5f; }
    void SetDiffuseColor(const TTarnColorRGB&) override {}
    void SetSpecularColor(const TTarnColorRGB&) override {}
    void SetEmissiveColor(const TTarnColorRGB&) override {}
    void SetTransparency(float) override {}
    TMainTexture MainTexture(const TAppearanceNode*, const TVRML1State&, TAbstractGeometryNode*) const override
    {
        return {};
    }

    bool Reflected = false;
};

/// At the origin of a floor, from a light 2 above it whose axis is `tilt` radians off the vertical.
TTarnColorRGB Shine(TAbstractLightNode& light, float tilt = 0, const TVector3& camera = {0, 5, 0},
                    const TPlainPhong& material = {})
{
    const TLightInstance instance = {
        .Node = &light, .Location = {0, 2, 0}, .Direction = {std::sin(tilt), -std::cos(tilt), 0}};
    return instance.Contribution({0, 0, 0}, {0, -1, 0, 0}, &material, camera, {0.5f, 1, 1});
}

TEST(LightInstance, AddsAmbientDiffuseAndSpecularLight)
{
    const auto sun = MakeNode<TDirectionalLightNode>();
    sun->SetAmbientIntensity(1);
    EXPECT_EQ(Shine(*sun), TTarnColorRGB(0.5f, 0.75f, 1));
    EXPECT_NEAR(Shine(*sun, 0, {5, 0, 0}).Z, 0.5f, 1e-6);
    sun->SetOn(false);
    EXPECT_TRUE(Shine(*sun).IsPerfectlyZero());

    const auto lamp = MakeNode<TPointLightNode>();
    lamp->SetAttenuation({2, 1, 1});
    EXPECT_EQ(Shine(*lamp).Z, 0.125f);
}

TEST(LightInstance, AReflectedHighlightFallsOffByTheReflectedLight)
{
    // Light from above, the eye at 45 degrees: the reflected light meets it at 45, the half way vector the normal at
    // 22.5.
    const auto sun = MakeNode<TDirectionalLightNode>();
    TPlainPhong reflected;
    reflected.Reflected = true;
    EXPECT_NEAR(Shine(*sun, 0, {5, 5, 0}, reflected).Z, 0.5f, 1e-5);
    EXPECT_NEAR(Shine(*sun, 0, {5, 5, 0}).Z, std::pow(std::cos(std::numbers::pi_v<float> / 8), 2.0f), 1e-5);
}

TEST(LightInstance, SpotsFadeByTheRuleOfTheirVersion)
{
    const auto spot = MakeNode<TSpotLightNode>();
    spot->SetBeamWidth(0.2f);
    spot->SetCutOffAngle(0.6f);
    EXPECT_EQ(Shine(*spot, 0.1f).Z, 1);
    EXPECT_NEAR(Shine(*spot, 0.5f).Z, 0.25f, 1e-5);
    EXPECT_EQ(Shine(*spot, 0.7f).Z, 0);

    const auto old = MakeNode<TSpotLightNode_1>();
    old->SetDropOffRate(1.0f / 128);
    EXPECT_NEAR(Shine(*old, 0.5f).Z, std::cos(0.5f), 1e-5);
    EXPECT_EQ(Shine(*old, 0.8f).Z, 0);
}

TEST(TraverseState, CopiesShareListsUntilTheyChange)
{
    const auto light = MakeNode<TPointLightNode>("Lamp");
    TX3DGraphTraverseState outer;
    outer.Lights.Add({.Node = light.Get()});

    TX3DGraphTraverseState inner = outer;
    EXPECT_TRUE(inner.Lights.SharesWith(outer.Lights));
    inner.Lights.EditItems()[0].Transform.Data[3].X = 1;
    EXPECT_FALSE(inner.Lights.Equals(outer.Lights));
    EXPECT_EQ(inner.Lights.IndexOfNode(light.Get()), 0);
    EXPECT_EQ(outer.Lights.FindName("Lamp")->Transform, TMatrix4::Identity());
    EXPECT_TRUE(inner.Equals(outer, false));

    inner.Transformation.Transform.Data[3].X = -0.0f;
    EXPECT_FALSE(inner.Equals(outer, false));
    EXPECT_TRUE(inner.Equals(outer, true));
}

TEST(TraverseState, HoldsItsOwnVrml1Nodes)
{
    TX3DGraphTraverseState state;
    state.VRML1State.SetOwnNode(TVRML1StateNode::vsMaterial, MakeNode<TMaterialNode_1>());
    const TNodeObserver<TX3DNode> material = &state.VRML1State.Material();
    EXPECT_FALSE(state.Equals({}, true));

    state = {};
    EXPECT_FALSE(material);
}

TEST(TraverseState, SensorsFollowTheTransformationOfTheirGroup)
{
    const auto anchor = MakeNode<TAnchorNode>();
    const auto sensor = MakeNode<TTouchSensorNode>();
    sensor->SetEnabled(false);
    TX3DGraphTraverseState shape;
    shape.PointingDeviceSensors.Add(*anchor);
    shape.PointingDeviceSensors.Add(*sensor);

    TX3DGraphTraverseState moved = shape;
    moved.PointingDeviceSensors.Restart({.Scale = 3});
    shape.AssignTransform(moved);
    EXPECT_EQ(shape.PointingDeviceSensors.Transformation().Scale, 3);
    EXPECT_EQ(shape.PointingDeviceSensors.Items().size(), 2);
    EXPECT_EQ(shape.PointingDeviceSensors.EnabledCount(), 1);
}

} // namespace
} // namespace tarn
