/*
 * Exercises one camera's projection, picking ray, frustum, animated moves and design-time lines
 * without opening a window. The fixture puts the camera in a test root and computes projections
 * for a fixed 800 by 600 viewport. Each test first changes properties and then asks for a
 * projection, a ray or an update, so that the answer reflects the state at that moment.
 */
#include "TestWorld.h"
#include "base/Guards.h"
#include "transform/camera/CameraGizmo.h"

namespace tarn {
namespace {

struct Camera : TWorldTest {
    TTarnCamera& Eye = Root.Put<TTarnCamera>(Root);
    // Being an event instead of a stored box, this lets blocks added or moved later count in the
    // next projection.
    TBox3DEvent WorldBox = Bind<&TTarnTransform::BoundingBox>(&Root);
    int Changes = 0;

    TProjection Project() { return Eye.InternalProjection(WorldBox, WorldBox, 800, 600); }
    void CountChange(TTarnComponent&) { ++Changes; }

    TVector2 Clipping(float nearDistance, float farDistance)
    {
        Eye.SetProjectionNear(nearDistance);
        Eye.SetProjectionFar(farDistance);
        const TProjection projection = Project();
        return {projection.ProjectionNear, projection.ProjectionFar};
    }
};

TEST_F(Camera, ChoosesClippingDistances)
{
    // Perspective needs a near distance above zero, so 0 and -1 are both replaced by 0.06, while
    // the far distance is passed through.
    EXPECT_EQ(Clipping(0, 0), Vector2(0.06f, 0));
    EXPECT_EQ(Clipping(-1, 50), Vector2(0.06f, 50));

    Eye.SetProjectionType(TProjectionType::ptOrthographic);
    EXPECT_EQ(Clipping(0, 0), Vector2(-10, 10));
    // Orthographic accepts a negative near distance, so -3 stays and just the zero far distance is
    // replaced.
    EXPECT_EQ(Clipping(-3, 0), Vector2(-3, 10));

    TBlock& block = Root.Put<TBlock>(Root, {0, 0, -8});
    // The block spans Z -9 to -7, which is 7 to 9 ahead of the camera; the chosen range 6 to 11
    // encloses it with a margin at both ends.
    EXPECT_THAT(Clipping(0, 0), IsNear(Vector2(6, 11)));

    block.SetTranslation({0, 0, 100});
    EXPECT_GT(Clipping(0, 0).Y, -99) << "what lies behind the camera is in view too";
}

TEST_F(Camera, FitsTheOrthographicRectangle)
{
    // A zero side follows from the other by the 4:3 viewport: width 10 gives height 10 * 600 / 800
    // = 7.5. With both sides set and no stretching, 10 by 10 widens to 13.3333, and the extra
    // 3.3333 is split between left and right. The origin is a fraction of the final size, so 0.5
    // of 800 puts the left edge at -400.
    const struct {
        TVector2 Size, Origin;
        bool Stretch;
        TFloatRectangle Expected;
    } cases[] = {
        {{0, 0}, {0.5, 0.5}, false, {-400, -300, 800, 600}},
        {{10, 0}, {0, 0}, false, {0, 0, 10, 7.5}},
        {{0, 3}, {0, 1}, false, {0, -3, 4, 3}},
        {{10, 10}, {0, 0}, false, {-1.6667f, 0, 13.3333f, 10}},
        {{10, 10}, {0, 0}, true, {0, 0, 10, 10}},
    };
    TTarnOrthographic& orthographic = Eye.Orthographic();
    for (const auto& [size, origin, stretch, expected] : cases) {
        orthographic.SetWidth(size.X);
        orthographic.SetHeight(size.Y);
        orthographic.SetOrigin(origin);
        orthographic.SetStretch(stretch);
        EXPECT_THAT(Project().Dimensions, IsNear(expected, 1e-3));
    }

    orthographic.SetScale(0);
    Project();
    // A second projection must not repeat the warnings, or they would flood the log on every
    // frame.
    Project();
    EXPECT_EQ(Warnings.Texts().size(), 2u) << "one of the scale, one of the size";
}

TEST_F(Camera, ReportsEveryChangeOfViewAndProjection)
{
    Eye.InternalOnCameraChanged = Bind<&Camera::CountChange>(this);
    Eye.SetTranslation({1, 0, 0});
    Eye.Perspective().SetFieldOfView(1);
    Eye.Perspective().SetFieldOfView(1);
    Eye.Orthographic().SetWidth(4);
    Project();
    // The move, the first field of view and the width count, the last even though the camera is in
    // perspective. Setting an equal angle and computing a projection do not.
    EXPECT_EQ(Changes, 3);
}

TEST_F(Camera, RayAndFrustumAreInWorldSpace)
{
    Root.SetTranslation({0, 5, 0});
    Eye.SetDirection({1, 0, 0});
    Eye.SetProjectionMatrix(Project().Matrix(4.0f / 3));

    // The pixel's centre is half a unit further on: 499.5 + 0.5 - 100 = 400, half of 800, so the
    // ray runs exactly along the view direction.
    const TRay ray = Eye.CustomRay({100, 50, 800, 600}, {499.5, 349.5}, Project());
    EXPECT_THAT(ray.Origin, IsNear(Vector3(0, 5, 0)));
    EXPECT_THAT(ray.Direction, IsNear(Vector3(1, 0, 0)));
    EXPECT_TRUE(Eye.Frustum().SphereCollisionPossibleSimple({3, 5, 0}, 0.01f));
    // In the camera's parent space this point would lie straight ahead; in world space it is 5
    // below the axis at a depth of 3.
    EXPECT_FALSE(Eye.Frustum().SphereCollisionPossibleSimple({3, 0, 0}, 0.01f));
}

TEST_F(Camera, AnimatesToAView)
{
    Eye.AnimateTo(Eye, 1);
    EXPECT_FALSE(Eye.Animation());

    Eye.AnimateTo({{10, 0, 0}, {0, 0, 1}, {0, 1, 0}}, 1);
    Eye.Update(0.5f);
    EXPECT_THAT(Eye.Translation(), IsNear(Vector3(5, 0, 0)));
    // The plain average of the opposite directions -Z and +Z is the zero vector, so the turn needs
    // more than linear blending.
    EXPECT_NEAR(Eye.Direction().Length(), 1, 1e-5) << "halfway through turning about";
    Eye.Update(0.6f);
    EXPECT_FALSE(Eye.Animation());
    EXPECT_THAT(Eye.Direction(), IsNear(Vector3(0, 0, 1)));

    Eye.AnimateTo({{1, 2, 3}, {0, 0, 1}, {0, 1, 0}}, 0);
    // A duration of zero still takes one update to arrive, and must not divide by that zero.
    Eye.Update(0);
    EXPECT_EQ(Eye.Translation(), Vector3(1, 2, 3));
    EXPECT_FALSE(Eye.Animation());
}

TEST_F(Camera, GizmoFollowsTheProjection)
{
    std::vector<size_t> lineCounts;
    const TScopedValue designing(TarnApplicationMode, TTarnApplicationMode::appDesign);
    const TScopedValue factory(CameraGizmoFactory, [&] {
        return TCameraGizmo{std::make_unique<TTarnTransform>(),
                            [&](auto ends) { lineCounts.push_back(ends.size() / 2); }};
    });
    EXPECT_EQ(TTarnCamera(TTarnCamera::TGizmoUse::Never).Count(), 0u);

    TTarnCamera& edited = Root.Put<TTarnCamera>(Root);
    edited.SetProjectionType(TProjectionType::ptOrthographic);
    TTestRenderParams params;
    params.ProjectionBoxWithoutGizmos = WorldBox;
    params.ProjectionViewportWidth = params.ProjectionViewportHeight = 100;
    Root.Render(params);
    Root.Render(params);

    // Creation, the switch to orthographic and two renders yield two sets of lines in all, so the
    // lines are not rebuilt at each render.
    EXPECT_THAT(lineCounts, testing::ElementsAre(10, 14));
    EXPECT_THAT(CameraGizmoLines(edited).back(), IsNear(Vector3(60, 100, 10), 1e-4));
}

} // namespace
} // namespace tarn
