/*
 * Computes mirror and refraction directions, first turning the normal against the incoming ray so
 * that either side of a surface works.
 */
#include "raytracer/RayDirections.h"

#include "math/Plane.h"

#include <cmath>

namespace tarn {

TVector3 ReflectedRayDirection(const TVector3& normalizedIncident, const TVector3& planeNormal)
{
    const TVector3 normal = PlaneDirNotInDirection(planeNormal, normalizedIncident).Normalize();
    const TVector3 toViewer = -normalizedIncident;
    return normal * (2 * DotProduct(normal, toViewer)) - toViewer;
}

std::optional<TVector3> TryTransmittedRayDirection(const TVector3& normalizedIncident, const TVector3& planeNormal,
                                                   float etaFrom, float etaTo)
{
    const TVector3 normal = PlaneDirNotInDirection(planeNormal, normalizedIncident).Normalize();
    const TVector3 toViewer = -normalizedIncident;
    const float cosIncident = DotProduct(toViewer, normal);
    const float eta = etaFrom / etaTo;
    // The squared cosine of the refracted angle by Snell's law. From 1.3 to 1 with an incident
    // cosine of 0.5 it is 1 - 1.69 * 0.75 = -0.2675, so no ray gets through.
    const float k = 1 - eta * eta * (1 - cosIncident * cosIncident);
    if (k < 0)
        return std::nullopt;
    return normal * (eta * cosIncident - std::sqrt(k)) - toViewer * eta;
}

} // namespace tarn
