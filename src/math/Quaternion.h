#pragma once

#include "math/Matrix.h"
#include "math/Vector.h"

namespace tarn {

/// A rotation by an angle around a unit axis is Vector = axis * sin(angle / 2), Real = cos(angle / 2).
/// Without arguments, no rotation.
struct TQuaternion {
    TVector3 Vector;
    float Real = 1;

    static constexpr TQuaternion ZeroRotation() { return {}; }

    /// The vector part in X, Y, Z and the real part in W.
    constexpr TVector4 Vector4() const { return tarn::Vector4(Vector, Real); }

    /// The axis in X, Y, Z and the angle, from 0 to 2 pi, in W. The axis of no rotation is +Z.
    TVector4 ToAxisAngle() const;

    /// These and Rotate expect a quaternion of length 1.
    TMatrix4 ToRotationMatrix() const;
    TMatrix3 ToRotationMatrix3() const;

    TVector4 Rotate(const TVector4& point) const;
    TVector3 Rotate(const TVector3& point) const;

    [[nodiscard]] constexpr TQuaternion Conjugate() const { return {-Vector, Real}; }
    constexpr void ConjugateMe() { *this = Conjugate(); }

    /// A zero quaternion stays as it is.
    [[nodiscard]] TQuaternion Normalize() const;
    void NormalizeMe() { *this = Normalize(); }

    /// Normalizes only when rounding errors have added up noticeably.
    [[nodiscard]] TQuaternion NormalizeLazy() const;
    void LazyNormalizeMe() { *this = NormalizeLazy(); }

    friend constexpr bool operator==(const TQuaternion&, const TQuaternion&) = default;

    /// The rotation b followed by a.
    friend constexpr TQuaternion operator*(const TQuaternion& a, const TQuaternion& b)
    {
        return {CrossProduct(a.Vector, b.Vector) + a.Vector * b.Real + b.Vector * a.Real,
                float(double(a.Real) * b.Real - WideDotProduct(a.Vector, b.Vector))};
    }
};

/// The quaternion with these very components; see QuatFromAxisAngle for an axis with an angle.
constexpr TQuaternion Quaternion(const TVector4& components)
{
    return {components.XYZ(), components.W};
}

/// The axis must have length 1 unless normalizeAxis is set; then a zero axis means no rotation.
TQuaternion QuatFromAxisAngle(const TVector3& axis, float angleRad, bool normalizeAxis = false);
TQuaternion QuatFromAxisAngle(const TVector4& axisAngle, bool normalizeAxis = false);

TQuaternion QuatFromRotationMatrix(const TMatrix3& m);

/// Spherical interpolation along the shorter arc.
TQuaternion SLerp(float fraction, const TQuaternion& from, const TQuaternion& to);

/// The same for rotations given as an axis with an angle.
TVector4 SLerp(float fraction, const TVector4& from, const TVector4& to);

} // namespace tarn
