#pragma once

#include "math/Box.h"
#include "math/Matrix.h"
#include "math/Vector.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace tarn {

enum class TFrustumPlane { fpLeft, fpRight, fpBottom, fpTop, fpNear, fpFar };

/// The near corners (left-top, right-top, right-bottom, left-bottom), then the far ones, in homogeneous coordinates.
/// Far corners at infinity are directions, with W = 0; all others have W = 1.
using TFrustumPoints = std::array<TVector4, 8>;

enum class TFrustumCollisionPossible { fcNoCollision, fcSomeCollisionPossible, fcInsideFrustum };

/// The volume that a camera sees. Its tests never reject what is visible, but may accept what lies just outside,
/// near an edge.
struct TFrustum {
    /// In the order of TFrustumPlane; normalized and facing inwards.
    std::array<TVector4, 6> Planes{};
    /// There is no far plane; its direction in Planes is zero.
    bool FarInfinity = false;

    TFrustum() = default;

    /// The frustum in the coordinates that the matrix takes to clip space.
    explicit TFrustum(const TMatrix4& matrix);
    TFrustum(const TMatrix4& projection, const TMatrix4& modelview) : TFrustum(projection * modelview) {}

    const TVector4& Plane(TFrustumPlane plane) const { return Planes[size_t(plane)]; }

    /// Raises, EPlanesParallel for one, when the frustum is degenerate.
    TFrustumPoints CalculatePoints() const;

    TFrustumCollisionPossible SphereCollisionPossible(const TVector3& center, float radiusSqr) const;
    TFrustumCollisionPossible Box3DCollisionPossible(const TBox3D& box) const;

    /// Cheaper forms that only tell fcNoCollision from the rest.
    bool SphereCollisionPossibleSimple(const TVector3& center, float radiusSqr) const;
    bool Box3DCollisionPossibleSimple(const TBox3D& box) const;

    /// A ray from the eye in this direction stays between the four sides.
    bool DirectionInside(const TVector3& direction) const;

    [[nodiscard]] TFrustum Move(const TVector3& shift) const;

    /// Raises ETransformedResultInvalid for some projective matrices.
    [[nodiscard]] TFrustum Transform(const TMatrix4& matrix) const;

    /// Transform for callers that have the inverse of the matrix, with which it is faster.
    [[nodiscard]] TFrustum TransformByInverse(const TMatrix4& inverse) const;

    /// A line for each plane.
    std::string ToString(std::string_view indent = {}) const;

private:
    std::span<const TVector4> FinitePlanes() const { return std::span(Planes).first(Planes.size() - FarInfinity); }

    /// The frustum of the normalized `change(plane)` of each finite plane.
    TFrustum WithChangedPlanes(auto change) const;
};

} // namespace tarn
