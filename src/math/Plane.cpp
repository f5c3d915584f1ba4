/*
 * Moves planes by matrices and intersects them, a plane being a direction in XYZ with an offset in
 * W. The point of three planes builds on the other two intersections: the line of the first two
 * planes is cut with the third. Parallel input raises an exception, except for a plane and a line,
 * which give an empty result.
 */
#include "math/Plane.h"

namespace tarn {
namespace {

/// A direction perpendicular to the transformed plane, as long as the plainly transformed direction.
TVector3 TransformPlaneDirection(const TVector3& direction, const TMatrix4& matrix)
{
    const TVector3 plain = matrix.MultDirection(direction);

    const auto [x, y, z] = matrix.UpperLeft().As<double>().Data;
    // The cofactors are the inverse transpose times the determinant.
    const auto cofactors = TMatrix3Double::FromColumns(CrossProduct(y, z), CrossProduct(z, x), CrossProduct(x, y));
    const double determinant = DotProduct(x, cofactors.Column(0));
    // A matrix that flattens space has no inverse transpose to follow.
    if (determinant == 0)
        return plain;

    // The cofactors of a mirroring matrix point opposite to its inverse transpose, and the sign
    // turns them back: with x scaled by -1 they keep (1, 0, 0) as it is, and the sign makes it
    // (-1, 0, 0).
    const double signedLength = std::copysign(Vector3Double(plain).Length(), determinant);
    return Vector3((cofactors * Vector3Double(direction)).Normalize() * signedLength);
}

} // namespace

TVector4 PlaneTransform(const TVector4& plane, const TMatrix4& matrix)
{
    // Dividing by the largest coordinate keeps the point accurate: (0, 0, 2, -6) gives (0, 0, 3).
    const int axis = MaxAbsVectorCoord(plane.XYZ());
    TVector3 point;
    point[axis] = -plane.W / plane[axis];

    const TVector3 movedPoint = matrix.MultPoint(point);
    return PlaneThroughPoint(TransformPlaneDirection(plane.XYZ(), matrix), movedPoint);
}

TLineDouble TwoPlanesIntersectionLineDouble(const TVector4Double& plane0, const TVector4Double& plane1)
{
    const TVector3Double vector = CrossProduct(plane0.XYZ(), plane1.XYZ());
    if (vector.IsZero())
        throw EPlanesParallel(
            "Unable to calculate intersection line of two planes {} and {} because planes are parallel",
            plane0.ToRawString(), plane1.ToRawString());

    // The line has a point with 0 on the axis that it follows most closely, which leaves two unknowns.
    const auto [u, v] = RestOf3DCoords(MaxAbsVectorCoord(vector));
    const bool firstIsPivot = std::abs(plane0[u]) >= std::abs(plane1[u]);
    const TVector4Double& pivot = firstIsPivot ? plane0 : plane1;
    const TVector4Double& other = firstIsPivot ? plane1 : plane0;
    if (IsZero(pivot[u]))
        throw EError("Cannot calculate intersection line of two planes");

    // Cancels u. What remains at v is, up to sign, the largest coordinate of `vector` divided by
    // pivot[u], so it can divide below. The planes x = 2 and y = 3 give the point (2, 3, 0).
    const TVector4Double withoutU = other - pivot * (other[u] / pivot[u]);
    TVector3Double point;
    point[v] = -withoutU.W / withoutU[v];
    point[u] = -(pivot[v] * point[v] + pivot.W) / pivot[u];
    return {point, vector};
}

std::optional<TVector3Double> TryPlaneLineIntersectionDouble(const TVector4Double& plane, const TLineDouble& line)
{
    const double slope = DotProduct(line.Vector, plane.XYZ());
    // A line lying within the plane ends here too.
    if (IsZero(slope))
        return std::nullopt;
    return line.Point + line.Vector * (-PlaneValue(plane, line.Point) / slope);
}

TVector3Double ThreePlanesIntersectionPointDouble(const TVector4Double& plane0, const TVector4Double& plane1,
                                                  const TVector4Double& plane2)
{
    if (const auto point = TryPlaneLineIntersectionDouble(plane2, TwoPlanesIntersectionLineDouble(plane0, plane1)))
        return *point;
    throw EError("Cannot calculate intersection point of three planes :intersection line of first two planes is "
                 "parallel to the 3rd plane");
}

} // namespace tarn
