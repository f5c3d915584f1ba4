/*
 * Turns angles into vectors, and pairs of random numbers into hemisphere angles with their
 * density. The samples are around +Z; the axis overload of PhiThetaToXYZ can turn them towards
 * another direction.
 */
#include "raytracer/SphereSampling.h"

#include <cmath>
#include <numbers>

namespace tarn {

TVector3 PhiThetaToXYZ(const TVector2& phiTheta, float sphereRadius)
{
    const float sinTheta = std::sin(phiTheta.Y);
    return {sphereRadius * std::cos(phiTheta.X) * sinTheta, sphereRadius * std::sin(phiTheta.X) * sinTheta,
            sphereRadius * std::cos(phiTheta.Y)};
}

TVector3 PhiThetaToXYZ(const TVector2& phiTheta, const TVector3& sphereTheta0)
{
    const TVector3& axis = sphereTheta0;
    // The second form is perpendicular to the axis but vanishes when the axis lies along Z, so
    // that case takes another vector: (0, 0, 1) gives (0, -1, 0).
    TVector3 x = IsZero(axis.X) && IsZero(axis.Y) ? TVector3{0, -axis.Z, axis.Y} : TVector3{-axis.Y, axis.X, 0};
    TVector3 y = CrossProduct(axis, x);

    const float axisLength = axis.Length();
    const float xLength = x.Length();
    // The cross product is as long as both lengths multiplied, so dividing by xLength alone leaves
    // y as long as the axis.
    x *= axisLength / xLength;
    y *= 1 / xLength;

    const TVector3 local = PhiThetaToXYZ(phiTheta, 1);
    return x * local.X + y * local.Y + axis * local.Z;
}

THemisphereSample RandomHemispherePointCosTheta(TRandomSequence& random)
{
    const double r1 = random.Next();
    const double r2 = random.Next();
    const double cosTheta = std::sqrt(r1);
    return {{float(2 * std::numbers::pi * r2), float(std::acos(cosTheta))}, float(cosTheta / std::numbers::pi)};
}

THemisphereSample RandomHemispherePointCosThetaExp(float n, TRandomSequence& random)
{
    const double r1 = random.Next();
    const double r2 = random.Next();
    // With n = 1 this is sqrt(r1) and the density is cosTheta / pi, the same as in
    // RandomHemispherePointCosTheta.
    const double cosTheta = std::pow(r1, 1 / (double{n} + 1));
    const double pdf = (double{n} + 1) * std::pow(r1, n / (double{n} + 1)) / (2 * std::numbers::pi);
    return {{float(2 * std::numbers::pi * r2), float(std::acos(cosTheta))}, float(pdf)};
}

} // namespace tarn
