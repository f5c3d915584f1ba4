/*
 * Sets limits on generated geometry, and makes the coordinate nodes and texture points that
 * proxies are built with.
 */
#include "x3d/nodes/rendering/ProxyBuilding.h"

#include "base/Log.h"

namespace tarn {

bool GeneratedGridFits(uint64_t columns, uint64_t rows)
{
    constexpr uint64_t MaxPoints = 1 << 25;
    const auto points = CheckedProduct({columns, rows});
    // A product without a value is refused like one that is too large. A grid of 8192 by 4096 has
    // exactly 2^25 points and still fits.
    return points && *points <= MaxPoints;
}

bool GeneratedWorkFits(std::optional<uint64_t> work)
{
    constexpr uint64_t MaxWork = uint64_t(1) << 30;
    // Work that has no value counts as too much.
    return work && *work <= MaxWork;
}

void WarnGeometryTooLarge(const TX3DNode& geometry)
{
    WritelnWarning("VRML/X3D", "{} would need too many vertices, it is left empty", geometry.NiceName());
}

TNodePtr<TCoordinateNode> MakeCoordinate(const TX3DNode& owner, TVector3List points)
{
    auto node = MakeNode<TCoordinateNode>({}, owner.BaseUrl());
    node->FdPoint.SetValue(std::move(points));
    return node;
}

TNodePtr<TTextureCoordinateNode> MakeTextureCoordinate(const TX3DNode& owner, TVector2List points)
{
    auto node = MakeNode<TTextureCoordinateNode>({}, owner.BaseUrl());
    node->FdPoint.SetValue(std::move(points));
    return node;
}

TVector2List GridTexturePoints(size_t columns, size_t rows)
{
    // Dividing by count - 1 puts the last point at exactly 1: five columns get 0, 0.25, 0.5, 0.75
    // and 1. A count of 1 would divide by zero, hence the fixed 0.
    const auto fraction = [](size_t i, size_t count) { return count < 2 ? 0 : float(double(i) / double(count - 1)); };

    TVector2List points;
    points.reserve(columns * rows);
    for (size_t row = 0; row < rows; ++row)
        for (size_t column = 0; column < columns; ++column)
            points.emplace_back(fraction(column, columns), fraction(row, rows));
    return points;
}

} // namespace tarn
