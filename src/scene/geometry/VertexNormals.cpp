#include "scene/geometry/VertexNormals.h"

#include "base/Log.h"
#include "math/PolygonNormal.h"
#include "scene/ShapeLogging.h"
#include "scene/geometry/ElementWriter.h"
#include "scene/geometry/FaceHints.h"
#include "scene/geometry/NormalsCache.h"
#include "x3d/graph/traverse/TraverseState.h"
#include "x3d/nodes/cadgeometry/QuadSets.h"
#include "x3d/nodes/geometry3d/IndexedFaceSetNode.h"
#include "x3d/nodes/rendering/LineAndPointSets.h"
#include "x3d/nodes/rendering/NormalNode.h"
#include "x3d/nodes/rendering/TriangleSets.h"
#include "x3d/nodes/vrml1/AbstractIndexedNode_1.h"
#include "x3d/nodes/vrml1/NormalBindingNode_1.h"

#include <numbers>
#include <numeric>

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

using TGiven = std::pair<const TMFVec3f*, TBinding>;

/// The normals that a geometry gives itself and how they are bound, where it gives any that it can use.
std::optional<TGiven> GivenOf(const TArraysSource& source)
{
    if (const auto* indexed = NodeCast<TAbstractIndexedNode_1>(&source.Geometry)) {
        const TVRML1State& state = source.State.VRML1State;
        const auto binding = NormalBindingOf(state.NormalBinding().Value(), indexed->FdNormalIndex);
        if (!binding || state.Normal().FdVector.Count() == 0)
            return std::nullopt;
        return TGiven(&state.Normal().FdVector, *binding);
    }

    // Lines and points have a normal of their own for each point.
    const TMFVec3f* normals = source.Geometry.InternalNormal();
    const bool linesOrPoints = source.Geometry.Is<TIndexedLineSetNode>() || source.Geometry.Is<TLineSetNode>() ||
                               source.Geometry.Is<TPointSetNode>();
    if (!normals || !(source.Geometry.Is<TAbstractComposedGeometryNode>() || linesOrPoints))
        return std::nullopt;

    const auto* faces = NodeCast<TIndexedFaceSetNode>(&source.Geometry);
    return TGiven(normals,
                  faces ? TBinding::Of(faces->NormalPerVertex(), &faces->FdNormalIndex) : TBinding::PerPoint());
}

/// The hints by which normals are made. A skin that has mirrored the points of the arrays themselves has turned the
/// winding of their faces, and the normals must still leave the front that is drawn.
TFaceHints NormalHintsOf(const TArraysSource& source)
{
    TFaceHints hints = FaceHintsOf(source.Geometry, source.State);
    hints.Ccw = hints.Ccw != source.State.MirrorsFaces(TMatrix4::Identity(), false);
    return hints;
}

bool UsesCornerNormals(const TFaceHints& hints)
{
    return hints.CreaseAngle != 0 && hints.CreaseAngle < std::numbers::pi;
}

/// One normal for each corner would take several times the memory of the points, and of the elements that the corners
/// share; nothing needs them once the arrays are made.
TCornerNormals CreateCornerNormalsOf(const TArraysSource& source, const TFaceHints& hints)
{
    if (LogShapeDetails)
        WritelnLog("Normals", "Calculating shape CreaseAngle normals");
    return CreateCornerNormals(source.Geometry.CoordIndexField()->Items(),
                               source.Geometry.InternalCoordinates(source.State).Points, hints.CreaseAngle, hints.Ccw,
                               hints.Convex);
}

/// Whether each face of more than three corners lies in one plane.
bool FacesPlanar(const TMeshTopology& mesh, bool convex)
{
    // Far enough within the plane that the normals of its triangles light it as the face's own does, to the last bit
    // of a colour.
    constexpr float Tolerance = 1e-5f;
    bool planar = true;
    const auto check = [&](const TCoordRange& range) {
        if (range.Count() <= 3)
            return true;
        const std::span<const int32_t> corners =
            mesh.IndexField ? mesh.Index.subspan(range.Begin, range.Count()) : std::span<const int32_t>();
        TVector3 normal;
        if (mesh.IndexField) {
            normal = IndexedPolygonNormal(corners, mesh.Points, {}, convex);
        } else {
            std::vector<int32_t> consecutive(range.Count());
            std::iota(consecutive.begin(), consecutive.end(), int32_t(range.Begin));
            normal = IndexedPolygonNormal(consecutive, mesh.Points, {}, convex);
        }
        if (normal.IsZero())
            return false;
        const TVector3 origin = mesh.Point(range.Begin);
        float size = 0;
        float apart = 0;
        for (uint32_t position = range.Begin; position < range.End; ++position) {
            const TVector3 offset = mesh.Point(position) - origin;
            size = std::max(size, offset.Length());
            apart = std::max(apart, std::abs(DotProduct(offset, normal)));
        }
        return apart <= Tolerance * size;
    };
    mesh.ForEachRange([&](const TCoordRange& range) {
        if (planar && !check(range))
            planar = false;
    });
    return planar;
}

} // namespace

