#include "formats/gltf/export/Triangles.h"

#include "formats/gltf/export/Finite.h"
#include "math/Triangle.h"
#include "math/Triangulate.h"
#include "x3d/nodes/geometry3d/IndexedFaceSetNode.h"
#include "x3d/nodes/rendering/AbstractComposedGeometryNode.h"
#include "x3d/nodes/texturing/TextureCoordinateNode.h"

#include <algorithm>
#include <unordered_map>

namespace tarn {
namespace {

constexpr int32_t None = -1;

/// Where the attributes of a vertex are in the lists of the geometry; `None` for one that it lacks.
struct TVertexSource {
    int32_t Point = None;
    int32_t Normal = None;
    int32_t TexCoord = None;

    bool operator==(const TVertexSource&) const = default;
};

struct TVertexSourceHash {
    size_t operator()(const TVertexSource& source) const
    {
        constexpr size_t Prime = 1'000'003;
        return (size_t(source.TexCoord) * Prime + size_t(source.Normal)) * Prime + size_t(source.Point);
    }
};

int32_t IndexAt(std::span<const int32_t> indices, size_t position)
{
    return position < indices.size() ? indices[position] : None;
}

template <class TItem>
bool IsUsable(std::span<const TItem> items, int32_t index)
{
    return index >= 0 && index < std::ssize(items) && IsFinite(items[index]);
}

/// Of length 1, or nothing for a vector without a direction.
std::optional<TVector3> UnitVector(const TVector3Double& vector)
{
    return vector.IsPerfectlyZero() ? std::nullopt : std::optional(Vector3(vector / vector.Length()));
}

/// Gives each distinct combination of point, normal and texture coordinate a vertex.
class TTriangleCollector {
public:
    TTriangleCollector(TAbstractComposedGeometryNode& geometry, std::span<const TVector3> points)
        : FPoints(points), FCounterClockwise(geometry.Ccw()), FCoordIndex(geometry.CoordIndexField())
    {
        // Thousands of shapes may each use a few points of one long list.
        constexpr size_t MaxPointsPerIndex = 16;
        if (!FCoordIndex || points.size() <= MaxPointsPerIndex * FCoordIndex->Count())
            FFirstVertexOfPoint.assign(points.size(), None);

        if (const TMFVec3f* normals = geometry.InternalNormal())
            FNormals = normals->Items();
        if (const auto* texCoord = NodeCast<TTextureCoordinateNode>(geometry.FdTexCoord.Value()))
            FTexCoords = texCoord->Point();

        if (const auto* faces = NodeCast<TIndexedFaceSetNode>(&geometry)) {
            FConvex = faces->Convex();
            FNormalPerVertex = faces->NormalPerVertex();
            FNormalIndex = faces->FdNormalIndex.Items();
            if (faces->FdTexCoordIndex.Count() >= faces->FdCoordIndex.Count())
                FTexCoordIndex = faces->FdTexCoordIndex.Items();
        }
    }

    void AddPolygon(const TIndexedPolygon& polygon)
    {
        if (FConvex || polygon.Count <= 3) {
            for (uint32_t last = 2; last < polygon.Count; ++last)
                AddTriangle(polygon[0], polygon[last - 1], polygon[last]);
        } else {
            AddConcaveFace(polygon);
        }
        ++FPolygonNumber;
    }

    TGltfTriangles TakeResult()
    {
        // Each corner that made a vertex of its own took the next one, so the index would count 0, 1, 2 ...
        if (FResult.Indices.size() == FResult.Positions.size())
            FResult.Indices.clear();
        return std::move(FResult);
    }

private:
    TVertexSource SourceAt(uint32_t position) const
    {
        TVertexSource source{.Point = FCoordIndex ? FCoordIndex->Items()[position] : int32_t(position)};
        if (!FNormals.empty() && FNormalPerVertex)
            source.Normal = FNormalIndex.empty() ? source.Point : IndexAt(FNormalIndex, position);
        else if (!FNormals.empty())
            source.Normal = FNormalIndex.empty() ? FPolygonNumber : IndexAt(FNormalIndex, FPolygonNumber);
        if (!FTexCoords.empty())
            source.TexCoord = FTexCoordIndex.empty() ? source.Point : FTexCoordIndex[position];
        return source;
    }

