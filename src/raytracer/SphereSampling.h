#pragma once

// Directions from spherical angles, and random directions on a hemisphere for Monte Carlo sampling. A pair of angles
// is (phi, theta) in radians: phi the azimuth around the axis, theta the angle from it.

#include "math/Vector.h"
#include "raytracer/RandomSequence.h"

namespace tarn {

/// The point of the sphere of that radius around the origin, theta measured from +Z.
TVector3 PhiThetaToXYZ(const TVector2& phiTheta, float sphereRadius);
/// The direction at those angles from `sphereTheta0` (theta 0 gives the axis itself), as long as the axis.
TVector3 PhiThetaToXYZ(const TVector2& phiTheta, const TVector3& sphereTheta0);

struct THemisphereSample {
    TVector2 PhiTheta;
    /// The density of the sample.
    float Pdf = 0;
};

/// Around +Z, with density proportional to cos theta.
THemisphereSample RandomHemispherePointCosTheta(TRandomSequence& random);
/// Around +Z, with density proportional to cos^n theta: the lobe of a highlight of exponent n.
THemisphereSample RandomHemispherePointCosThetaExp(float n, TRandomSequence& random);

} // namespace tarn
