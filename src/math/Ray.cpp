#include "math/Ray.h"

namespace tarn {
namespace {

/// Where `offset + t * direction` first has the length `radius`, as a hit of the ray.
std::optional<TRayHit> HitAtRadius(const TRay& ray, const TVector3Double& offset, const TVector3Double& direction,
                                   double radius)
{
    const auto distance =
        TryRayIntersectionQuadraticEquation(float(direction.LengthSqr()), float(2 * DotProduct(direction, offset)),
                                            float(offset.LengthSqr() - Sqr(radius)));
    if (!distance)
        return std::nullopt;
    return ray.HitAt(*distance);
}

} // namespace

std::optional<float> TryRayIntersectionQuadraticEquation(float a, float b, float c)
{
    const double discriminant = double(b) * b - 4.0 * a * c;
    if (discriminant < 0)
        return std::nullopt;

    const double root = std::sqrt(discriminant);
    const auto [first, second] = std::minmax({float((-b - root) / (2.0 * a)), float((-b + root) / (2.0 * a))});
    if (first >= 0)
        return first;
    if (second >= 0)
        return second;
    return std::nullopt;
}

std::optional<TRayHit> TrySphereRayIntersection(const TVector3& center, float radius, const TRay& ray)
{
    return HitAtRadius(ray, Vector3Double(ray.Origin - center), Vector3Double(ray.Direction), radius);
}

std::optional<TRayHit> TryCylinderRayIntersection(const TVector3& axisOrigin, const TVector3& axis, float radius,
                                                  const TRay& ray)
{
    // Crossing with the axis keeps only what lies across it, which makes the cylinder a circle.
    const TVector3Double unitAxis = Vector3Double(axis.Normalize());
    return HitAtRadius(ray, CrossProduct(Vector3Double(ray.Origin - axisOrigin), unitAxis),
                       CrossProduct(Vector3Double(ray.Direction), unitAxis), radius);
}

} // namespace tarn