    void AddConcaveFace(const TIndexedPolygon& face)
    {
        FFaceTriangles.clear();
        TriangulateFace(std::span(FCoordIndex->Items()).subspan(face.First, face.Count), FPoints, FFaceTriangles,
                        int32_t(face.First));
        for (const TVector3Integer& triangle : FFaceTriangles)
            AddTriangle(triangle.X, triangle.Y, triangle.Z);
    }

    /// The corners are positions in the index of the geometry.
    void AddTriangle(uint32_t first, uint32_t second, uint32_t third)
    {
        std::array corners = {SourceAt(first), SourceAt(second), SourceAt(third)};
        if (!FCounterClockwise)
            std::swap(corners[1], corners[2]);
        if (!std::ranges::all_of(corners, [&](const auto& corner) { return IsUsable(FPoints, corner.Point); }))
            return;

        for (const TVertexSource& corner : corners) {
            int32_t& vertex = VertexSlot(corner);
            if (vertex == None) {
                vertex = int32_t(FSources.size());
                AddVertex(corner, corners);
            }
            FResult.Indices.push_back(vertex);
        }
    }

    /// Most points have one vertex, which is found without hashing.
    int32_t& VertexSlot(const TVertexSource& source)
    {
        if (!FFirstVertexOfPoint.empty()) {
            int32_t& first = FFirstVertexOfPoint[source.Point];
            if (first == None || FSources[first] == source)
                return first;
        }
        return FFurtherVertices.try_emplace(source, None).first->second;
    }

    void AddVertex(const TVertexSource& source, const std::array<TVertexSource, 3>& triangle)
    {
        FSources.push_back(source);
        FResult.Positions.push_back(FPoints[source.Point]);
        if (!FNormals.empty())
            FResult.Normals.push_back(NormalOf(source, triangle));
        if (!FTexCoords.empty())
            FResult.TexCoords.push_back(IsUsable(FTexCoords, source.TexCoord) ? FTexCoords[source.TexCoord]
                                                                              : TVector2());
    }

    /// The triangle's own stands in for one that is missing or zero.
    TVector3 NormalOf(const TVertexSource& source, const std::array<TVertexSource, 3>& triangle) const
    {
        if (IsUsable(FNormals, source.Normal))
            if (const std::optional<TVector3> normal = UnitVector(Vector3Double(FNormals[source.Normal])))
                return *normal;

        const auto corner = [&](size_t i) { return Vector3Double(FPoints[triangle[i].Point]); };
        return UnitVector(TriangleDirection(corner(0), corner(1), corner(2))).value_or(Vector3(0, 0, 1));
    }

    std::span<const TVector3> FPoints;
    std::span<const TVector3> FNormals;
    std::span<const TVector2> FTexCoords;
    bool FCounterClockwise;
    bool FConvex = true;
    /// Triangle sets are drawn with a normal for each point, whatever their field says.
    bool FNormalPerVertex = true;
    const TMFLong* FCoordIndex;
    std::span<const int32_t> FNormalIndex;
    std::span<const int32_t> FTexCoordIndex;

    int32_t FPolygonNumber = 0;
    /// For each vertex of the result.
    std::vector<TVertexSource> FSources;
    /// Empty when few of the points are used.
    std::vector<int32_t> FFirstVertexOfPoint;
    std::unordered_map<TVertexSource, int32_t, TVertexSourceHash> FFurtherVertices;
    std::vector<TVector3Integer> FFaceTriangles;
    TGltfTriangles FResult;
};

} // namespace

std::optional<TGltfTriangles> CollectGltfTriangles(TAbstractGeometryNode& geometry, const TX3DGraphTraverseState& state)
{
    // Quads, strips and fans are triangles too, and what a Text or a 2D shape is drawn with.
    auto* composed = NodeCast<TAbstractComposedGeometryNode>(&geometry);
    if (!composed || composed->PolygonLayout() == TPolygonLayout::None)
        return std::nullopt;

    const TMFVec3f* points = GeometryPoints(*geometry.CoordField());
    if (!points)
        return std::nullopt;

    TTriangleCollector collector(*composed, points->Items());
    geometry.InternalCoordPolygons(state, [&](const TIndexedPolygon& polygon) { collector.AddPolygon(polygon); });
    return collector.TakeResult();
}

} // namespace tarn
