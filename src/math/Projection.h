#pragma once

#include "math/Matrix.h"
#include "math/Rectangle.h"
#include "math/Vector.h"

// Projection matrices take eye space, where the camera looks along -Z, to clip space with depth -1 at the near plane
// and +1 at the far one. A perspective or frustum projection with a far distance of 0 has no far plane.

namespace tarn {

enum class TProjectionTypeCore { ptOrthographic, ptPerspective, ptFrustum };

/// Marks a choice that is offered to users, which ptFrustum is not.
using TProjectionType = TProjectionTypeCore;

struct TProjection {
    TProjectionTypeCore ProjectionType = TProjectionTypeCore::ptOrthographic;
    /// For ptPerspective: the full horizontal and vertical angles of view.
    TVector2 PerspectiveAnglesRad;
    /// What is visible, in eye space: for ptOrthographic at any depth, for ptFrustum on the near plane.
    TFloatRectangle Dimensions;
    float ProjectionNear = 0;
    float ProjectionFar = 0;

    /// For ptPerspective, the aspect ratio (width by height) stands in for the horizontal angle.
    TMatrix4 Matrix(float aspectRatio) const;

    constexpr bool Initialized() const { return Dimensions.Width != 0 && Dimensions.Height != 0; }
};

TMatrix4 OrthoProjectionMatrix(const TFloatRectangle& dimensions, float zNear, float zFar);
TMatrix4 FrustumProjectionMatrix(const TFloatRectangle& dimensions, float zNear, float zFar);
TMatrix4 PerspectiveProjectionMatrixRad(float fieldOfViewY, float aspectRatio, float zNear, float zFar);
TMatrix4 PerspectiveProjectionMatrixDeg(float fieldOfViewY, float aspectRatio, float zNear, float zFar);

/// The angle of view along the second axis of a viewport, from that along the first and the ratio of their sizes.
float AdjustViewAngleRadToAspectRatio(float firstViewAngleRad, float secondToFirstRatio);

} // namespace tarn
