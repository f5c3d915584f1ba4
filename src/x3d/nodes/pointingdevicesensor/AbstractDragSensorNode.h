#pragma once

#include "math/Ray.h"
#include "math/TransformMatrices.h"
#include "x3d/nodes/pointingdevicesensor/AbstractDragSensorNodeFields.h"

#include <algorithm>

namespace tarn {

/// A sensor that follows the pointer along a surface through the point where it was pressed. The surface lies in the
/// sensor's local coordinates, and so does everything that the sensor sends: what it moves stays under the pointer
/// whatever the scale of the sensor's parents.
class TAbstractDragSensorNode : public TAbstractDragSensorNodeFields {
public:
    /// The pointer moved while the sensor is active. A ray, in the world, that misses the surface sends nothing.
    virtual void Drag(const TX3DTime& time, const TRay& ray) = 0;

protected:
    /// The sensor's space after its "axisRotation".
    static TMatrixAndInverse RotatedSpace(const TMatrix4& transform, const TMatrix4& invertedTransform,
                                          const TVector4& axisRotation);
    /// Nothing, and a line in the log, when the matrix sends the point to infinity.
    static std::optional<TVector3> LocalPoint(const TMatrix4& invertedTransform, const TVector3& worldPoint);
    /// The same for a ray of the world; its direction has length 1, so distances along it are in local units.
    static std::optional<TRay> LocalRay(const TMatrix4& invertedTransform, const TRay& worldRay);
    /// For a sensor whose matrices are not affine, as a projection makes them: its surface is then no plane or
    /// cylinder of its own space.
    static void LogInvalidDirections();

    /// A maximum below the minimum leaves the value free.
    static float Limit(float value, float min, float max) { return max >= min ? std::clamp(value, min, max) : value; }
};

} // namespace tarn
