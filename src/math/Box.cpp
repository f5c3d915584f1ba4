/*
 * Builds axis-aligned boxes from points, then measures, transforms, projects, compares and
 * describes them. Data[0] is the minimum corner and Data[1] the maximum, and an empty box has no
 * meaningful corners, so many methods settle that case before reading them. Much of the work
 * treats the three axes independently, which spares visiting all eight corners; Corners is there
 * for the cases where that does not hold. The measures that take a fallback return it for an empty
 * box, and for a zero result unless zero is allowed.
 */
#include "math/Box.h"

#include <algorithm>

namespace tarn {
namespace {

constexpr bool IsAxis(int index)
{
    return index >= 0 && index < 3;
}

float UnlessZero(float value, bool allowZero, float fallback)
{
    return value == 0 && !allowZero ? fallback : value;
}

/// From the point to the corner of the box that is farthest from it, without signs.
TVector3 ReachOfFarthestCorner(const TBox3D& box, const TVector3& point)
{
    const TVector3 toMin = (box.Data[0] - point).Abs();
    const TVector3 toMax = (box.Data[1] - point).Abs();
    // Choosing the farther side on each axis gives the farthest corner. With X from -1 to 3 and
    // the point at 0, the reach is max(1, 3) = 3.
    return TVector3::Generate([&](int i) { return std::max(toMin[i], toMax[i]); });
}

TFloatRectangle RectangleAlongX(const TBox3D& box, int verticalAxis)
{
    if (box.IsEmpty())
        return TFloatRectangle::Empty();
    return {box.Data[0].X, box.Data[0][verticalAxis], box.SizeX(), box.Size()[verticalAxis]};
}

std::string Describe(const TBox3D& box, std::string (TVector3::*cornerText)() const)
{
    if (box.IsEmpty())
        return "EMPTY";
    return FormatDot("(Min: {}) - (Max: {})", (box.Data[0].*cornerText)(), (box.Data[1].*cornerText)());
}

} // namespace

void TBox3D::RaiseEmpty(const char* message)
{
    throw EBox3DEmpty(message);
}

TBox3D TBox3D::FromPoints(std::span<const TVector3> points)
{
    if (points.empty())
        return Empty();

    // One pass without branches, for the millions of points of a large mesh. A coordinate times zero is zero when it
    // is finite and NaN otherwise, so `spoilt` ends as zero exactly when every point is finite; the box is then the
    // one below bit for bit, zeros' signs included, since of equal values the first is kept, as by std::min and max.
    TVector3 min = points[0];
    TVector3 max = points[0];
    float spoilt = 0;
    for (const TVector3& point : points) {
        min.X = point.X < min.X ? point.X : min.X;
        min.Y = point.Y < min.Y ? point.Y : min.Y;
        min.Z = point.Z < min.Z ? point.Z : min.Z;
        max.X = max.X < point.X ? point.X : max.X;
        max.Y = max.Y < point.Y ? point.Y : max.Y;
        max.Z = max.Z < point.Z ? point.Z : max.Z;
        spoilt += point.X * 0 + point.Y * 0 + point.Z * 0;
    }
    // NaN equals nothing, not even itself, so a single spoilt point leads to the slower pass.
    // Compiler options that assume finite math would defeat this test.
    if (spoilt == 0)
        return {min, max};

    // Points that are not finite are left out whole, even their finite coordinates.
    const auto finite = std::ranges::find_if(points, IsFinite);
    if (finite == points.end())
        return Empty();

    // The box starts at a real point, so no placeholder extremes can remain in the result.
    TBox3D box(*finite, *finite);
    for (const TVector3& point : std::span(finite, points.end()))
        if (IsFinite(point))
            box.Widen(point, point);
    return box;
}

TBox3D CalculateBoundingBox(std::span<const TVector3> points, const TMatrix4& transform)
{
    // Points are transformed one by one as they are asked for, so no array of results is needed
    // here.
    return CalculateBoundingBox(points.size(), [&](size_t i) { return transform.MultPoint(points[i]); });
}

TVector4 TBox3D::MaximumPlane(const TVector3& direction) const
{
    return PlaneThroughPoint(direction, MaximumCorner(direction));
}

TVector4 TBox3D::MinimumPlane(const TVector3& direction) const
{
    return PlaneThroughPoint(direction, MinimumCorner(direction));
}

float TBox3D::PointDistanceSqr(const TVector3& point) const
{
    CheckNonEmpty();
    // Clamping gives the nearest point of the box; a point inside is its own nearest, at distance
    // 0.
    return PointsDistanceSqr(point, Clamp(point));
}

float TBox3D::PointDistance(const TVector3& point) const
{
    return std::sqrt(PointDistanceSqr(point));
}

TDistanceRange TBox3D::PointDistances(const TVector3& point) const
{
    // Braces evaluate from left to right, so the check for an empty box in PointDistance runs
    // before the corners are read.
    return {PointDistance(point), ReachOfFarthestCorner(*this, point).Length()};
}

TDistanceRange TBox3D::DirectionDistances(const TVector3& point, const TVector3& direction) const
{
    const TVector3 unit = direction.Normalize();
    // The unit vector makes these distances, negative for what lies behind the point. With X from
    // 2 to 5, the point at the origin and direction (2, 0, 0), they are 2 and 5.
    return {DotProduct(MinimumCorner(direction) - point, unit), DotProduct(MaximumCorner(direction) - point, unit)};
}

float TBox3D::AverageSize(bool allowZero, float emptyBoxSize) const
{
    return IsEmpty() ? emptyBoxSize : UnlessZero(AverageSize(), allowZero, emptyBoxSize);
}

float TBox3D::AverageSize2D(bool allowZero, float emptyBoxSize, int ignoreIndex) const
{
    if (IsEmpty())
        return emptyBoxSize;
    // An empty box has returned by now, so a wrong index goes unnoticed there.
    if (!IsAxis(ignoreIndex))
        throw EInternalError("Invalid IgnoreIndex for TBox3D.AverageSize2D");

    const auto [u, v] = RestOf3DCoords(ignoreIndex);
    // Halving before adding keeps two huge sizes from overflowing; sizes 4 and 6 give 2 + 3 = 5.
    return UnlessZero(Size()[u] / 2 + Size()[v] / 2, allowZero, emptyBoxSize);
}

float TBox3D::MaxSize(bool allowZero, float emptyBoxSize) const
{
    return IsEmpty() ? emptyBoxSize : UnlessZero(MaxSize(), allowZero, emptyBoxSize);
}

float TBox3D::Area(bool allowZero, float emptyBoxArea) const
{
    if (IsEmpty())
        return emptyBoxArea;

    const TVector3 size = Size();
    // The rotated copy pairs each side with the next: sizes 1, 2, 3 give 2 * (2 + 6 + 3) = 22. A
    // box flat along one axis still has an area.
    return UnlessZero(2 * DotProduct(size, {size.Y, size.Z, size.X}), allowZero, emptyBoxArea);
}

float TBox3D::Diagonal() const
{
    return IsEmpty() ? 0 : Size().Length();
}

float TBox3D::Radius() const
{
    // Measured from the origin, not from the box's centre, so moving the box changes it.
    return IsEmpty() ? 0 : ReachOfFarthestCorner(*this, TVector3::Zero()).Length();
}

float TBox3D::Radius2D(int ignoreIndex) const
{
    if (IsEmpty())
        return 0;
    if (!IsAxis(ignoreIndex))
        throw EInternalError("Invalid IgnoreIndex for TBox3D.Radius2D");

    TVector3 reach = ReachOfFarthestCorner(*this, TVector3::Zero());
    reach[ignoreIndex] = 0;
    return reach.Length();
}

TBoundingSphere TBox3D::BoundingSphere() const
{
    if (IsEmpty())
        return {};
    // All corners are equally far from the centre, so one is enough. The distance is handed over
    // squared.
    return {Center(), PointsDistanceSqr(Center(), Data[0])};
}

TCenterSize TBox3D::ToCenterSize() const
{
    // The negative size tells an empty box from a single point at the origin, whose size is zero.
    if (IsEmpty())
        return {TVector3::Zero(), {-1, -1, -1}};
    return {Center(), Size()};
}

TFloatRectangle TBox3D::RectangleXY() const
{
    return RectangleAlongX(*this, 1);
}

TFloatRectangle TBox3D::RectangleXZ() const
{
    return RectangleAlongX(*this, 2);
}

std::string TBox3D::ToString() const
{
    return Describe(*this, &TVector3::ToString);
}

std::string TBox3D::ToRawString() const
{
    return Describe(*this, &TVector3::ToRawString);
}

TBox3D TBox3D::Transform(const TMatrix4& matrix) const
{
    if (IsEmpty())
        return Empty();
    // With a perspective divide the axes no longer add up independently, so all the corners are
    // transformed.
    if (!matrix.IsAffine())
        return CalculateBoundingBox(Corners(), matrix);

    // Each axis adds its share to the extremes independently of the others, so no corner has to be transformed.
    const TVector3 translation = matrix.Column(3).XYZ();
    TBox3D result(translation, translation);
    for (int axis = 0; axis < 3; ++axis) {
        const TVector3 column = matrix.Column(axis).XYZ();
        const TVector3 atMin = column * Data[0][axis];
        const TVector3 atMax = column * Data[1][axis];

        TBox3D share(atMin, atMin);
        // A negative factor swaps the ends, and widening sorts them. With X from 1 to 3, scale -2
        // and translation 10, the share is -6 to -2 and the result 4 to 8.
        share.Widen(atMax, atMax);
        result.Data[0] += share.Data[0];
        result.Data[1] += share.Data[1];
    }
    return result;
}

TBoxCorners TBox3D::Corners() const
{
    TBoxCorners corners;
    // The bits of i choose minimum or maximum for X, Y and Z, highest first: 5 is binary 101, so
    // maximum X, minimum Y, maximum Z.
    for (size_t i = 0; i < corners.size(); ++i)
        corners[i] = {Data[i >> 2].X, Data[(i >> 1) & 1].Y, Data[i & 1].Z};
    return corners;
}

TFloatRectangle TBox3D::OrthoProject(const TVector3& position, const TVector3& side, const TVector3& up) const
{
    TBox3D projected;
    // The projection is scaled by the lengths of `side` and `up`, so they need length 1 to keep
    // true sizes.
    for (const TVector3& corner : Corners())
        projected.Include(Vector3(DotProduct(corner - position, side), DotProduct(corner - position, up), 0));
    return projected.RectangleXY();
}

bool TBox3D::Contains2D(const TVector3& point, int ignoreIndex) const
{
    if (IsEmpty())
        return false;
    if (!IsAxis(ignoreIndex))
        throw EInternalError("Invalid IgnoreIndex for TBox3D.Contains2D");

    const auto [u, v] = RestOf3DCoords(ignoreIndex);
    return Spans(u, point[u]) && Spans(v, point[v]);
}

bool TBox3D::Equal(const TBox3D& other) const
{
    // Two empty boxes are equal whatever their corners hold.
    if (IsEmpty() || other.IsEmpty())
        return IsEmpty() == other.IsEmpty();
    return Equals(Data[0], other.Data[0]) && Equals(Data[1], other.Data[1]);
}

bool TBox3D::Equal(const TBox3D& other, float epsilon) const
{
    if (IsEmpty() || other.IsEmpty())
        return IsEmpty() == other.IsEmpty();
    return Equals(Data[0], other.Data[0], epsilon) && Equals(Data[1], other.Data[1], epsilon);
}

int TBox3D::CompareBackToFront2D(const TBox3D& a, const TBox3D& b)
{
    // With only `a` empty this is 1, so empty boxes sort last.
    if (a.IsEmpty() || b.IsEmpty())
        return a.IsEmpty() - b.IsEmpty();
    // The smaller minimum Z comes first: 1 against 4 gives 0 - 1 = -1.
    return (a.Data[0].Z > b.Data[0].Z) - (a.Data[0].Z < b.Data[0].Z);
}

} // namespace tarn
