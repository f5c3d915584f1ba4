#pragma once

#include "math/Projection.h"
#include "math/Ray.h"
#include "math/Rectangle.h"

namespace tarn {

/// Makes the rays from one camera through the pixels of its window. It never changes, so threads may share it.
class TRaysWindow {
public:
    /// Direction and up are expected to have length 1; up need not be perpendicular to the direction.
    TRaysWindow(const TVector3& camPosition, const TVector3& camDirection, const TVector3& camUp,
                const TProjection& projection);

    /// The ray through the centre of a pixel, counted from the left-bottom one. Its direction is normalized, or in an
    /// orthographic projection is the camera's.
    TRay PrimaryRay(float x, float y, float screenWidth, float screenHeight) const;

private:
    TVector3 FCamPosition;
    TVector3 FCamDirection;
    TVector3 FCamUp;
    TVector3 FCamSide;
    /// What is visible at distance 1, in camera space.
    TFloatRectangle FWindow;
    bool FOrthographic;
};

/// A single ray, as for picking.
TRay PrimaryRay(float x, float y, float screenWidth, float screenHeight, const TVector3& camPosition,
                const TVector3& camDirection, const TVector3& camUp, const TProjection& projection);

} // namespace tarn
