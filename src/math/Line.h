#pragma once

#include "base/Errors.h"
#include "math/Vector.h"

#include <optional>

// A line is a point on it and a vector along it. A "2D line" is a TVector3 (A, B, C): the points with
// A·x + B·y + C = 0.

namespace tarn {

struct ELinesParallel : EError {
    using EError::EError;
};

template <int N>
constexpr TVector<float, N> PointOnLineClosestToPoint(const TVector<float, N>& linePoint,
                                                      const TVector<float, N>& lineVector,
                                                      const TVector<float, N>& point)
{
    return linePoint +
           lineVector * float(WideDotProduct(lineVector, point - linePoint) / WideDotProduct(lineVector, lineVector));
}

constexpr float PointToLineDistanceSqr(const TVector3& point, const TVector3& linePoint, const TVector3& lineVector)
{
    return PointsDistanceSqr(point, PointOnLineClosestToPoint(linePoint, lineVector, point));
}

/// For a point known to lie on the line through the two ends: whether it is between them or on one.
template <int N>
bool IsPointOnSegmentLineWithinSegment(const TVector<float, N>& point, const TVector<float, N>& start,
                                       const TVector<float, N>& end)
{
    const int axis = MaxAbsVectorCoord(start - end);
    return point[axis] >= std::min(start[axis], end[axis]) && point[axis] <= std::max(start[axis], end[axis]);
}

/// The larger in size of the result's A and B is -1.
TVector3 Line2DFromOriginVector(const TVector2& origin, const TVector2& vector);
TVector3 Line2DFrom2Points(const TVector2& p1, const TVector2& p2);

/// Nothing for lines that are exactly parallel.
std::optional<TVector2> TryLines2DIntersection(const TVector3& line0, const TVector3& line1);

/// Raises ELinesParallel.
TVector2 Lines2DIntersection(const TVector3& line0, const TVector3& line1);

} // namespace tarn
