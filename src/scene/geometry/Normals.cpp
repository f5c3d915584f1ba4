#include "scene/geometry/Normals.h"

#include "base/Parallel.h"
#include "math/Directions.h"
#include "math/FaceOutline.h"
#include "math/PolygonNormal.h"
#include "scene/geometry/FaceHints.h"
#include "x3d/nodes/rendering/AbstractGeometryNode.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace tarn {
namespace {

/// Faces are ranges of the index, numbered in order.
class TFaceList {
public:
    explicit TFaceList(std::span<const int32_t> index) : FIndex(index)
    {
        FFaces.reserve(index.size() / 4 + 1);
        ForEachIndexRun(index, [&](const TCoordRange& face) { FFaces.push_back(face); });
    }

    std::span<const TCoordRange> Faces() const { return FFaces; }
    std::span<const int32_t> Corners(const TCoordRange& face) const { return FIndex.subspan(face.Begin, face.Count()); }

    void ForEachInParallel(auto visit) const
    {
        constexpr size_t batch = 32768;
        const auto visitBatch = [&](size_t number) {
            for (size_t i = number * batch; i < std::min(FFaces.size(), (number + 1) * batch); ++i)
                visit(FFaces[i]);
        };

        if (FFaces.size() <= batch)
            visitBatch(0);
        else
            ParallelFor((FFaces.size() + batch - 1) / batch, visitBatch);
    }

    TVector3List Normals(std::span<const TVector3> vertices, const TVector3& fallback, bool fromCcw, bool convex) const
    {
        TVector3List normals(FFaces.size());
        ForEachInParallel([&](const TCoordRange& face) {
            const TVector3 normal = IndexedPolygonNormal(Corners(face), vertices, fallback, convex);
            normals[face.Number] = fromCcw ? normal : -normal;
        });
        return normals;
    }

private:
    std::span<const int32_t> FIndex;
    std::vector<TCoordRange> FFaces;
};

/// For each vertex the numbers of the faces that use it, each once.
class TVertexFaces {
public:
    TVertexFaces(const TFaceList& faces, std::span<const TVector3> vertices)
    {
        const auto forEachCorner = [&](auto visit) {
            for (const TCoordRange& face : faces.Faces()) {
                for (const int32_t vertex : faces.Corners(face)) {
                    if (IsVertexIndex(vertex, vertices))
                        visit(vertex, face.Number);
                }
            }
        };

        // Thousands of shapes may each use a short stretch of one long list of vertices.
        int32_t lastVertex = -1;
        forEachCorner([&](int32_t vertex, uint32_t) {
            FFirstVertex = std::min(FFirstVertex, vertex);
            lastVertex = std::max(lastVertex, vertex);
        });
        if (lastVertex < 0)
            return;

        FBegins.resize(Slot(lastVertex) + 2);
        forEachCorner([&](int32_t vertex, uint32_t) { ++FBegins[Slot(vertex) + 1]; });
        std::partial_sum(FBegins.begin(), FBegins.end(), FBegins.begin());

        FEnds = FBegins;
        FFaces.resize(FBegins.back());
        forEachCorner([&](int32_t vertex, uint32_t face) {
            // Faces come in order, so one that uses a vertex twice is the last in its list.
            uint32_t& end = FEnds[Slot(vertex)];
            if (end == FBegins[Slot(vertex)] || FFaces[end - 1] != face)
                FFaces[end++] = face;
        });
    }

    int32_t FirstVertex() const { return FFirstVertex; }
    /// The vertices from the first that is used to the last.
    size_t VertexCount() const { return FBegins.empty() ? 0 : FBegins.size() - 1; }

    std::span<const uint32_t> Around(int32_t vertex) const
    {
        return {FFaces.data() + FBegins[Slot(vertex)], FFaces.data() + FEnds[Slot(vertex)]};
    }

private:
    size_t Slot(int32_t vertex) const { return size_t(vertex - FFirstVertex); }

    int32_t FFirstVertex = INT32_MAX;
    std::vector<uint32_t> FBegins;
    std::vector<uint32_t> FEnds;
    std::vector<uint32_t> FFaces;
};

/// Comparing each face at a vertex with each other takes time that grows as the square of their number, which a short
/// file can make huge. Beyond this many, a face is compared with those nearest to it in the file, which are mostly
/// its neighbours.
constexpr size_t MaxComparedFaces = 4096;

/// Those of `around`, which is sorted and holds `face`, that are compared with it.
std::span<const uint32_t> NearestFaces(std::span<const uint32_t> around, uint32_t face)
{
    if (around.size() <= MaxComparedFaces)
        return around;
    const size_t position = std::ranges::lower_bound(around, face) - around.begin();
    const size_t first =
        std::min(position - std::min(position, MaxComparedFaces / 2), around.size() - MaxComparedFaces);
    return around.subspan(first, MaxComparedFaces);
}

} // namespace

