#pragma once

#include "math/Vector.h"

#include <optional>

namespace tarn {

// The directions of the rays that leave a surface. Vectors need not be normalized but for the incident one.

/// The mirror direction, of unit length.
TVector3 ReflectedRayDirection(const TVector3& normalizedIncident, const TVector3& planeNormal);

/// The direction into a medium of refraction index `etaTo` from one of `etaFrom`; nothing on total internal reflection.
std::optional<TVector3> TryTransmittedRayDirection(const TVector3& normalizedIncident, const TVector3& planeNormal,
                                                   float etaFrom, float etaTo);

/// The refraction indices at a depth of the recursion, counted from the primary ray: a ray from the camera enters
/// the glass, the one below it leaves, and so on.
struct TRefractionIndices {
    float From;
    float To;
};

constexpr TRefractionIndices RefractionIndicesAtLevel(int64_t levelsBelowPrimary)
{
    constexpr float Air = 1.0f;
    constexpr float Glass = 1.3f;
    return levelsBelowPrimary % 2 == 0 ? TRefractionIndices{Air, Glass} : TRefractionIndices{Glass, Air};
}

} // namespace tarn
