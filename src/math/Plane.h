#pragma once

#include "base/Errors.h"
#include "math/Matrix.h"
#include "math/Ray.h"
#include "math/Vector.h"

#include <optional>

// A plane is a TVector4 (A, B, C, D): the points with A·x + B·y + C·z + D = 0. Its direction (A, B, C) may have any
// length. A "simple plane" is perpendicular to an axis: the points whose coordinate on `axis` equals `value`.
//
// A line, ray or segment counts as parallel to a plane, and so misses it, when the dot product of their directions is
// zero within the default tolerance. One that starts on the plane hits it.

namespace tarn {

struct EPlanesParallel : EError {
    using EError::EError;
};

constexpr TVector4 PlaneThroughPoint(const TVector3& direction, const TVector3& point)
{
    return Vector4(direction, -DotProduct(direction, point));
}

/// Positive on the side that the plane's direction points to; the signed distance if the plane is normalized.
template <std::floating_point T>
constexpr double PlaneValue(const TVector<T, 4>& plane, const TVector<T, 3>& point)
{
    return WideDotProduct(plane.XYZ(), point) + plane.W;
}

/// The same plane with a direction of length 1; infinite or NaN when the direction is zero.
inline TVector4 NormalizePlane(const TVector4& plane)
{
    return plane * float(1 / Vector3Double(plane.XYZ()).Length());
}

constexpr TVector4 PlaneMove(const TVector4& plane, const TVector3& move)
{
    return Vector4(plane.XYZ(), float(PlaneValue(plane, -move)));
}

/// The plane of the transformed points, facing the transformed positive side; not normalized. Raises
/// ETransformedResultInvalid for some projective matrices.
TVector4 PlaneTransform(const TVector4& plane, const TMatrix4& matrix);

/// The plane's direction, negated if it points against `direction`.
constexpr TVector3 PlaneDirInDirection(const TVector3& planeDir, const TVector3& direction)
{
    return DotProduct(planeDir, direction) < 0 ? -planeDir : planeDir;
}

/// The plane's direction, negated if it points along `direction`.
constexpr TVector3 PlaneDirNotInDirection(const TVector3& planeDir, const TVector3& direction)
{
    return PlaneDirInDirection(planeDir, -direction);
}

/// Both vectors point to the same side of the plane, or one of them lies in it.
constexpr bool VectorsSamePlaneDirections(const TVector3& v1, const TVector3& v2, const TVector3& planeDir)
{
    const float side1 = DotProduct(v1, planeDir);
    const float side2 = DotProduct(v2, planeDir);
    return IsZero(side1) || IsZero(side2) || (side1 > 0) == (side2 > 0);
}

constexpr TVector3 PointOnPlaneClosestToPoint(const TVector4& plane, const TVector3& point)
{
    const TVector3 direction = plane.XYZ();
    return point + direction * float(-PlaneValue(plane, point) / WideDotProduct(direction, direction));
}

/// The distance is negative behind `linePoint`.
constexpr std::optional<TRayHit> TryPlaneLineIntersection(const TVector4& plane, const TVector3& linePoint,
                                                          const TVector3& lineVector)
{
    const float slope = DotProduct(lineVector, plane.XYZ());
    if (IsZero(slope))
        return std::nullopt;
    return TRay{linePoint, lineVector}.HitAt(float(-PlaneValue(plane, linePoint) / slope));
}

constexpr std::optional<TRayHit> TryPlaneRayIntersection(const TVector4& plane, const TRay& ray)
{
    const auto hit = TryPlaneLineIntersection(plane, ray.Origin, ray.Direction);
    return hit && hit->Distance >= 0 ? hit : std::nullopt;
}

/// The segment runs from `start` to `start + vector`.
constexpr std::optional<TRayHit> TryPlaneSegmentDirIntersection(const TVector4& plane, const TVector3& start,
                                                                const TVector3& vector)
{
    const auto hit = TryPlaneRayIntersection(plane, {start, vector});
    return hit && hit->Distance <= 1 ? hit : std::nullopt;
}

constexpr bool IsLineParallelToSimplePlane(const TVector3& lineVector, int axis)
{
    return IsZero(lineVector[axis]);
}

inline float PointToSimplePlaneDistance(const TVector3& point, int axis, float value)
{
    return std::abs(point[axis] - value);
}

constexpr std::optional<TRayHit> TrySimplePlaneRayIntersection(int axis, float value, const TRay& ray)
{
    if (IsLineParallelToSimplePlane(ray.Direction, axis))
        return std::nullopt;

    const auto distance = float((double(value) - ray.Origin[axis]) / ray.Direction[axis]);
    return distance >= 0 ? std::optional(ray.HitAt(distance)) : std::nullopt;
}

constexpr std::optional<TRayHit> TrySimplePlaneSegmentIntersection(int axis, float value, const TVector3& start,
                                                                   const TVector3& end)
{
    const auto hit = TrySimplePlaneRayIntersection(axis, value, {start, end - start});
    return hit && hit->Distance <= 1 ? hit : std::nullopt;
}

struct TLineDouble {
    TVector3Double Point;
    TVector3Double Vector;
};

/// The line's vector is the cross product of the planes' directions. Raises EPlanesParallel.
TLineDouble TwoPlanesIntersectionLineDouble(const TVector4Double& plane0, const TVector4Double& plane1);

std::optional<TVector3Double> TryPlaneLineIntersectionDouble(const TVector4Double& plane, const TLineDouble& line);

/// Raises when the planes have no single common point.
TVector3Double ThreePlanesIntersectionPointDouble(const TVector4Double& plane0, const TVector4Double& plane1,
                                                  const TVector4Double& plane2);

} // namespace tarn