TCornerNormals CreateCornerNormals(std::span<const int32_t> coordIndex, std::span<const TVector3> vertices,
                                   float creaseAngle, bool fromCcw, bool convex)
{
    TCornerNormals result;
    std::vector<uint32_t>& ofPosition = result.OfPosition;
    ofPosition.assign(coordIndex.size(), TCornerNormals::None);

    // The points go in batches of a fixed size, each with a list of its own, so that the numbering does not depend on
    // the threads.
    constexpr size_t batch = 16384;
    std::vector<std::vector<TVector3>> found;
    int32_t firstVertex = 0;
    {
        const TFaceList faces(coordIndex);
        const TVector3List faceNormals = faces.Normals(vertices, {0, 0, 1}, fromCcw, convex);
        const TVertexFaces vertexFaces(faces, vertices);
        const float cosCrease = std::cos(creaseAngle);
        firstVertex = vertexFaces.FirstVertex();

        const auto smoothed = [&](uint32_t face, int32_t vertex) {
            const TVector3& own = faceNormals[face];
            TVector3 sum = own;
            for (const uint32_t other : NearestFaces(vertexFaces.Around(vertex), face)) {
                if (other != face && CosAngleBetweenNormals(own, faceNormals[other]) > cosCrease)
                    sum += faceNormals[other];
            }
            return sum.Normalize();
        };

        found.resize((vertexFaces.VertexCount() + batch - 1) / batch);
        ParallelFor(found.size(), [&](size_t number) {
            std::vector<TVector3>& normals = found[number];
            const size_t end = std::min(vertexFaces.VertexCount(), (number + 1) * batch);
            for (size_t slot = number * batch; slot < end; ++slot) {
                const int32_t vertex = firstVertex + int32_t(slot);
                const size_t firstOfPoint = normals.size();
                for (const uint32_t face : vertexFaces.Around(vertex)) {
                    const TVector3 normal = smoothed(face, vertex);
                    // A few equal ones are found among the newest; one missed only costs an item.
                    constexpr size_t searched = 16;
                    const size_t oldest = std::max(firstOfPoint, normals.size() - std::min(normals.size(), searched));
                    size_t item = normals.size();
                    while (item > oldest && std::memcmp(&normals[item - 1], &normal, sizeof(TVector3)) != 0)
                        --item;
                    if (item == oldest) {
                        normals.push_back(normal);
                        item = normals.size();
                    }

                    const TCoordRange& range = faces.Faces()[face];
                    for (uint32_t position = range.Begin; position < range.End; ++position) {
                        if (coordIndex[position] == vertex)
                            ofPosition[position] = uint32_t(item - 1);
                    }
                }
            }
        });
    }

    // Each batch numbered its items from zero.
    std::vector<uint32_t> offsets(found.size());
    size_t total = 0;
    for (const std::vector<TVector3>& normals : found)
        total += normals.size();
    result.Normals.reserve(total);
    for (size_t number = 0; number < found.size(); ++number) {
        offsets[number] = uint32_t(result.Normals.size());
        result.Normals.insert(result.Normals.end(), found[number].begin(), found[number].end());
        found[number] = {};
    }
    for (size_t position = 0; position < ofPosition.size(); ++position) {
        if (ofPosition[position] != TCornerNormals::None)
            ofPosition[position] += offsets[size_t(coordIndex[position] - firstVertex) / batch];
    }
    return result;
}

TVector3List CreateNormals(std::span<const int32_t> coordIndex, std::span<const TVector3> vertices, float creaseAngle,
                           bool fromCcw, bool convex)
{
    const TCornerNormals corners = CreateCornerNormals(coordIndex, vertices, creaseAngle, fromCcw, convex);
    TVector3List normals(coordIndex.size());
    for (size_t position = 0; position < normals.size(); ++position)
        normals[position] = corners.Normal(position);
    return normals;
}

TVector3List CreateFlatNormals(std::span<const int32_t> coordIndex, std::span<const TVector3> vertices, bool fromCcw,
                               bool convex)
{
    return TFaceList(coordIndex).Normals(vertices, {}, fromCcw, convex);
}

TVector3List CreateSmoothNormalsCoordinateNode(TAbstractGeometryNode& node, const TX3DGraphTraverseState& state,
                                               bool fromCcw)
{
    const std::span<const TVector3> points = node.InternalCoordinates(state).Points;
    const TMFLong* indexField = node.CoordIndexField();
    const int32_t* index = indexField ? indexField->Items().data() : nullptr;
    const bool convex = FaceHintsOf(node, state).Convex;

    TVector3List normals(points.size());
    const auto cornersOf = [&](const TIndexedPolygon& polygon, std::vector<int32_t>& corners) {
        corners.resize(polygon.Count);
        for (uint32_t corner = 0; corner < polygon.Count; ++corner)
            corners[corner] = index ? index[polygon[corner]] : int32_t(polygon[corner]);
    };

    // The normals of the faces are made on all cores, a batch of faces at a time, and added to their vertices in
    // the order of the faces, so that the sums do not depend on the number of threads.
    constexpr size_t batch = 1 << 18;
    constexpr size_t piece = 1 << 13;
    std::vector<TIndexedPolygon> polygons;
    std::vector<TVector3> faceNormals;
    std::vector<int32_t> corners;
    const auto addBatch = [&] {
        faceNormals.resize(polygons.size());
        ParallelFor((polygons.size() + piece - 1) / piece, [&](size_t number) {
            std::vector<int32_t> pieceCorners;
            for (size_t i = number * piece; i < std::min(polygons.size(), (number + 1) * piece); ++i) {
                cornersOf(polygons[i], pieceCorners);
                faceNormals[i] = IndexedPolygonNormal(pieceCorners, points, {}, convex);
            }
        });
        for (size_t i = 0; i < polygons.size(); ++i) {
            cornersOf(polygons[i], corners);
            for (const int32_t vertex : corners) {
                if (IsVertexIndex(vertex, points))
                    normals[vertex] += faceNormals[i];
            }
        }
        polygons.clear();
    };
    node.InternalCoordPolygons(state, [&](const TIndexedPolygon& polygon) {
        polygons.push_back(polygon);
        if (polygons.size() == batch)
            addBatch();
    });
    addBatch();

    ParallelFor((normals.size() + batch - 1) / batch, [&](size_t number) {
        for (size_t i = number * batch; i < std::min(normals.size(), (number + 1) * batch); ++i)
            normals[i] = (fromCcw ? normals[i] : -normals[i]).Normalize();
    });
    return normals;
}

} // namespace tarn
