/*
 * Turns a clip-space matrix into six planes that face inwards, and answers visibility questions by
 * the side of those planes on which a thing lies. The tests for spheres and boxes, the moves and
 * the text go through FinitePlanes, which drops the last plane when FarInfinity is set. Moved and
 * transformed frustums are built anew from the changed planes, normalized again.
 */
#include "math/Frustum.h"

#include "math/Plane.h"

#include <algorithm>

namespace tarn {

using enum TFrustumPlane;
using enum TFrustumCollisionPossible;

TFrustum TFrustum::WithChangedPlanes(auto change) const
{
    TFrustum result;
    // FarInfinity is copied rather than found again. When it is set, five planes are written and
    // the sixth keeps the zeros it was created with.
    result.FarInfinity = FarInfinity;
    std::ranges::transform(FinitePlanes(), result.Planes.begin(),
                           [&](const TVector4& plane) { return NormalizePlane(change(plane)); });
    return result;
}

TFrustum::TFrustum(const TMatrix4& matrix)
{
    // A point is within clip space when -w <= x <= w, and likewise for y and z. The left half
    // reads (row 3 + row 0) · p >= 0, the right half (row 3 - row 0) · p >= 0. Each axis so yields
    // two neighbours in the order of TFrustumPlane.
    for (int axis = 0; axis < 3; ++axis) {
        Planes[2 * axis] = matrix.Row(3) + matrix.Row(axis);
        Planes[2 * axis + 1] = matrix.Row(3) - matrix.Row(axis);
    }

    // This must be known before FinitePlanes is called below, so that a far plane without a
    // direction is not normalized, which would divide by a length of 0.
    FarInfinity = Plane(fpFar).XYZ().IsPerfectlyZero();
    std::ranges::transform(FinitePlanes(), Planes.begin(), NormalizePlane);
}

TFrustumPoints TFrustum::CalculatePoints() const
{
    constexpr std::array<std::pair<TFrustumPlane, TFrustumPlane>, 4> Edges{
        {{fpLeft, fpTop}, {fpRight, fpTop}, {fpRight, fpBottom}, {fpLeft, fpBottom}}};

    const auto commonPoint = [&](TFrustumPlane a, TFrustumPlane b, TFrustumPlane c) {
        return ThreePlanesIntersectionPointDouble(Vector4Double(Plane(a)), Vector4Double(Plane(b)),
                                                  Vector4Double(Plane(c)));
    };

    TFrustumPoints points;
    for (size_t i = 0; i < Edges.size(); ++i) {
        const auto [side, level] = Edges[i];
        const TVector3Double nearCorner = commonPoint(fpNear, side, level);
        points[i] = Vector4(Vector3(nearCorner), 1);

        // The right, left and top planes meet at the eye. The near corner minus the eye is the
        // direction in which that edge runs to infinity.
        if (FarInfinity)
            points[i + 4] = Vector4(Vector3(nearCorner - commonPoint(fpRight, fpLeft, fpTop)), 0);
        else
            points[i + 4] = Vector4(Vector3(commonPoint(fpFar, side, level)), 1);
    }
    return points;
}

TFrustumCollisionPossible TFrustum::SphereCollisionPossible(const TVector3& center, float radiusSqr) const
{
    TFrustumCollisionPossible result = fcInsideFrustum;
    for (const TVector4& plane : FinitePlanes()) {
        // With a squared radius of 4, a distance of -3 rejects the sphere (9 > 4), 1 or -2 means
        // that the plane may cut or touch it, and 5 leaves the result as it was. Comparing squares
        // needs no root, but loses the sign, which is why it is tested separately.
        const auto distance = float(PlaneValue(plane, center));
        if (distance < 0 && Sqr(distance) > radiusSqr)
            return fcNoCollision;
        if (!(distance >= 0 && Sqr(distance) >= radiusSqr))
            result = fcSomeCollisionPossible;
    }
    return result;
}

bool TFrustum::SphereCollisionPossibleSimple(const TVector3& center, float radiusSqr) const
{
    return SphereCollisionPossible(center, radiusSqr) != fcNoCollision;
}

TFrustumCollisionPossible TFrustum::Box3DCollisionPossible(const TBox3D& box) const
{
    if (!Box3DCollisionPossibleSimple(box))
        return fcNoCollision;

    const auto hasBoxInFront = [&](const TVector4& plane) { return box.PlaneCollisionOutside(plane); };
    return std::ranges::all_of(FinitePlanes(), hasBoxInFront) ? fcInsideFrustum : fcSomeCollisionPossible;
}

bool TFrustum::Box3DCollisionPossibleSimple(const TBox3D& box) const
{
    // One plane must have the whole box behind it to reject it. A box beyond an edge that crosses
    // two planes without being behind either is therefore accepted.
    const auto hasBoxBehind = [&](const TVector4& plane) { return box.PlaneCollisionInside(plane); };
    return !box.IsEmpty() && std::ranges::none_of(FinitePlanes(), hasBoxBehind);
}

bool TFrustum::DirectionInside(const TVector3& direction) const
{
    // The near and far planes do not limit a direction, and the offsets of the sides drop out
    // because the ray starts at the eye. A zero direction passes.
    return std::ranges::all_of(std::array{fpLeft, fpRight, fpBottom, fpTop},
                               [&](TFrustumPlane side) { return WideDotProduct(Plane(side).XYZ(), direction) >= 0; });
}

TFrustum TFrustum::Move(const TVector3& shift) const
{
    return WithChangedPlanes([&](const TVector4& plane) { return PlaneMove(plane, shift); });
}

TFrustum TFrustum::Transform(const TMatrix4& matrix) const
{
    return WithChangedPlanes([&](const TVector4& plane) { return PlaneTransform(plane, matrix); });
}

TFrustum TFrustum::TransformByInverse(const TMatrix4& inverse) const
{
    // If x' = M·x, then plane · x = plane · (M⁻¹·x'), so the new plane is the transposed inverse
    // times the old one.
    return WithChangedPlanes([&](const TVector4& plane) { return inverse.TransposeMultiply(plane); });
}

std::string TFrustum::ToString(std::string_view indent) const
{
    std::string text;
    for (const TVector4& plane : FinitePlanes())
        text += FormatDot("{}{}\n", indent, plane.ToString());
    if (FarInfinity)
        text += FormatDot("{}(no far plane, frustum goes to infinity)\n", indent);
    return text;
}

} // namespace tarn
