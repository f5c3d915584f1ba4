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

/// The points of an arc, counter-clockwise from `startAngle` over `sweep` radians, both ends included. A whole circle
/// gets as many segments as a Circle2D, a part of it its share of them.
TVector3List ArcPoints(float radius, double startAngle, double sweep)
{
    const auto segments = std::max(1, int(std::ceil(DefaultSlices * sweep / (2 * Pi) - 1e-6)));
    TVector3List points;
    points.reserve(segments + 1);
    for (int i = 0; i <= segments; ++i) {
        const double angle = startAngle + sweep * i / segments;
        points.emplace_back(float(std::cos(angle) * radius), float(std::sin(angle) * radius), 0);
    }
    if (sweep == 2 * Pi)
        points.back() = points.front();
    return points;
}

/// From the start angle counter-clockwise to the end angle, in (0, 2 pi]: angles equal but for whole turns make a
/// circle.
double ArcSweep(double startAngle, double endAngle)
{
    double sweep = std::fmod(endAngle - startAngle, 2 * Pi);
    if (sweep < 0)
        sweep += 2 * Pi;
    return sweep < 1e-6 || sweep > 2 * Pi - 1e-6 ? 2 * Pi : sweep;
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

TGeometryProxy TArc2DNode::Proxy(const TX3DGraphTraverseState&)
{
    return PolylineProxy(*this, ArcPoints(Radius(), StartAngle(), ArcSweep(StartAngle(), EndAngle())));
}

TGeometryProxy TArcClose2DNode::Proxy(const TX3DGraphTraverseState&)
{
    // A fan covers the piece: from the centre for a pie, which may be wider than half the circle, and from the start of
    // the arc for a chord, whose piece is convex. A whole circle is a disk either way.
    const double sweep = ArcSweep(StartAngle(), EndAngle());
    TVector3List points = ArcPoints(Radius(), StartAngle(), sweep);
    if (ClosureType() == TArcClosureType::acPie || sweep == 2 * Pi)
        points.insert(points.begin(), TVector3{0, 0, 0});

    const auto count = int32_t(points.size());
    const auto fan = ProxyWithPoints<TTriangleFanSetNode>(*this, std::move(points));
    fan->FdFanCount.SetValue({count});
    fan->FdSolid.SetValue(Solid());
    return {fan};
}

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
