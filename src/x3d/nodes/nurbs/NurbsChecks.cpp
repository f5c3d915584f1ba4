/*
 * Finds what makes the sizes and orders of a NURBS curve or surface unusable, and words it for the
 * user. A surface is first checked as a whole, then each direction as a curve.
 */
#include "x3d/nodes/nurbs/NurbsChecks.h"

#include "base/Log.h"

namespace tarn {

std::optional<std::string> NurbsCurveProblem(size_t pointCount, int order)
{
    if (order < 2)
        return "NURBS order must be >= 2";
    // The order is at least 2 here, so the cast cannot turn a negative one into a huge count.
    if (pointCount < size_t(order))
        return FormatDot("NURBS of order {} needs at least as many control points, but has {}", order, pointCount);
    return std::nullopt;
}

std::optional<std::string> NurbsSurfaceProblem(size_t pointCount, const TNurbsAxis& u, const TNurbsAxis& v,
                                               const TNurbsSurfaceWords& words)
{
    // Multiplied in 64 bits, since the product of two large dimensions need not fit in an int.
    const int64_t expected = int64_t{u.Dimension} * v.Dimension;
    if (expected != int64_t(pointCount))
        return FormatDot("Number of coordinates in {} ({}) doesn't match uDimension * vDimension ({} * {} = {})",
                         words.ControlPoint, pointCount, u.Dimension, v.Dimension, expected);
    // Two negative dimensions can get past the product: -2 * -3 matches 6 points.
    if (u.Dimension < 0 || v.Dimension < 0)
        return FormatDot("{} must be >= 0", words.Dimensions);
    if (u.Order < 2 || v.Order < 2)
        return FormatDot("{} must be >= 2", words.Orders);

    const auto alongU = NurbsCurveProblem(u.Dimension, u.Order);
    return alongU ? alongU : NurbsCurveProblem(v.Dimension, v.Order);
}

bool WarnOfNurbsProblem(const std::optional<std::string>& problem)
{
    if (problem)
        WritelnWarning("VRML/X3D", *problem);
    return problem.has_value();
}

} // namespace tarn
