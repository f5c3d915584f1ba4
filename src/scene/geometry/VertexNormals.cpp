#include "scene/geometry/VertexNormals.h"

#include "base/Log.h"
#include "scene/ShapeLogging.h"
#include "scene/geometry/ElementWriter.h"
#include "scene/geometry/FaceHints.h"
#include "scene/geometry/NormalsCache.h"
#include "x3d/graph/traverse/TraverseState.h"
#include "x3d/nodes/cadgeometry/QuadSets.h"
#include "x3d/nodes/geometry3d/IndexedFaceSetNode.h"
#include "x3d/nodes/rendering/NormalNode.h"
#include "x3d/nodes/rendering/TriangleSets.h"
#include "x3d/nodes/vrml1/AbstractIndexedNode_1.h"
#include "x3d/nodes/vrml1/NormalBindingNode_1.h"

#include <numbers>

namespace tarn {
namespace {

using TFamily = TArraysGenerator::TFamily;
using TKind = TBinding::TKind;

/// Nothing when the binding needs an index that the geometry does not give.
std::optional<TBinding> NormalBindingOf(TVRML1Binding binding, const TMFLong& index)
{
    using enum TVRML1Binding;

    const bool indexed = index.Count() > 0 && index.Items()[0] >= 0;
    switch (binding) {
    case vbOverall: return TBinding::Overall();
    case vbPerPart:
    case vbPerFace: return TBinding::PerRange();
    case vbPerPartIndexed:
    case vbPerFaceIndexed: return indexed ? std::optional(TBinding::PerRange(&index)) : std::nullopt;
    case vbPerVertex: return TBinding::PerPoint();
    default: return indexed ? std::optional(TBinding::PerPosition(&index)) : std::nullopt;
    }
}

/// The polygons of a TriangleSet or a QuadSet share no points, so there is nothing to smooth.
bool WantsSmoothNormals(const TAbstractGeometryNode& geometry)
{
    const auto* composed = NodeCast<TAbstractComposedGeometryNode>(&geometry);
    return composed && composed->NormalPerVertex() && !geometry.Is<TTriangleSetNode>() && !geometry.Is<TQuadSetNode>();
}

} // namespace

std::span<const TVector3> GivenNormals(TAbstractGeometryNode& geometry, const TX3DGraphTraverseState& state)
{
    if (geometry.Is<TAbstractIndexedNode_1>())
        return state.VRML1State.Normal().FdVector.Items();
    const TMFVec3f* normals = geometry.InternalNormal();
    return normals && geometry.Is<TAbstractComposedGeometryNode>() ? normals->Items() : std::span<const TVector3>();
}

TVertexNormals::TVertexNormals(const TArraysSource& source, const TMeshTopology& mesh)
{
    if (TakeGiven(source) || mesh.Family == TFamily::Points || mesh.Family == TFamily::Lines)
        return;

    const TFaceHints hints = FaceHintsOf(source.Geometry, source.State);
    if (mesh.Family == TFamily::Faces) {
        GenerateForFaces(source, hints);
    } else if (WantsSmoothNormals(source.Geometry)) {
        FNormals = source.Normals.NormalsSmooth(source.Geometry, source.State, hints.Ccw);
        FBinding = TBinding::PerPoint();
    } else {
        GenerateForTriangles(mesh, hints.Ccw);
    }
}

bool TVertexNormals::TakeGiven(const TArraysSource& source)
{
    if (const auto* indexed = NodeCast<TAbstractIndexedNode_1>(&source.Geometry)) {
        const TVRML1State& state = source.State.VRML1State;
        const auto binding = NormalBindingOf(state.NormalBinding().Value(), indexed->FdNormalIndex);
        if (!binding || state.Normal().FdVector.Count() == 0)
            return false;

        FNormals = state.Normal().FdVector.Items();
        FBinding = *binding;
        FGiven = true;
        return true;
    }

    const TMFVec3f* normals = source.Geometry.InternalNormal();
    if (!normals || !source.Geometry.Is<TAbstractComposedGeometryNode>())
        return false;

    const auto* faces = NodeCast<TIndexedFaceSetNode>(&source.Geometry);
    FNormals = normals->Items();
    FBinding = faces ? TBinding::Of(faces->NormalPerVertex(), &faces->FdNormalIndex) : TBinding::PerPoint();
    FGiven = true;
    return true;
}

void TVertexNormals::GenerateForFaces(const TArraysSource& source, const TFaceHints& hints)
{
    if (hints.CreaseAngle >= std::numbers::pi) {
        FNormals = source.Normals.NormalsSmooth(source.Geometry, source.State, hints.Ccw);
        FBinding = TBinding::PerPoint();
    } else if (hints.CreaseAngle != 0) {
        // One normal for each corner would take several times the memory of the points, and of the elements that the
        // corners share; nothing needs them once these arrays are made.
        if (LogShapeDetails)
            WritelnLog("Normals", "Calculating shape CreaseAngle normals");
        FCorners = CreateCornerNormals(source.Geometry.CoordIndexField()->Items(),
                                       source.Geometry.InternalCoordinates(source.State).Points, hints.CreaseAngle,
                                       hints.Ccw, hints.Convex);
        FBinding = TBinding::PerPosition();
    } else {
        FNormals = source.Normals.NormalsFlat(source.Geometry, source.State, hints.Ccw);
        FBinding = TBinding::PerRange();
    }
}

void TVertexNormals::GenerateForTriangles(const TMeshTopology& mesh, bool ccw)
{
    FTriangleNormals.resize(mesh.PositionCount());
    FNormals = FTriangleNormals;
    FBinding = TBinding::PerPosition();

    // Polygons come in order, and each gives its normal to the corners that it adds.
    uint32_t next = 0;
    const auto add = [&](const TIndexedPolygon& polygon) {
        TVector3 normal = mesh.Triangle(polygon).Normal();
        if (polygon.Count == 4)
            normal = (normal + mesh.Triangle({polygon[0], polygon[2], polygon[3]}).Normal()).Normalize();

        while (next <= polygon[polygon.Count - 1])
            FTriangleNormals[next++] = ccw ? normal : -normal;
    };

    mesh.ForEachRange([&](const TCoordRange& range) {
        if (mesh.Family == TFamily::Fans)
            ForEachFanTriangle(range, add);
        else if (mesh.Family == TFamily::Strips)
            ForEachStripTriangle(range, add);
        else
            add(TIndexedPolygon::Consecutive(range.Begin, range.Count()));
    });
}

bool TVertexNormals::NormalsFlat() const
{
    return FBinding.Kind == TKind::Overall || FBinding.Kind == TKind::PerRange;
}

bool TVertexNormals::SuitTangentNode() const
{
    return !NormalsFlat() && !FBinding.Index && FTriangleNormals.empty();
}

void TVertexNormals::Fill(TElementWriter& writer, TGeometryArrays& arrays) const
{
    if (!arrays.NormalOffset())
        return;
    const auto target = arrays.Coordinates<TVector3>(*arrays.NormalOffset());
    if (FBinding.Kind == TKind::PerPoint) {
        writer.CopyPerPoint("normals", target, FNormals);
    } else if (const TSharedElements* shared = writer.Shared()) {
        // The elements were shared by their normals, so each has its own already.
        for (size_t element = 0; element < shared->Normals.size(); ++element)
            target[element] = shared->Normals[element];
    } else if (!FNormals.empty() || FCorners) {
        writer.Gather(target, FBinding, [&](int64_t number) { return Item(number); });
    }
}

} // namespace tarn
