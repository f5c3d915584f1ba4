/*
 * Turns pixel positions into rays. The constructor does the work that is the same for all pixels,
 * the camera's axes and the visible window; PrimaryRay then only maps a pixel into that window and
 * adds up the axes.
 */
#include "math/RaysWindow.h"

#include "base/Errors.h"
#include "math/Directions.h"

namespace tarn {
namespace {

TFloatRectangle WindowAtUnitDistance(const TProjection& projection)
{
    switch (projection.ProjectionType) {
    case TProjectionTypeCore::ptOrthographic: return projection.Dimensions;
    case TProjectionTypeCore::ptPerspective: {
        const auto half = TVector2::Generate([&](int i) { return std::tan(projection.PerspectiveAnglesRad[i] / 2.0); });
        return {-half.X, -half.Y, 2 * half.X, 2 * half.Y};
    }
    // Dimensions are measured on the near plane, and similar triangles carry them to distance 1,
    // so the near distance must not be 0.
    case TProjectionTypeCore::ptFrustum: return projection.Dimensions.ScaleAround0(1 / projection.ProjectionNear);
    }
    throw EInternalError("TRaysWindow.CreateDescendant:ProjectionType?");
}

} // namespace

// Members are initialized in the order of their declaration. FCamSide is computed from
// FCamDirection and FCamUp, so it must stay declared after them.
TRaysWindow::TRaysWindow(const TVector3& camPosition, const TVector3& camDirection, const TVector3& camUp,
                         const TProjection& projection)
    : FCamPosition(camPosition), FCamDirection(camDirection), FCamUp(MakeVectorOrthogonal(camUp, camDirection)),
      FCamSide(CrossProduct(FCamDirection, FCamUp)), FWindow(WindowAtUnitDistance(projection)),
      FOrthographic(projection.ProjectionType == TProjectionTypeCore::ptOrthographic)
{}

TRay TRaysWindow::PrimaryRay(float x, float y, float screenWidth, float screenHeight) const
{
    // The 0.5 moves from the pixel's corner to its centre: with a width of 4 and a window from -1
    // to 1, x = 0 lands at -0.75.
    const TVector3 offset = FCamSide * float(MapRange(x + 0.5, 0, screenWidth, FWindow.Left, FWindow.Right())) +
                            FCamUp * float(MapRange(y + 0.5, 0, screenHeight, FWindow.Bottom, FWindow.Top()));
    if (FOrthographic)
        return {FCamPosition + offset, FCamDirection};
    return {FCamPosition, (offset + FCamDirection).Normalize()};
}

TRay PrimaryRay(float x, float y, float screenWidth, float screenHeight, const TVector3& camPosition,
                const TVector3& camDirection, const TVector3& camUp, const TProjection& projection)
{
    return TRaysWindow(camPosition, camDirection, camUp, projection).PrimaryRay(x, y, screenWidth, screenHeight);
}

} // namespace tarn
