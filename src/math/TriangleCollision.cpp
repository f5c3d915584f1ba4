/*
 * Tests triangles against segments, rays and spheres by first finding a point on the triangle's
 * plane and then checking that it lies inside the triangle. The inside check expresses the point
 * as weights of two edges that share corner 0, with a small tolerance. Sphere tests fall back to
 * the border when the plane point does not settle the matter, and the 2D variants work without a
 * plane.
 */
#include "math/TriangleCollision.h"

#include "math/Line.h"
#include "math/Plane.h"

namespace tarn {
namespace {

constexpr double LowestWeight = -0.0001;
constexpr double HighestWeight = 1.0001F;

/// Whether the weights of two corners belong to a point of the triangle. False for NaN.
bool AreWeightsInside(double s, double t)
{
    // The third corner's weight is 1 - s - t, so the limit on s + t keeps that one from falling
    // below about -0.0001.
    return s >= LowestWeight && s <= HighestWeight && t >= LowestWeight && s + t <= HighestWeight;
}

std::optional<TRayHit> KeepIfWithin(const std::optional<TRayHit>& planeHit, const TTriangle3& triangle,
                                    const TVector4& plane)
{
    if (planeHit && IsPointOnTrianglePlaneWithinTriangle(planeHit->Point, triangle, plane.XYZ()))
        return planeHit;
    return std::nullopt;
}

template <int N>
bool IsBorderWithinSphere(const TGenericTriangle<N>& triangle, const TVector<float, N>& center, float radiusSqr)
{
    for (int corner = 0; corner < 3; ++corner) {
        const auto& start = triangle[corner];
        if (PointsDistanceSqr(start, center) <= radiusSqr)
            return true;

        const auto& end = triangle[(corner + 1) % 3];
        // When the closest point of the line lies beyond the segment, the nearest point of the
        // edge is one of its ends, and the loop tests all three corners as starts.
        const auto closest = PointOnLineClosestToPoint(start, end - start, center);
        if (PointsDistanceSqr(closest, center) <= radiusSqr && IsPointOnSegmentLineWithinSegment(closest, start, end))
            return true;
    }
    return false;
}

} // namespace

bool IsPointOnTrianglePlaneWithinTriangle(const TVector3& point, const TTriangle3& triangle, const TVector3& direction)
{
    const TVector3 u = triangle[1] - triangle[0];
    const TVector3 v = triangle[2] - triangle[0];
    const TVector3 w = point - triangle[0];
    // With w = s * u + t * v, a product with a vector perpendicular to v drops the t term and
    // leaves s; acrossU gives t likewise. The length of `direction` cancels in the division, so it
    // need not be normalized.
    const TVector3 acrossV = CrossProduct(v, direction);
    const TVector3 acrossU = CrossProduct(u, direction);
    return AreWeightsInside(WideDotProduct(w, acrossV) / WideDotProduct(u, acrossV),
                            WideDotProduct(w, acrossU) / WideDotProduct(v, acrossU));
}

bool IsPointWithinTriangle2D(const TVector2& point, const TTriangle2& triangle)
{
    const TVector2Double origin = triangle[0].As<double>();
    const TVector2Double u = triangle[1].As<double>() - origin;
    const TVector2Double v = triangle[2].As<double>() - origin;
    const TVector2Double w = point.As<double>() - origin;
    // The area is signed, so either winding gives the same weights. For corners (0, 0), (4, 0),
    // (0, 4) and point (1, 2) it is 16, and the weights are 4 / 16 = 0.25 and 8 / 16 = 0.5.
    const double area = MatrixDet2x2(u.X, u.Y, v.X, v.Y);
    return AreWeightsInside(MatrixDet2x2(w.X, w.Y, v.X, v.Y) / area, MatrixDet2x2(u.X, u.Y, w.X, w.Y) / area);
}

bool IsTriangleSegmentCollision(const TTriangle3& triangle, const TVector4& plane, const TVector3& start,
                                const TVector3& end)
{
    // This intersects the whole line, so the hit must still be checked against the segment's ends.
    const auto hit = KeepIfWithin(TryPlaneLineIntersection(plane, start, end - start), triangle, plane);
    return hit && IsPointOnSegmentLineWithinSegment(hit->Point, start, end);
}

std::optional<TRayHit> TryTriangleSegmentDirCollision(const TTriangle3& triangle, const TVector4& plane,
                                                      const TVector3& start, const TVector3& vector)
{
    return KeepIfWithin(TryPlaneSegmentDirIntersection(plane, start, vector), triangle, plane);
}

std::optional<TRayHit> TryTriangleRayCollision(const TTriangle3& triangle, const TVector4& plane, const TRay& ray)
{
    return KeepIfWithin(TryPlaneRayIntersection(plane, ray), triangle, plane);
}

bool IsTriangleSphereCollision(const TTriangle3& triangle, const TVector4& plane, const TVector3& center, float radius)
{
    const float radiusSqr = Sqr(radius);
    const TVector3 closest = PointOnPlaneClosestToPoint(plane, center);
    if (PointsDistanceSqr(closest, center) <= radiusSqr &&
        IsPointOnTrianglePlaneWithinTriangle(closest, triangle, plane.XYZ()))
        return true;
    // If the plane's closest point is outside the triangle, the triangle's nearest point to the
    // center is on its border.
    return IsBorderWithinSphere(triangle, center, radiusSqr);
}

bool IsTriangleSphereCollision2D(const TTriangle2& triangle, const TVector2& center, float radius)
{
    // The first test catches a circle lying wholly inside the triangle, which touches no edge.
    return IsPointWithinTriangle2D(center, triangle) || IsBorderWithinSphere(triangle, center, Sqr(radius));
}

} // namespace tarn
