#include "math/Quaternion.h"

#include <algorithm>

namespace tarn {

TVector4 TQuaternion::ToAxisAngle() const
{
    const float sine = Vector.Length();
    if (IsZero(sine))
        return {0, 0, 1, Real < 0 ? float(2 * Pi) : 0};

    // The real part alone cannot tell small angles apart, and a camera that turns slowly would move in jerks.
    return tarn::Vector4(Vector / sine, 2 * std::atan2(sine, Real));
}

TMatrix4 TQuaternion::ToRotationMatrix() const
{
    const TMatrix3 rotation = ToRotationMatrix3();
    return TMatrix4::Generate([&](int i) { return i < 3 ? tarn::Vector4(rotation.Data[i], 0) : TVector4::One(3); });
}

TMatrix3 TQuaternion::ToRotationMatrix3() const
{
    const auto [x, y, z, w] = Vector4Double(Vector4());
    return TMatrix3::FromColumns(Vector3(1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y)),
                                 Vector3(2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x)),
                                 Vector3(2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y)));
}

TVector4 TQuaternion::Rotate(const TVector4& point) const
{
    return (*this * Quaternion(point) * Conjugate()).Vector4();
}

TVector3 TQuaternion::Rotate(const TVector3& point) const
{
    return Rotate(tarn::Vector4(point, 0)).XYZ();
}

TQuaternion TQuaternion::Normalize() const
{
    return Quaternion(Vector4().Normalize());
}

TQuaternion TQuaternion::NormalizeLazy() const
{
    return std::abs(Vector4().LengthSqr() - 1) > 0.001 ? Normalize() : *this;
}

TQuaternion QuatFromAxisAngle(const TVector3& axis, float angleRad, bool normalizeAxis)
{
    if (normalizeAxis && axis.IsZero())
        return TQuaternion::ZeroRotation();

    const float sine = std::sin(angleRad / 2);
    return {axis * (normalizeAxis ? sine / axis.Length() : sine), std::cos(angleRad / 2)};
}

TQuaternion QuatFromAxisAngle(const TVector4& axisAngle, bool normalizeAxis)
{
    return QuatFromAxisAngle(axisAngle.XYZ(), axisAngle.W, normalizeAxis);
}

TQuaternion QuatFromRotationMatrix(const TMatrix3& matrix)
{
    // Each candidate is the quaternion times four times one of its components. The trace and the diagonal tell which
    // component is far enough from zero for that to be accurate.
    const auto m = matrix.As<double>();
    const double trace = m(0, 0) + m(1, 1) + m(2, 2);

    TVector4Double scaled;
    if (trace > 0)
        scaled = {m(2, 1) - m(1, 2), m(0, 2) - m(2, 0), m(1, 0) - m(0, 1), 1 + trace};
    else if (m(0, 0) > m(1, 1) && m(0, 0) > m(2, 2))
        scaled = {1 + 2 * m(0, 0) - trace, m(0, 1) + m(1, 0), m(0, 2) + m(2, 0), m(2, 1) - m(1, 2)};
    else if (m(1, 1) > m(2, 2))
        scaled = {m(0, 1) + m(1, 0), 1 + 2 * m(1, 1) - trace, m(1, 2) + m(2, 1), m(0, 2) - m(2, 0)};
    else
        scaled = {m(0, 2) + m(2, 0), m(1, 2) + m(2, 1), 1 + 2 * m(2, 2) - trace, m(1, 0) - m(0, 1)};
    return Quaternion(Vector4(scaled.Normalize()));
}

TQuaternion SLerp(float fraction, const TQuaternion& from, const TQuaternion& to)
{
    // Q and -Q are the same rotation: start from the one that is nearer to the end.
    const float cosine = DotProduct(from.Vector4(), to.Vector4());
    const TVector4 start = cosine < 0 ? -from.Vector4() : from.Vector4();

    const double angle = std::acos(std::min<double>(std::abs(cosine), 1));
    const double sine = std::sin(angle);
    const auto weight = [&](double part) { return float(sine > 1e-6 ? std::sin(part * angle) / sine : part); };
    return Quaternion(start * weight(1.0 - fraction) + to.Vector4() * weight(fraction));
}

TVector4 SLerp(float fraction, const TVector4& from, const TVector4& to)
{
    if (from.XYZ() == to.XYZ())
        return Vector4(from.XYZ(), AngleLerp(fraction, from.W, to.W));
    return SLerp(fraction, QuatFromAxisAngle(from, true), QuatFromAxisAngle(to, true)).ToAxisAngle();
}

} // namespace tarn
