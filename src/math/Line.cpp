/*
 * Builds lines in the plane as A, B, C from a point and a direction, and intersects them through
 * homogeneous coordinates.
 */
#include "math/Line.h"

namespace tarn {

TVector3 Line2DFromOriginVector(const TVector2& origin, const TVector2& vector)
{
    // Dividing by the larger component keeps the other coefficient within -1 and 1; the vector
    // must not be zero. Origin (0, 3) and vector (2, 1) give (0.5, -1, 3).
    const int major = MaxAbsVectorCoord(vector);
    const int minor = 1 - major;

    TVector2 normal;
    normal[major] = vector[minor] / vector[major];
    normal[minor] = -1;
    return Vector3(normal, -DotProduct(normal, origin));
}

TVector3 Line2DFrom2Points(const TVector2& p1, const TVector2& p2)
{
    return Line2DFromOriginVector(p1, p2 - p1);
}

std::optional<TVector2> TryLines2DIntersection(const TVector3& line0, const TVector3& line1)
{
    // In homogeneous coordinates, the common point of two lines is their cross product.
    const TVector3Double point = CrossProduct(Vector3Double(line0), Vector3Double(line1));
    // Z is A0·B1 - A1·B0, which is also 0 when both are the same line.
    if (point.Z == 0)
        return std::nullopt;
    return TVector2(float(point.X / point.Z), float(point.Y / point.Z));
}

TVector2 Lines2DIntersection(const TVector3& line0, const TVector3& line1)
{
    if (const auto point = TryLines2DIntersection(line0, line1))
        return *point;
    throw ELinesParallel("Lines are parallel, Lines2DIntersection not possible");
}

} // namespace tarn
