#pragma once

#include "math/Rectangle.h"
#include "math/Vector.h"

namespace tarn {

/// The side of the viewport that a field of view is given for.
enum class TFieldOfViewAxis { faSmallest, faLargest, faHorizontal, faVertical };

/// The horizontal and vertical angles of a perspective view, in radians. With faSmallest, which is what X3D
/// viewpoints use, the given angle is first kept 0.01 away from 0 and from π.
TVector2 InternalFieldOfView(float fieldOfView, TFieldOfViewAxis axis, float viewportWidth, float viewportHeight);

/// The extent of an orthographic view, widened around its middle to the proportions of the viewport. One without an
/// area is logged and returned as it is.
TFloatRectangle InternalFieldOfView(const TFloatRectangle& fieldOfView, float viewportWidth, float viewportHeight);

} // namespace tarn
