#include "scene/geometry/Normals.h"

#include "base/Parallel.h"
#include "base/os/Memory.h"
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

/// Adds the normals of faces to their vertices on all cores. The normals of a batch of faces are made a piece at a
/// time; then each core adds them to the vertices of its own stretch in the order of the faces, so that the sums do
/// not depend on the number of threads.
class TSmoothNormalsSum {
public:
    /// So many polygons that are gathered beforehand are added at once.
    static constexpr size_t GatheredBatch = 1 << 18;

    TSmoothNormalsSum(std::span<const TVector3> points, const int32_t* index, bool convex)
        : FPoints(points), FIndex(index), FConvex(convex)
    {
        ReserveLarge(FNormals, points.size());
        FNormals.resize(points.size());
    }

    /// The runs of an index, which each hold a face.
    void AddFaces(std::span<const int32_t> index)
    {
        constexpr size_t piecePositions = 1 << 15;
        const size_t pieces = (index.size() + piecePositions - 1) / piecePositions;
        for (size_t first = 0; first < pieces; first += BatchPieces) {
            AddBatch(std::min(BatchPieces, pieces - first), std::min(piecePositions, index.size()),
                     [&](size_t number, auto visit) {
                         // A piece holds the faces that begin in it.
                         const size_t begin = (first + number) * piecePositions;
                         ForEachIndexRunBeginningIn(
                             index, begin, std::min(index.size(), begin + piecePositions),
                             [&](uint32_t faceBegin, uint32_t faceEnd) {
                                 visit(TIndexedPolygon::Consecutive(faceBegin, faceEnd - faceBegin));
                             });
                     });
        }
    }

    /// Polygons of `corners` each, one after the other; positions that are left over form nothing.
    void AddSeparatePolygons(size_t positions, uint32_t corners)
    {
        const size_t polygons = positions / corners;
        const size_t pieces = (polygons + Piece - 1) / Piece;
        for (size_t first = 0; first < pieces; first += BatchPieces) {
            AddBatch(std::min(BatchPieces, pieces - first), std::min(Piece, polygons), [&](size_t number, auto visit) {
                const size_t begin = (first + number) * Piece;
                for (size_t polygon = begin; polygon < std::min(polygons, begin + Piece); ++polygon)
                    visit(TIndexedPolygon::Consecutive(uint32_t(polygon * corners), corners));
            });
        }
    }

    void AddPolygons(std::span<const TIndexedPolygon> polygons)
    {
        AddBatch((polygons.size() + Piece - 1) / Piece, std::min(Piece, polygons.size()),
                 [&](size_t number, auto visit) {
                     for (const TIndexedPolygon& polygon :
                          polygons.subspan(number * Piece).first(std::min(Piece, polygons.size() - number * Piece)))
                         visit(polygon);
                 });
    }

    TVector3List Normalized(bool fromCcw) &&
    {
        constexpr size_t batch = 1 << 18;
        ParallelFor((FNormals.size() + batch - 1) / batch, [&](size_t number) {
            for (size_t i = number * batch; i < std::min(FNormals.size(), (number + 1) * batch); ++i)
                FNormals[i] = (fromCcw ? FNormals[i] : -FNormals[i]).Normalize();
        });
        return std::move(FNormals);
    }

private:
    /// Polygons in a piece, when they are not found by their positions.
    static constexpr size_t Piece = 1 << 13;
    static constexpr size_t BatchPieces = 32;

    /// The normals of the faces of a piece, in order, and the lowest vertex that they use and the one after their
    /// highest.
    struct TPiece {
        std::vector<TVector3> FaceNormals;
        int32_t Lowest = 0;
        int32_t End = 0;
    };

    int32_t VertexOf(const TIndexedPolygon& polygon, uint32_t corner) const
    {
        return FIndex ? FIndex[polygon[corner]] : int32_t(polygon[corner]);
    }

