#include "math/Box.h"
#include "math/UnitFactor.h"

namespace tarn {
namespace {

constexpr double TouchTolerance = 1e-5;

/// Whether a triangle that projects to a, b and c on some axis stays clear of a box that projects to -reach..reach.
bool IsSeparated(double a, double b, double c, double reach)
{
    return std::min({a, b, c}) > reach + TouchTolerance || std::max({a, b, c}) < -reach - TouchTolerance;
}

/// Tries the three axes that are perpendicular to an edge and to an axis of a box centred at the origin. Both ends of
/// the edge project to the same place on them.
bool IsSeparatedAcrossEdge(const TVector3Double& start, const TVector3Double& end, const TVector3Double& opposite,
                           const TVector3Double& halfSizes)
{
    const TVector3Double edge = end - start;
    const TVector3Double atEdge = CrossProduct(start, edge);
    const TVector3Double atOpposite = CrossProduct(opposite, edge);
    const TVector3Double extent = edge.Abs();

    return !TVector3Double::All([&](int axis) {
        const auto [u, v] = RestOf3DCoords(axis);
        const double reach = extent[u] * halfSizes[v] + extent[v] * halfSizes[u];
        return !IsSeparated(atEdge[axis], atEdge[axis], atOpposite[axis], reach);
    });
}

/// Replaces `closest` when the ray crosses a face across the axis sooner.
template <int Axis>
void FindCloserFace(const TBox3D& box, const TRay& ray, std::optional<TRayHit>& closest)
{
    const float min = box.Data[0][Axis];
    const float max = box.Data[1][Axis];

    const auto tryFace = [&](float coordinate) {
        const auto hit = TrySimplePlaneRayIntersection(Axis, coordinate, ray);
        if (!hit || (closest && hit->Distance >= closest->Distance))
            return;

        // Rounding may have left the point just off the face's plane.
        TVector3 onPlane = hit->Point;
        onPlane[Axis] = coordinate;
        if (box.Contains(onPlane))
            closest = hit;
    };

    if (ray.Origin[Axis] <= max)
        tryFace(min);
    if (ray.Origin[Axis] >= min)
        tryFace(max);
}

} // namespace

bool IsCenteredBox3DPlaneCollisionDouble(const TVector3Double& halfSizes, const TVector4Double& plane)
{
    return std::abs(plane.W) <= DotProduct(plane.XYZ().Abs(), halfSizes) + TouchTolerance;
}

bool TBox3D::SphereCollision(const TVector3& center, float radius) const
{
    return !IsEmpty() && PointsDistanceSqr(center, Clamp(center)) <= Sqr(radius);
}

bool TBox3D::SphereCollision2D(const TVector2& center, float radius) const
{
    return SphereCollision(Vector3(center, Data[0].Z), radius);
}

std::optional<TRayHit> TBox3D::TryRayClosestIntersection(const TRay& ray) const
{
    const float factor = UnitFactor(ray.Direction);
    const TRay scaled = {ray.Origin, ray.Direction * factor};

    std::optional<TRayHit> closest;
    FindCloserFace<0>(*this, scaled, closest);
    FindCloserFace<1>(*this, scaled, closest);
    FindCloserFace<2>(*this, scaled, closest);
    if (closest)
        closest->Distance *= factor;
    return closest;
}

std::optional<TRayHit> TBox3D::TryRayEntrance(const TRay& ray) const
{
    if (Contains(ray.Origin))
        return TRayHit{ray.Origin, 0};
    return TryRayClosestIntersection(ray);
}

bool TBox3D::SegmentCollision(const TVector3& start, const TVector3& end) const
{
    const auto hit = TryRayClosestIntersection({start, end - start});
    return hit && hit->Distance <= 1;
}

bool TBox3D::IsTriangleCollision(const TTriangle3& triangle) const
{
    if (IsEmpty())
        return false;

    const TVector3Double center = (Vector3Double(Data[0]) + Vector3Double(Data[1])) / 2;
    const TVector3Double halfSizes = (Vector3Double(Data[1]) - Vector3Double(Data[0])) / 2;
    const TVector3Double a = Vector3Double(triangle[0]) - center;
    const TVector3Double b = Vector3Double(triangle[1]) - center;
    const TVector3Double c = Vector3Double(triangle[2]) - center;

    // Two convex bodies meet unless an axis separates them. Thirteen can: the box's own, those across an edge of
    // each, and the triangle's normal.
    if (!TVector3Double::All([&](int i) { return !IsSeparated(a[i], b[i], c[i], halfSizes[i]); }))
        return false;
    if (IsSeparatedAcrossEdge(a, b, c, halfSizes) || IsSeparatedAcrossEdge(b, c, a, halfSizes) ||
        IsSeparatedAcrossEdge(c, a, b, halfSizes))
        return false;

    const TVector3Double normal = TriangleDirection(a, b, c);
    return IsCenteredBox3DPlaneCollisionDouble(halfSizes, Vector4Double(normal, -DotProduct(normal, a)));
}

} // namespace tarn
