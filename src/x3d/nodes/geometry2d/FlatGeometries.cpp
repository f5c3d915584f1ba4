#include "x3d/nodes/geometry2d/FlatGeometries.h"

#include "x3d/nodes/cadgeometry/QuadSets.h"
#include "x3d/nodes/geometry2d/RectangleProxy.h"
#include "x3d/nodes/rendering/LineAndPointSets.h"
#include "x3d/nodes/rendering/ProxyBuilding.h"
#include "x3d/nodes/rendering/TriangleSets.h"

namespace tarn {

namespace {

template <class T>
TNodePtr<T> ProxyWithPoints(const TX3DNode& original, TVector3List points)
{
    auto proxy = MakeProxyNode<T>(original);
    proxy->FdCoord.SetValue(MakeCoordinate(original, std::move(points)));
    return proxy;
}

TVector3List InPlane(const TVector2List& flat)
{
    TVector3List points;
    points.reserve(flat.size());
    for (const TVector2& point : flat)
        points.push_back(Vector3(point, 0));
    return points;
}

/// Counter-clockwise from +X, without repeating the first point.
void AddCircle(TVector3List& points, int slices, float radius)
{
    for (int i = 0; i < slices; ++i) {
        const double angle = 2 * Pi * i / slices;
        points.emplace_back(float(std::cos(angle) * radius), float(std::sin(angle) * radius), 0);
    }
}

TGeometryProxy TooLarge(const TX3DNode& original)
{
    WarnGeometryTooLarge(original);
    return {MakeProxyNode<TPointSetNode>(original)};
}

TGeometryProxy PolylineProxy(const TX3DNode& original, TVector3List points)
{
    const auto count = int32_t(points.size());
    const auto line = ProxyWithPoints<TLineSetNode>(original, std::move(points));
    line->FdVertexCount.SetValue({count});
    return {line};
}

TGeometryProxy FullDiskProxy(const TDisk2DNode& disk, int slices)
{
    TVector3List points{{0, 0, 0}};
    AddCircle(points, slices, disk.OuterRadius());
    points.push_back(points[1]);

    const auto fan = ProxyWithPoints<TTriangleFanSetNode>(disk, std::move(points));
    fan->FdFanCount.SetValue({slices + 2});
    fan->FdSolid.SetValue(disk.Solid());
    return {fan};
}

TGeometryProxy RingProxy(const TDisk2DNode& disk, int slices)
{
    TVector3List points;
    AddCircle(points, slices, disk.OuterRadius());
    AddCircle(points, slices, disk.InnerRadius());

    TInt32List index;
    for (int32_t i = 0; i < slices; ++i) {
        const int32_t next = (i + 1) % slices;
        index.insert(index.end(), {i, next, next + slices, i + slices});
    }

    const auto quads = ProxyWithPoints<TIndexedQuadSetNode>(disk, std::move(points));
    quads->FdIndex.SetValue(std::move(index));
    quads->FdSolid.SetValue(disk.Solid());
    return {quads};
}

} // namespace

TGeometryProxy TCircle2DNode::Proxy(const TX3DGraphTraverseState&)
{
    const int slices = CalculateSlices(Slices());
    if (!GeneratedGridFits(slices, 1))
        return TooLarge(*this);

    TVector3List points;
    AddCircle(points, slices, 1);
    // Unlike a disk, it runs clockwise from +Y.
    for (TVector3& point : points)
        point = {point.Y * Radius(), point.X * (RadiusY() != 0 ? RadiusY() : Radius()), 0};
    points.push_back(points.front());
    return PolylineProxy(*this, std::move(points));
}

TGeometryProxy TDisk2DNode::Proxy(const TX3DGraphTraverseState&)
{
    const int slices = CalculateSlices(Slices());
    if (!GeneratedGridFits(slices, 2))
        return TooLarge(*this);
    return InnerRadius() > 0 ? RingProxy(*this, slices) : FullDiskProxy(*this, slices);
}

TGeometryProxy TPolyline2DNode::Proxy(const TX3DGraphTraverseState&)
{
    return PolylineProxy(*this, InPlane(LineSegments()));
}

TGeometryProxy TPolypoint2DNode::Proxy(const TX3DGraphTraverseState&)
{
    return {ProxyWithPoints<TPointSetNode>(*this, InPlane(Point()))};
}

TGeometryProxy TRectangle2DNode::Proxy(const TX3DGraphTraverseState&)
{
    return RectangleProxy(*this, Size(), Solid());
}

TGeometryProxy TTriangleSet2DNode::Proxy(const TX3DGraphTraverseState&)
{
    const auto triangles = ProxyWithPoints<TTriangleSetNode>(*this, InPlane(Vertices()));
    triangles->FdSolid.SetValue(Solid());
    return {triangles};
}

} // namespace tarn
