#pragma once

#include "math/Matrix.h"
#include "math/Plane.h"
#include "math/Vector.h"

#include <array>
#include <optional>
#include <string>

namespace tarn {

/// Points to a viewer who sees the corners counter-clockwise; its length is twice the triangle's area.
template <std::floating_point T>
constexpr TVector<T, 3> TriangleDirection(const TVector<T, 3>& p0, const TVector<T, 3>& p1, const TVector<T, 3>& p2)
{
    return CrossProduct(p2 - p1, p0 - p1);
}

/// Of length 1, or zero for a degenerate triangle.
inline TVector3 TriangleNormal(const TVector3& p0, const TVector3& p1, const TVector3& p2)
{
    return TriangleDirection(p0, p1, p2).Normalize();
}

/// Not normalized.
constexpr TVector4 TrianglePlane(const TVector3& p0, const TVector3& p1, const TVector3& p2)
{
    return PlaneThroughPoint(TriangleDirection(p0, p1, p2), p0);
}

/// A vector for each corner of a triangle: its position, normal or texture coordinate.
template <int N>
struct TGenericTriangle {
    using TCorner = TVector<float, N>;

    std::array<TCorner, 3> Data{};

    constexpr TGenericTriangle() = default;
    constexpr TGenericTriangle(const TCorner& p0, const TCorner& p1, const TCorner& p2) : Data{p0, p1, p2} {}

    constexpr TCorner& operator[](int corner) { return Data[corner]; }
    constexpr const TCorner& operator[](int corner) const { return Data[corner]; }

    /// The corners mixed by barycentric weights.
    constexpr TCorner Interpolate(const TVector3& weights) const
    {
        return Data[0] * weights.X + Data[1] * weights.Y + Data[2] * weights.Z;
    }

    /// A line for each corner.
    std::string ToString() const
    {
        return Data[0].ToString() + '\n' + Data[1].ToString() + '\n' + Data[2].ToString() + '\n';
    }

    friend constexpr bool operator==(const TGenericTriangle&, const TGenericTriangle&) = default;
};

using TTriangle2 = TGenericTriangle<2>;
using TTriangle4 = TGenericTriangle<4>;

struct TTriangle3 : TGenericTriangle<3> {
    using TGenericTriangle::TGenericTriangle;

    /// See TriangleDirection.
    constexpr TVector3 Direction() const { return TriangleDirection(Data[0], Data[1], Data[2]); }
    TVector3 Normal() const { return Direction().Normalize(); }

    /// Not degenerate.
    constexpr bool IsValid() const { return Direction().LengthSqr() > 0; }

    constexpr TVector4 Plane() const { return PlaneThroughPoint(Direction(), Data[0]); }
    TVector4 NormalizedPlane() const { return PlaneThroughPoint(Normal(), Data[0]); }

    float Area() const { return Direction().Length() / 2; }
    constexpr float AreaSqr() const { return Direction().LengthSqr() / 4; }

    constexpr TTriangle2 XY() const { return {Data[0].XY(), Data[1].XY(), Data[2].XY()}; }

    [[nodiscard]] TTriangle3 Transform(const TMatrix4& matrix) const;

    /// Uniformly distributed over the triangle.
    TVector3 RandomPoint() const;

    /// The weights of the corners that give a point of the triangle's plane; NaN for a degenerate triangle.
    TVector3 Barycentric(const TVector3& point) const;
};

constexpr TTriangle3 Triangle3(const TVector3& p0, const TVector3& p1, const TVector3& p2)
{
    return {p0, p1, p2};
}

/// The unit direction in which the texture's S grows while T stays; without `wantTangent` the bitangent, in which T
/// grows while S stays. Nothing when the texture coordinates are degenerate.
std::optional<TVector3> CalculateTangent(bool wantTangent, TTriangle3 triangle, TTriangle2 texCoords);

} // namespace tarn
