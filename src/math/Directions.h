#pragma once

#include "math/Vector.h"

// Angles between directions, rotations of a point, parallel and orthogonal directions.
// Angles are in radians; a positive one turns counter-clockwise as seen from the tip of the axis.

namespace tarn {

/// These raise EVectorInvalidOp when a vector has length 0.
float CosAngleBetweenVectors(const TVector3& v1, const TVector3& v2);
float AngleRadBetweenVectors(const TVector3& v1, const TVector3& v2);

/// For vectors of length 1.
inline float CosAngleBetweenNormals(const TVector3& v1, const TVector3& v2)
{
    return std::clamp(DotProduct(v1, v2), -1.0f, 1.0f);
}

inline float AngleRadBetweenNormals(const TVector3& v1, const TVector3& v2)
{
    return std::acos(CosAngleBetweenNormals(v1, v2));
}

/// The angle between the vectors, with the sign that turns v1 towards v2 around the axis (by default v1 x v2).
float RotationAngleRadBetweenVectors(const TVector3& v1, const TVector3& v2, const TVector3& axis);
float RotationAngleRadBetweenVectors(const TVector3& v1, const TVector3& v2);

/// Rotate around an axis through the origin, of any length. A zero axis leaves the point alone, with a warning.
TVector3 RotatePointAroundAxisRad(float angle, const TVector3& point, const TVector3& axis);
TVector3 RotatePointAroundAxis(const TVector4& axisAngle, const TVector3& point);
TVector3 RotatePointAroundAxisMinus90(const TVector3& point, const TVector3& axis);

TVector2 RotatePoint2D(const TVector2& point, float angle);

/// One is a multiple of the other, almost exactly: rounding errors are enough to make vectors not parallel.
/// A v1 near zero is parallel to everything.
bool VectorsParallel(const TVector3& v1, const TVector3& v2);

bool AreParallelVectorsSameDirection(const TVector3& v1, const TVector3& v2);

/// Not normalized.
TVector3 AnyOrthogonalVector(const TVector3& v);

/// Turns v1 in the plane of both vectors until it is orthogonal to v2; it keeps its length and its side of v2.
void MakeVectorsAngle90OnTheirPlane(TVector3& v1, const TVector3& v2, const TVector3& resultWhenParallel);

/// The same; a v1 parallel to v2 becomes AnyOrthogonalVector(v2).
void MakeVectorsOrthoOnTheirPlane(TVector3& v1, const TVector3& v2);

/// What MakeVectorsOrthoOnTheirPlane makes of v1.
[[nodiscard]] TVector3 MakeVectorOrthogonal(TVector3 v1, const TVector3& v2);

} // namespace tarn