    /// `forEachOfPiece(number, visit)` calls `visit(const TIndexedPolygon&)` for each polygon of a piece, in order,
    /// and for at most `mostPolygons`.
    void AddBatch(size_t pieces, size_t mostPolygons, const auto& forEachOfPiece)
    {
        // Memory that the other threads took would stay with them, out of use.
        if (FPieces.size() < pieces)
            FPieces.resize(pieces);
        for (TPiece& piece : std::span(FPieces).first(pieces))
            piece.FaceNormals.reserve(mostPolygons);
        ParallelFor(pieces, [&](size_t number) {
            // The pieces lie side by side, so each is filled apart and stored at the end, lest the threads contend
            // for the cache lines that they share.
            TPiece piece{std::move(FPieces[number].FaceNormals), INT32_MAX, 0};
            piece.FaceNormals.clear();
            std::vector<int32_t> corners;
            forEachOfPiece(number, [&](const TIndexedPolygon& polygon) {
                corners.resize(polygon.Count);
                for (uint32_t corner = 0; corner < polygon.Count; ++corner) {
                    const int32_t vertex = corners[corner] = VertexOf(polygon, corner);
                    if (IsVertexIndex(vertex, FPoints)) {
                        piece.Lowest = std::min(piece.Lowest, vertex);
                        piece.End = std::max(piece.End, vertex + 1);
                    }
                }
                piece.FaceNormals.push_back(IndexedPolygonNormal(corners, FPoints, {}, FConvex));
            });
            FPieces[number] = std::move(piece);
        });

        int32_t lowest = INT32_MAX, end = 0;
        for (const TPiece& piece : std::span(FPieces).first(pieces)) {
            lowest = std::min(lowest, piece.Lowest);
            end = std::max(end, piece.End);
        }
        if (lowest >= end)
            return;
        const size_t stretches = std::min(pieces, ProcessorCount());
        const size_t stretch = (size_t(end - lowest) + stretches - 1) / stretches;
        ParallelFor(stretches, [&](size_t number) {
            const int32_t first = lowest + int32_t(number * stretch);
            const int32_t last = int32_t(std::min<size_t>(size_t(end), size_t(first) + stretch));
            for (size_t pieceNumber = 0; pieceNumber < pieces; ++pieceNumber) {
                const TPiece& piece = FPieces[pieceNumber];
                if (piece.Lowest >= last || piece.End <= first)
                    continue;
                const TVector3* faceNormal = piece.FaceNormals.data();
                forEachOfPiece(pieceNumber, [&](const TIndexedPolygon& polygon) {
                    for (uint32_t corner = 0; corner < polygon.Count; ++corner) {
                        const int32_t vertex = VertexOf(polygon, corner);
                        if (vertex >= first && vertex < last)
                            FNormals[size_t(vertex)] += *faceNormal;
                    }
                    ++faceNormal;
                });
            }
        });
    }

    std::span<const TVector3> FPoints;
    const int32_t* FIndex;
    bool FConvex;
    TVector3List FNormals;
    std::vector<TPiece> FPieces;
};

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
    const TCoordinates coordinates = node.InternalCoordinates(state);
    const TMFLong* indexField = node.CoordIndexField();
    TSmoothNormalsSum sum(coordinates.Points, indexField ? indexField->Items().data() : nullptr,
                          FaceHintsOf(node, state).Convex);

    // Faces that lie in the index, and polygons of a fixed size, are found on all cores; any other polygons are
    // gathered here first.
    const TPolygonLayout layout = node.PolygonLayout();
    if (indexField && coordinates.Field && layout == TPolygonLayout::Faces) {
        sum.AddFaces(indexField->Items());
    } else if (layout == TPolygonLayout::Triangles || layout == TPolygonLayout::Quads) {
        const size_t positions = indexField && coordinates.Field ? indexField->Count() : coordinates.Points.size();
        sum.AddSeparatePolygons(positions, layout == TPolygonLayout::Triangles ? 3 : 4);
    } else {
        std::vector<TIndexedPolygon> polygons;
        node.InternalCoordPolygons(state, [&](const TIndexedPolygon& polygon) {
            polygons.push_back(polygon);
            if (polygons.size() == TSmoothNormalsSum::GatheredBatch) {
                sum.AddPolygons(polygons);
                polygons.clear();
            }
        });
        sum.AddPolygons(polygons);
    }
    return std::move(sum).Normalized(fromCcw);
}

} // namespace tarn
