#include "math/Triangle.h"

#include "base/Random.h"

namespace tarn {
namespace {

/// The corner opposite the edge along which a component changes most; nothing when it hardly changes at all.
std::optional<int> CornerOppositeWidestEdge(const TTriangle2& triangle, int component)
{
    int corner = 0;
    float widest = 0;
    for (int start = 0; start < 3; ++start) {
        const float width = std::abs(triangle[start][component] - triangle[(start + 1) % 3][component]);
        if (width > widest) {
            widest = width;
            corner = (start + 2) % 3;
        }
    }
    return IsZero(widest) ? std::nullopt : std::optional(corner);
}

} // namespace

TTriangle3 TTriangle3::Transform(const TMatrix4& matrix) const
{
    return {matrix.MultPoint(Data[0]), matrix.MultPoint(Data[1]), matrix.MultPoint(Data[2])};
}

TVector3 TTriangle3::RandomPoint() const
{
    const auto towardsEdge = float(std::sqrt(Random()));
    const auto alongEdge = float(Random());
    return Interpolate({1 - towardsEdge, (1 - alongEdge) * towardsEdge, alongEdge * towardsEdge});
}

TVector3 TTriangle3::Barycentric(const TVector3& point) const
{
    const TVector3Double origin = Vector3Double(Data[2]);
    const TVector3Double a = Vector3Double(Data[0]) - origin;
    const TVector3Double b = Vector3Double(Data[1]) - origin;
    const TVector3Double p = Vector3Double(point) - origin;

    // Areas are compared as seen along the axis from which the triangle looks largest.
    const TVector3Double area = CrossProduct(a, b);
    const int axis = MaxAbsVectorCoord(area);
    const double weight0 = CrossProduct(p, b)[axis] / area[axis];
    const double weight1 = CrossProduct(a, p)[axis] / area[axis];
    return {float(weight0), float(weight1), float(1 - weight0 - weight1)};
}

std::optional<TVector3> CalculateTangent(bool wantTangent, TTriangle3 triangle, TTriangle2 texCoords)
{
    const int growing = wantTangent ? 0 : 1;
    const int constant = 1 - growing;

    const auto apex = CornerOppositeWidestEdge(texCoords, constant);
    if (!apex)
        return std::nullopt;
    std::swap(triangle[0], triangle[*apex]);
    std::swap(texCoords[0], texCoords[*apex]);

    // Somewhere on the opposite edge the constant component has the value that it has at the apex.
    const auto fraction = float(MapRangeTo01(texCoords[0][constant], texCoords[1][constant], texCoords[2][constant]));
    const TVector3 towardsEdge = Lerp(fraction, triangle[1] - triangle[0], triangle[2] - triangle[0]);
    const bool grows = Lerp(fraction, texCoords[1], texCoords[2])[growing] > texCoords[0][growing];
    return (grows ? towardsEdge : -towardsEdge).Normalize();
}

} // namespace tarn
