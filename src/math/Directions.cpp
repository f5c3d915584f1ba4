/*
 * Measures angles between vectors, rotates points and builds orthogonal vectors, with no state
 * kept between calls. Both 3D rotations normalize their axis and meet in RotateAroundUnitAxis,
 * which works in double and rounds to float at the end. The signed angles build on the unsigned
 * one, which goes through the clamped cosine. The orthogonal helpers are layered too: each
 * supplies what the next needs, down to a turn by -90 degrees around the cross product.
 */
#include "math/Directions.h"

#include "base/Errors.h"
#include "base/Log.h"

#include <algorithm>

namespace tarn {
namespace {

/// Rodrigues' rotation formula.
TVector3 RotateAroundUnitAxis(const TVector3Double& point, const TVector3Double& axis, double sine, double cosine)
{
    // The axis must have length 1, or the result is scaled and skewed. Sine and cosine come in
    // separately so that a caller with a known angle can pass exact values.
    return Vector3(point * cosine + CrossProduct(axis, point) * sine + axis * (DotProduct(axis, point) * (1 - cosine)));
}

} // namespace

float CosAngleBetweenVectors(const TVector3& v1, const TVector3& v2)
{
    const double lengths = std::sqrt(WideDotProduct(v1, v1) * WideDotProduct(v2, v2));
    if (lengths == 0)
        throw EVectorInvalidOp("Cannot calculate angle between vectors, at least one of the vectors is zero");
    // Rounding can push the quotient just past 1, for which acos would give NaN.
    return float(std::clamp(WideDotProduct(v1, v2) / lengths, -1.0, 1.0));
}

float AngleRadBetweenVectors(const TVector3& v1, const TVector3& v2)
{
    return std::acos(CosAngleBetweenVectors(v1, v2));
}

float RotationAngleRadBetweenVectors(const TVector3& v1, const TVector3& v2, const TVector3& axis)
{
    // Turning by +angle ends nearer to v2 than turning by -angle exactly when the axis is on the side of v1 x v2.
    const float angle = AngleRadBetweenVectors(v1, v2);
    // An axis in the plane of both vectors gives 0 here, and so the positive angle.
    const double side = DotProduct(CrossProduct(Vector3Double(v1), Vector3Double(v2)), Vector3Double(axis));
    return side < 0 ? -angle : angle;
}

float RotationAngleRadBetweenVectors(const TVector3& v1, const TVector3& v2)
{
    return RotationAngleRadBetweenVectors(v1, v2, CrossProduct(v1, v2));
}

TVector3 RotatePointAroundAxisRad(float angle, const TVector3& point, const TVector3& axis)
{
    if (axis.IsPerfectlyZero()) {
        if (angle != 0)
            WritelnWarning("",
                           "RotatePointAroundAxisRad called with rotation Axis = zero ({}) but non-zero rotation Angle "
                           "({}), this is invalid",
                           axis.ToRawString(), angle);
        return point;
    }
    return RotateAroundUnitAxis(Vector3Double(point), Vector3Double(axis).Normalize(), std::sin(angle),
                                std::cos(angle));
}

TVector3 RotatePointAroundAxis(const TVector4& axisAngle, const TVector3& point)
{
    return RotatePointAroundAxisRad(axisAngle.W, point, axisAngle.XYZ());
}

TVector3 RotatePointAroundAxisMinus90(const TVector3& point, const TVector3& axis)
{
    if (axis.IsPerfectlyZero()) {
        WritelnWarning("",
                       "RotatePointAroundAxisMinus90 called with rotation Axis = zero ({}) but non-zero rotation Angle "
                       "(-90, implied by name), this is invalid",
                       axis.ToRawString());
        return point;
    }
    return RotateAroundUnitAxis(Vector3Double(point), Vector3Double(axis).Normalize(), -1, 0);
}

TVector2 RotatePoint2D(const TVector2& point, float angle)
{
    const double sine = std::sin(angle);
    const double cosine = std::cos(angle);
    return Vector2(point.X * cosine - point.Y * sine, point.X * sine + point.Y * cosine);
}

bool VectorsParallel(const TVector3& v1, const TVector3& v2)
{
    const int largest = MaxAbsVectorCoord(v1);
    if (IsZero(v1[largest]))
        return true;

    // Dividing by the largest coordinate keeps the scale accurate. For (1, -4, 2) and (2, -8, 4)
    // it is -8 / -4 = 2, and the others match: 1 * 2 = 2, 2 * 2 = 4. A zero v2 gives scale 0 and
    // counts as parallel.
    const double scale = v2[largest] / v1[largest];
    return TVector3::All([&](int i) { return i == largest || SameValue(v1[i] * scale, double(v2[i])); });
}

bool AreParallelVectorsSameDirection(const TVector3& v1, const TVector3& v2)
{
    const int largest = MaxAbsVectorCoord(v1);
    // Meaningful only for vectors already known to be parallel, as one coordinate decides.
    return (v1[largest] > 0) == (v2[largest] > 0);
}

TVector3 AnyOrthogonalVector(const TVector3& v)
{
    // With X and Y near zero the second form would nearly vanish, so Z is used: (0, 0, 2) gives
    // (0, 2, 0). A zero vector gives zero.
    return v.XY().IsZero() ? Vector3(0, v.Z, -v.Y) : Vector3(v.Y, -v.X, 0);
}

void MakeVectorsAngle90OnTheirPlane(TVector3& v1, const TVector3& v2, const TVector3& resultWhenParallel)
{
    const TVector3 axis = CrossProduct(v1, v2);
    // For v1 = (1, 1, 0) and v2 = (1, 0, 0) the axis is (0, 0, -1), and v2 turns to (0, 1, 0), on
    // v1's side, then takes length 1.41. The parallel result is taken as given, without v1's
    // length.
    v1 = axis.IsZero() ? resultWhenParallel : RotatePointAroundAxisMinus90(v2, axis).AdjustToLength(v1.Length());
}

void MakeVectorsOrthoOnTheirPlane(TVector3& v1, const TVector3& v2)
{
    MakeVectorsAngle90OnTheirPlane(v1, v2, AnyOrthogonalVector(v2));
}

TVector3 MakeVectorOrthogonal(TVector3 v1, const TVector3& v2)
{
    MakeVectorsOrthoOnTheirPlane(v1, v2);
    return v1;
}

} // namespace tarn
