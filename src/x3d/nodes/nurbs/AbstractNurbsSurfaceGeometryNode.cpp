/*
 * Turns a NURBS surface into quads for rendering, and evaluates single points and normals of it.
 * Proxy checks the control points, then the size of the result, and only then samples the surface
 * and joins the samples by index. Input that it cannot use gives an empty quad set, while Point
 * and Normal throw through Prepare. TrianglesCount applies the same size limits as Proxy, so that
 * both agree on a surface that is too large.
 */
#include "x3d/nodes/nurbs/AbstractNurbsSurfaceGeometryNode.h"

#include "base/Log.h"
#include "x3d/nodes/cadgeometry/QuadSets.h"
#include "x3d/nodes/nurbs/NurbsChecks.h"
#include "x3d/nodes/rendering/ProxyBuilding.h"

namespace tarn {

namespace {

constexpr TNurbsSurfaceWords WarningWords{"Nurbs[Patch]Surface.controlPoint", "Nurbs[Patch]Surface.u/vDimension"};
constexpr TNurbsSurfaceWords ErrorWords{"NURBS surface controlPoint", "NURBS surface u/vDimension",
                                        "NURBS surface u/vOrder"};

/// Whether the edge of `count` points, `stride` apart from the first, comes again `offset` points later.
bool ReallyClosed(std::span<const TVector3> points, size_t count, size_t stride, size_t offset)
{
    // One pair that differs beyond the tolerance is enough to refuse the closing. The surface is
    // then still drawn, with its edges left apart.
    bool closed = true;
    for (size_t i = 0; i < count && closed; ++i)
        closed = Equals(points[i * stride], points[i * stride + offset], 1e-6f);

    if (closed)
        WritelnLog("NURBS", "Checking if NURBS surface is really closed: yes");
    else
        WritelnLog("NURBS", "Checking if NURBS surface is really closed (because it's VRML 97 NurbsSurface or "
                            "NurbsPatchSurface with .xClosed is TRUE): no, ignoring (otherwise would cause invalid "
                            "geometry/normals)");
    return closed;
}

/// A closed direction takes its first samples for the last, which welds the seam.
TInt32List GridQuads(int32_t uSamples, int32_t vSamples, bool uClosed, bool vClosed)
{
    // Samples are numbered along u first. With 5 samples along u and u closed, sample (4, 1)
    // becomes 0 + 1 * 5 = 5 instead of 9, which is the start of the same row.
    const auto sample = [&](int32_t u, int32_t v) {
        return (uClosed && u == uSamples - 1 ? 0 : u) + (vClosed && v == vSamples - 1 ? 0 : v) * uSamples;
    };

    TInt32List index;
    index.reserve(size_t(uSamples - 1) * (vSamples - 1) * 4);
    // Both loops start at 1 because each quad reaches back to the previous sample: 5 by 3 samples
    // give 4 * 2 quads, or 32 indices.
    for (int32_t u = 1; u < uSamples; ++u)
        for (int32_t v = 1; v < vSamples; ++v)
            index.insert(index.end(), {sample(u, v), sample(u - 1, v), sample(u - 1, v - 1), sample(u, v - 1)});
    return index;
}

/// Besides the points, sampling keeps a basis value for each column and each unit of its order.
bool SamplingFits(uint64_t uSamples, uint64_t vSamples, const TNurbsAxis& u, const TNurbsAxis& v)
{
    // TrianglesCount gets here without having checked the orders, so a negative one is possible
    // and counts as 0.
    return GeneratedGridFits(uSamples, vSamples) && GeneratedGridFits(uSamples, std::max(u.Order, 0)) &&
           GeneratedWorkFits(NurbsSurfaceSamplingWork(uSamples, vSamples, u, v));
}

} // namespace

void TAbstractNurbsSurfaceGeometryNode::Prepare(TNurbsSurfaceCalculator& surface) const
{
    const auto points = RequireControlPoints();
    if (const auto problem = NurbsSurfaceProblem(points.size(), UAxis(), VAxis(), ErrorWords))
        throw EInvalidNurbs(*problem);
    surface.Assign(points, Weight(), UAxis(), VAxis());
}

TVector3 TAbstractNurbsSurfaceGeometryNode::Point(float u, float v) const
{
    TNurbsSurfaceCalculator surface;
    Prepare(surface);
    return surface.GetPoint(u, v);
}

TVector3 TAbstractNurbsSurfaceGeometryNode::Normal(float u, float v) const
{
    TNurbsSurfaceCalculator surface;
    Prepare(surface);
    return surface.GetNormal(u, v);
}

TGeometryProxy TAbstractNurbsSurfaceGeometryNode::Proxy(const TX3DGraphTraverseState&)
{
    const auto quads = MakeProxyNode<TIndexedQuadSetNode>(*this);
    const auto points = ControlPoints().Points;
    // Having no points is not worth a warning. Past this check both dimensions are at least 2, as
    // each must reach its order, so the offsets below cannot wrap around.
    if (points.empty() || WarnOfNurbsProblem(NurbsSurfaceProblem(points.size(), UAxis(), VAxis(), WarningWords)))
        return {quads};

    // Tested before sampling, so that a huge tessellation is turned down without the memory and
    // time it would take.
    if (!SamplingFits(USamples(), VSamples(), UAxis(), VAxis())) {
        WarnGeometryTooLarge(*this);
        return {quads};
    }

    const size_t rowLength = UDimension();
    // For 4 by 3 points, closing u compares points 0 and 3, 4 and 7, 8 and 11. Closing v compares
    // the first row with the last: 0 and 8, up to 3 and 11.
    const bool uClosed = UClosed() && ReallyClosed(points, VDimension(), rowLength, rowLength - 1);
    const bool vClosed = VClosed() && ReallyClosed(points, rowLength, 1, points.size() - rowLength);

    TNurbsSurfaceCalculator surface;
    Prepare(surface);
    quads->FdCoord.SetValue(MakeCoordinate(*this, surface.Sample(USamples(), VSamples())));
    quads->FdIndex.SetValue(GridQuads(int32_t(USamples()), int32_t(VSamples()), uClosed, vClosed));
    quads->FdSolid.SetValue(Solid());
    if (FdTexCoord.Value())
        quads->FdTexCoord.SetValue(FdTexCoord.Value());
    else
        quads->FdTexCoord.SetValue(MakeTextureCoordinate(*this, GridTexturePoints(USamples(), VSamples())));
    return {quads};
}

size_t TAbstractNurbsSurfaceGeometryNode::TrianglesCount(const TX3DGraphTraverseState&, const TGeometryProxy&)
{
    if (UDimension() <= 0 || VDimension() <= 0 || !SamplingFits(USamples(), VSamples(), UAxis(), VAxis()))
        return 0;
    // Each quad makes two triangles: 5 by 3 samples give 2 * 4 * 2 = 16.
    return 2 * (USamples() - 1) * (VSamples() - 1);
}

} // namespace tarn
