#pragma once

#include "math/Vector.h"

#include <optional>

namespace tarn {

/// Where a ray, a segment or a line meets something.
struct TRayHit {
    TVector3 Point;
    /// In units of the direction that was followed, so 0..1 along a segment.
    float Distance = 0;
};

/// A half-line. The direction may have any length but 0.
struct TRay {
    TVector3 Origin;
    TVector3 Direction;

    constexpr TVector3 PointAt(float distance) const { return Origin + Direction * distance; }
    constexpr TRayHit HitAt(float distance) const { return {PointAt(distance), distance}; }
};

/// The smallest root of a·t² + b·t + c = 0 that is not negative.
std::optional<float> TryRayIntersectionQuadraticEquation(float a, float b, float c);

/// The nearest point of the surface ahead of the origin; from inside, where the ray leaves.
std::optional<TRayHit> TrySphereRayIntersection(const TVector3& center, float radius, const TRay& ray);

/// The same for a cylinder without ends. The axis may have any length but 0.
std::optional<TRayHit> TryCylinderRayIntersection(const TVector3& axisOrigin, const TVector3& axis, float radius,
                                                  const TRay& ray);

} // namespace tarn