std::span<const TVector3> GivenNormals(TAbstractGeometryNode& geometry, const TX3DGraphTraverseState& state)
{
    if (geometry.Is<TAbstractIndexedNode_1>())
        return state.VRML1State.Normal().FdVector.Items();
    const TMFVec3f* normals = geometry.InternalNormal();
    return normals && geometry.Is<TAbstractComposedGeometryNode>() ? normals->Items() : std::span<const TVector3>();
}

std::optional<TCornerNormals> CreaseAngleCorners(const TArraysSource& source, TFamily family)
{
    if (family != TFamily::Faces || GivenOf(source))
        return std::nullopt;
    const TFaceHints hints = NormalHintsOf(source);
    if (!UsesCornerNormals(hints))
        return std::nullopt;
    return CreateCornerNormalsOf(source, hints);
}

TVertexNormals::TVertexNormals(const TArraysSource& source, const TMeshTopology& mesh, TFaceCheck& check,
                               std::optional<TCornerNormals> corners, bool byPlanes)
{
    if (TakeGiven(source, mesh, check) || mesh.Family == TFamily::Points || mesh.Family == TFamily::Lines)
        return;

    const TFaceHints hints = NormalHintsOf(source);
    const bool flat = mesh.Family == TFamily::Faces ? hints.CreaseAngle == 0 : !WantsSmoothNormals(source.Geometry);
    // Outlines have no plane to be lit by. A face of more than three corners is lit by its own normal, which its
    // triangles share only where they lie in one plane.
    const bool triangles =
        mesh.Family == TFamily::Triangles || mesh.Family == TFamily::Fans || mesh.Family == TFamily::Strips;
    if (byPlanes && flat && !mesh.Wireframe && (triangles || FacesPlanar(mesh, hints.Convex))) {
        FByPlanes = true;
    } else if (mesh.Family == TFamily::Faces) {
        GenerateForFaces(source, hints, std::move(corners));
    } else if (!flat) {
        TakeSmooth(source, hints.Ccw);
    } else {
        GenerateForTriangles(mesh, hints.Ccw);
    }
}

bool TVertexNormals::TakeGiven(const TArraysSource& source, const TMeshTopology& mesh, TFaceCheck& check)
{
    const auto given = GivenOf(source);
    if (!given)
        return false;
    std::tie(FGivenField, FBinding) = *given;
    FNormals = FGivenField->Items();
    FGiven = true;

    FLost.emplace(mesh, FBinding, FNormals.size(), TCornerItem::Normal, check);
    if (!FLost->Any())
        FLost.reset();
    else if (mesh.Family == TFamily::Faces)
        FLostFaceNormals = source.Normals.NormalsFlat(source.Geometry, source.State, NormalHintsOf(source).Ccw);
    return true;
}

void TVertexNormals::TakeSmooth(const TArraysSource& source, bool ccw)
{
    const TPointNormals& smooth = source.Normals.NormalsSmooth(source.Geometry, source.State, ccw);
    FNormals = smooth.Items;
    FFirstPoint = smooth.First;
    FBinding = TBinding::PerPoint();
}

void TVertexNormals::GenerateForFaces(const TArraysSource& source, const TFaceHints& hints,
                                      std::optional<TCornerNormals> corners)
{
    if (hints.CreaseAngle >= std::numbers::pi) {
        TakeSmooth(source, hints.Ccw);
    } else if (UsesCornerNormals(hints)) {
        FCorners = corners ? std::move(corners) : CreateCornerNormalsOf(source, hints);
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

void TVertexNormals::FindCornersByPosition(std::span<const int32_t> index)
{
    if (!FCorners)
        return;
    FCornerItems = FCorners->ItemsOfPositions(index);
    FCorners->ForgetCorners();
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
        writer.CopyPerPoint("normals", target, FNormals, FFirstPoint);
    } else if (FLost && !writer.SharedNormals()) {
        writer.ForEachVertex([&](size_t element, uint32_t position, const TCoordRange& range) {
            target[element] = Normal(writer.Mesh(), position, range);
        });
    } else if (!writer.SharedNormals() && (!FNormals.empty() || FCorners)) {
        writer.Gather(target, FBinding, [&](int64_t number) { return Item(number); });
    }
}

} // namespace tarn
