/*
 * Checks that projection matrices, the rays shot through pixels and the fitting of a field of view
 * agree with each other. The matrices map the visible volume to a cube from -1 to 1, looking along
 * -Z. A ray through a pixel is verified by projecting a point of it back, which ties the two
 * calculations together for each projection type. The field of view is first fitted to the
 * window's sides and then handed to the projection.
 */
#include "math/Projection.h"

#include "math/FieldOfView.h"
#include "math/RaysWindow.h"
#include "support/MathMatchers.h"

namespace tarn {
namespace {

using enum TProjectionTypeCore;
using enum TFieldOfViewAxis;

TEST(Projection, TakesTheVisibleVolumeToTheUnitCube)
{
    const TMatrix4 ortho = OrthoProjectionMatrix({100, 0, 800, 600}, -1, 3);
    // The near depth -1 lies behind the viewer, at z = +1, because depth is counted along -Z.
    EXPECT_THAT(ortho.MultPoint(Vector3(100, 0, 1)), IsNear(Vector3(-1, -1, -1)));
    EXPECT_THAT(ortho.MultPoint(Vector3(900, 600, -3)), IsNear(Vector3(1, 1, 1)));

    const TMatrix4 perspective = PerspectiveProjectionMatrixDeg(90, 2, 1, 100);
    // Half of 90 degrees has the tangent 1, so at depth 1 the volume is 1 high and, at the ratio
    // 2, 2 wide to each side.
    EXPECT_THAT(perspective.MultPoint(Vector3(-2, -1, -1)), IsNear(Vector3(-1, -1, -1)));
    EXPECT_THAT(perspective.MultPoint(Vector3(200, 100, -100)), IsNear(Vector3(1, 1, 1)));

    // A far distance of 0 means no far plane: depth 1000 gives 1 - 2 / 1000 = 0.998, approaching
    // 1.
    const TMatrix4 endless = PerspectiveProjectionMatrixDeg(90, 1, 1, 0);
    EXPECT_THAT(endless.MultPoint(Vector3(0, 0, -1000)), IsNear(Vector3(0, 0, 0.998)));
}

TEST(RaysWindow, ShootsThroughWhatIsDrawnAtThePixel)
{
    const TVector2 angles = InternalFieldOfView(1, faVertical, 8, 4);
    for (const TProjectionTypeCore type : {ptOrthographic, ptPerspective, ptFrustum}) {
        const TProjection projection{type, angles, {-1, -2, 4, 3}, 0.25, 50};
        const TRay ray = PrimaryRay(6, 0, 8, 4, {}, {0, 0, -1}, {0, 1, 0}, projection);
        // The ray goes through the pixel's middle: 6.5 / 8 * 2 - 1 = 0.625 and 0.5 / 4 * 2 - 1 =
        // -0.75.
        EXPECT_THAT(projection.Matrix(2).MultPoint(ray.PointAt(5)).XY(), IsNear(Vector2(0.625, -0.75)));
    }
}

TEST(RaysWindow, FollowsTheCameraAndStraightensItsUp)
{
    const TProjection projection{ptPerspective, {Pi / 2, Pi / 2}, {}, 1, 0};
    // The up vector leans towards the view direction; straightened it is 0 1 0, which puts the
    // right side on +Z. Pixel 1 1 of 2 x 2 is 0.5 off the middle both ways.
    const TRay ray = PrimaryRay(1, 1, 2, 2, {1, 2, 3}, {1, 0, 0}, {0.6, 0.8, 0}, projection);
    EXPECT_EQ(ray.Origin, Vector3(1, 2, 3));
    EXPECT_THAT(ray.Direction, IsNear(Vector3(1, 0.5, 0.5).Normalize()));
}

TEST(FieldOfView, AppliesTheAngleToTheChosenSide)
{
    constexpr float Angle = 0.7853982;
    // The tangent of the half angle follows the ratio of the sides, not the angle: 2 *
    // atan(tan(Angle / 2) * 4 / 3) is 1.0092, and with 3 / 4 it is 0.6024.
    constexpr float Wider = 1.0092;
    constexpr float Narrower = 0.6024;
    const std::tuple<TFieldOfViewAxis, TVector2, TVector2> landscapeAndPortrait[] = {
        {faSmallest, {Wider, Angle}, {Angle, Wider}},
        {faLargest, {Angle, Narrower}, {Narrower, Angle}},
        {faHorizontal, {Angle, Narrower}, {Angle, Wider}},
        {faVertical, {Wider, Angle}, {Narrower, Angle}}};

    for (const auto& [axis, landscape, portrait] : landscapeAndPortrait) {
        EXPECT_THAT(InternalFieldOfView(Angle, axis, 800, 600), IsNear(landscape, 1e-3));
        EXPECT_THAT(InternalFieldOfView(Angle, axis, 600, 800), IsNear(portrait, 1e-3));
    }
    // Half of 3.2 is past a right angle, where the tangent turns negative, so the angle is cut to
    // Pi - 0.01 first.
    EXPECT_THAT(InternalFieldOfView(3.2, faSmallest, 1e9, 1), IsNear(Vector2(Pi, Pi - 0.01)));
}

TEST(FieldOfView, WidensAnOrthographicExtentAroundItsMiddle)
{
    EXPECT_EQ(InternalFieldOfView({0, 0, 2, 2}, 800, 400), FloatRectangle(-1, 0, 4, 2));
    EXPECT_EQ(InternalFieldOfView({0, 0, 2, 2}, 400, 800), FloatRectangle(0, -1, 2, 4));
    // Without a width the extent comes back as it is, not widened to the window's ratio.
    EXPECT_EQ(InternalFieldOfView({0, 0, 0, 1}, 800, 400), FloatRectangle(0, 0, 0, 1));
}

} // namespace
} // namespace tarn
