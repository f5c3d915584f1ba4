/*
 * Checks what reaches a transform while the tree is walked for drawing, for shadow volumes and for
 * resources, and how a reference draws a transform a second time. A probe block notes the state it
 * receives at each visit, so the tests can count visits and compare positions after the walk. The
 * last test covers the text of the statistics.
 */
#include "TestWorld.h"
#include "transform/design/TransformReference.h"

namespace tarn {
namespace {

using testing::ElementsAre;
using Render = TWorldTest;

/// Notes what each walk brings to it.
struct TProbe : TBlock {
    // There is one entry for each drawing, holding the world position of the probe's own origin,
    // so the size also counts the drawings.
    std::vector<TVector3> Origins;
    TVector3 CameraPosition;
    TDepthRange DepthRange{};
    bool InFrustum = false;
    int ShadowVolumes = 0;
    int ContextCloses = 0;

    void LocalRender(TRenderParams& params) override
    {
        Origins.push_back(params.Transformation->Transform.MultPoint(TVector3()));
        CameraPosition = params.LocalCameraPosition();
        DepthRange = params.DepthRange;
        // The box is in local coordinates, so this is right only if the walk has brought the
        // frustum into local space too.
        InFrustum = params.Frustum->Box3DCollisionPossibleSimple(Box);
    }

    void LocalRenderShadowVolume(TRenderParams&, TBaseShadowVolumeRenderer&) override { ++ShadowVolumes; }
    void GLContextClose() override { ++ContextCloses; }
};

TEST_F(Render, CarriesTransformationFrustumAndLayerDown)
{
    TTarnTransform& turned = Root.Put(Root);
    turned.SetRotation({0, 1, 0, QuarterTurn});
    turned.RenderLayer = TRenderLayer::rlFront;
    TProbe& ahead = Root.Put<TProbe>(turned, {10, 0, 0});
    TProbe& behind = Root.Put<TProbe>(Root, {0, 0, 10});

    TTestRenderParams params;
    Root.Render(params);

    // A quarter turn about Y takes +X to -Z, so the child at X 10 lands 10 ahead of the camera.
    // Seen from the child, the camera is at X -10.
    EXPECT_THAT(ahead.Origins, AreNear(std::vector{Vector3(0, 0, -10)}));
    EXPECT_THAT(ahead.CameraPosition, IsNear(Vector3(-10, 0, 0)));
    EXPECT_TRUE(ahead.InFrustum);
    EXPECT_EQ(ahead.DepthRange, TDepthRange::drNear);
    EXPECT_FALSE(behind.InFrustum);
    // The front layer applies to the turned group's children and must be undone before its sibling
    // is visited.
    EXPECT_EQ(behind.DepthRange, TDepthRange::drFull);
    // Comparing addresses shows that the walk has put back the state it started with.
    EXPECT_EQ(params.Transformation, &TRenderParams::IdentityTransformation);
}

TEST_F(Render, SwitchesStopTheirOwnWalk)
{
    TTarnTransform& group = Root.Put(Root);
    TProbe& probe = Root.Put<TProbe>(group);
    TTestRenderParams params;
    TBaseShadowVolumeRenderer shadows;
    const auto walk = [&] {
        Root.Render(params);
        Root.RenderShadowVolume(params, shadows);
    };

    walk();
    group.CastShadows = false;
    walk();
    group.Visible = false;
    walk();
    // The first two walks draw the probe, and just the first also visits it for shadows. Both
    // switches sit on the group, yet they stop the walk for its child.
    EXPECT_EQ(probe.Origins.size(), 2u);
    EXPECT_EQ(probe.ShadowVolumes, 1);

    Root.PrepareResources({}, {});
    // Preparing twice must not register the probe twice, or it would be told of the closing
    // context two times. The group is hidden by now, which does not keep its resources from being
    // prepared.
    Root.PrepareResources({}, {});
    ApplicationProperties().OnGLContextCloseObject.ExecuteAll();
    EXPECT_EQ(probe.ContextCloses, 1);
}

TEST_F(Render, ReferenceShowsATransformAgain)
{
    TProbe& original = Root.Put<TProbe>(Root, {5, 0, 0});
    original.SetScale({2, 2, 2});
    TProbe& editorMark = Root.Put<TProbe>(Root);
    editorMark.InternalExistsOnlyInMeaningfulParents = true;
    // The editor mark is drawn in its own place but not through this reference, which is why its
    // count equals the number of renders.
    Root.Put<TTarnTransformReference>(Root).SetReference(&editorMark);
    auto& reference = Root.Put<TTarnTransformReference>(Root, {0, 7, 0});
    reference.SetReference(&original);

    using enum TReferenceTransformation;
    // The columns are the mode, the X at which the copy appears and the width of the reference's
    // box. The original's box is 2 wide, or 4 with its scale. The first mode comes again at the
    // end to show that nothing lingers from the others.
    const std::tuple<TReferenceTransformation, float, float> cases[] = {
        {rtIgnoreTransform, 0, 2}, {rtIgnoreTranslation, 0, 4}, {rtDoNotIgnore, 5, 4}, {rtIgnoreTransform, 0, 2}};
    TTestRenderParams params;
    for (const auto& [transformation, x, size] : cases) {
        reference.ReferenceTransformation = transformation;
        Root.Render(params);
        // The first origin is the original drawn in its own place, the second is the copy moved up
        // by the reference.
        EXPECT_THAT(std::exchange(original.Origins, {}), AreNear(std::vector{Vector3(5, 0, 0), Vector3(x, 7, 0)}));
        EXPECT_NEAR(reference.BoundingBox().SizeX(), size, 1e-5);
    }
    EXPECT_EQ(editorMark.Origins.size(), std::size(cases));

    reference.SetExists(false);
    EXPECT_TRUE(original.ExistsInRoot());
    // Being shown elsewhere does not change the original's parent, and hiding the reference does
    // not hide the original.
    EXPECT_EQ(original.Parent(), &Root);

    reference.SetExists(true);
    original.Free();
    // Freeing the original must clear the pointer, or the reference would keep a dangling one.
    EXPECT_EQ(reference.Reference(), nullptr);
    EXPECT_TRUE(reference.BoundingBox().IsEmpty());
}

TEST_F(Render, ReferenceRefusesCyclesAndOtherWorlds)
{
    TTestRoot other;
    auto& reference = Root.Put<TTarnTransformReference>(Root);
    auto& second = Root.Put<TTarnTransformReference>(Root);
    second.SetReference(&reference);

    EXPECT_ERROR(reference.SetReference(&reference), EError, "set to itself");
    EXPECT_ERROR(reference.SetReference(&Root), EError, "as it is a parent of");
    // The second reference already shows the first, so this link would make the walk go round
    // endlessly.
    EXPECT_ERROR(reference.SetReference(&second), EError, "as it is a parent of");
    EXPECT_ERROR(second.SetReference(&other.Put(other)), EError, "different viewport");
    // A refused assignment leaves the earlier reference in place.
    EXPECT_EQ(second.Reference(), &reference);
}

TEST_F(Render, StatisticsNameOcclusionBoxesOnlyWhenThereAreSome)
{
    // The extra parentheses keep the commas within the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((TRenderStatistics{10, 20, 3, 0, 2, 5, 7}).ToString(),
              "Shapes 10 (with blending: 3) / 20, Scenes: 2 / 5, Draw calls: 7");
    EXPECT_THAT((TRenderStatistics{10, 20, 3, 4, 2, 5, 7}).ToString(),
                testing::HasSubstr("3) (+ 4 boxes for occlusion query) / 20"));
}

} // namespace
} // namespace tarn
