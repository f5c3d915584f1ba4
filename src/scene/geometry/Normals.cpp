#include "scene/geometry/Normals.h"

#include "base/Parallel.h"
#include "base/os/Memory.h"
#include "math/Directions.h"
#include "math/FaceOutline.h"
#include "math/PolygonNormal.h"
#include "scene/geometry/FaceHints.h"
#include "scene/geometry/IndexSpread.h"
#include "x3d/nodes/rendering/AbstractGeometryNode.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <numeric>
#include <unordered_map>

namespace tarn {
namespace {

/// How far ahead in an index the memory of what its positions reach out of order is asked for.
constexpr size_t PositionsAhead = 32;

/// The normal of each face of an index, in order, found on all cores.
TVector3List FaceNormals(std::span<const int32_t> index, std::span<const TVector3> vertices, const TVector3& fallback,
                         bool fromCcw, bool convex, bool strewn)
{
    // A piece holds the faces that begin in it; the faces of those before are counted first.
    constexpr size_t piecePositions = 1 << 16;
    const size_t pieces = (index.size() + piecePositions - 1) / piecePositions;
    const auto forEachFace = [&](size_t number, auto visit) {
        const size_t begin = number * piecePositions;
        ForEachIndexRunBeginningIn(index, begin, std::min(index.size(), begin + piecePositions), visit);
    };
    std::vector<size_t> firstFaces(pieces + 1);
    ParallelFor(pieces, [&](size_t number) {
        size_t count = 0;
        forEachFace(number, [&](uint32_t, uint32_t) { ++count; });
        firstFaces[number + 1] = count;
    });
    std::partial_sum(firstFaces.begin(), firstFaces.end(), firstFaces.begin());

    TVector3List normals(firstFaces.back());
    ParallelFor(pieces, [&](size_t number) {
        size_t face = firstFaces[number];
        forEachFace(number, [&](uint32_t begin, uint32_t end) {
            // Faces out of the order of their points, as in a polygon soup, reach them all over memory: those of the
            // positions some way ahead are asked for.
            for (size_t ahead = begin + PositionsAhead;
                 strewn && ahead < std::min<size_t>(end + PositionsAhead, index.size()); ++ahead) {
                if (IsVertexIndex(index[ahead], vertices))
                    __builtin_prefetch(&vertices[size_t(index[ahead])]);
            }
            const TVector3 normal = IndexedPolygonNormal(index.subspan(begin, end - begin), vertices, fallback, convex);
            normals[face++] = fromCcw ? normal : -normal;
        });
    });
    return normals;
}

/// For each point from the first that the index uses to the last, the face of each position that holds it, in order;
/// so a face that uses a point twice is there twice.
class TPointCorners {
public:
    /// `strewn` as `ReachesPointsAllOver` tells.
    TPointCorners(std::span<const int32_t> index, std::span<const TVector3> vertices, bool strewn)
    {
        // Thousands of shapes may each use a short stretch of one long list of vertices.
        int32_t lastVertex = -1;
        for (const int32_t vertex : index) {
            if (IsVertexIndex(vertex, vertices)) {
                FFirstVertex = std::min(FFirstVertex, vertex);
                lastVertex = std::max(lastVertex, vertex);
            }
        }
        if (lastVertex < 0) {
            FFirstVertex = 0;
            return;
        }

        // Where the faces do not follow the order of their points, as in a polygon soup, the points' counts lie all
        // over memory: those of the positions some way ahead are asked for before they are needed.
        const auto aheadSlot = [&](size_t position) {
            const int32_t vertex = strewn && position < index.size() ? index[position] : -1;
            return IsVertexIndex(vertex, vertices) ? Slot(vertex) : SIZE_MAX;
        };
        Begins.assign(Slot(lastVertex) + 2, 0);
        for (size_t position = 0; position < index.size(); ++position) {
            if (const size_t ahead = aheadSlot(position + PositionsAhead); ahead != SIZE_MAX)
                __builtin_prefetch(&Begins[ahead + 1]);
            if (IsVertexIndex(index[position], vertices))
                ++Begins[Slot(index[position]) + 1];
        }
        std::partial_sum(Begins.begin(), Begins.end(), Begins.begin());

        // Each point's begin moves on as its corners come, up to the next one's, and so is moved back afterwards.
        Faces.resize(Begins.back());
        ForEachIndexRun(index, [&](const TCoordRange& face) {
            for (uint32_t position = face.Begin; position < face.End; ++position) {
                if (const size_t ahead = aheadSlot(position + 2 * PositionsAhead); ahead != SIZE_MAX)
                    __builtin_prefetch(&Begins[ahead]);
                if (const size_t ahead = aheadSlot(position + PositionsAhead); ahead != SIZE_MAX)
                    __builtin_prefetch(&Faces[std::min<size_t>(Begins[ahead], Faces.size() - 1)]);
                if (IsVertexIndex(index[position], vertices))
                    Faces[Begins[Slot(index[position])]++] = face.Number;
            }
        });
        std::copy_backward(Begins.begin(), Begins.end() - 1, Begins.end());
        Begins[0] = 0;
    }

    int32_t FirstVertex() const { return FFirstVertex; }
    size_t Slot(int32_t vertex) const { return size_t(vertex - FFirstVertex); }
    size_t PointCount() const { return Begins.empty() ? 0 : Begins.size() - 1; }

    /// Where the corners of each point begin, and one more for the end.
    std::vector<uint32_t> Begins;
    /// Sorted for each point.
    std::vector<uint32_t> Faces;

private:
    int32_t FFirstVertex = INT32_MAX;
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

/// The lowest point and the one after the highest that some thousands of entries from all over an index use.
std::pair<int32_t, int32_t> SampledPoints(std::span<const int32_t> index, std::span<const TVector3> points)
{
    constexpr size_t Samples = 4096;
    const size_t step = std::max<size_t>(1, index.size() / Samples);
    std::pair<int32_t, int32_t> used = {INT32_MAX, 0};
    for (size_t position = 0; position < index.size(); position += step) {
        if (const int32_t vertex = index[position]; IsVertexIndex(vertex, points))
            used = {std::min(used.first, vertex), std::max(used.second, vertex + 1)};
    }
    return used;
}

/// The lowest point that an index names and the one after the highest; two zeros for none.
std::pair<size_t, size_t> ReachedPoints(std::span<const int32_t> index, std::span<const TVector3> points)
{
    std::atomic<int32_t> lowestOfAll = INT32_MAX;
    std::atomic<int32_t> highestOfAll = -1;
    constexpr size_t stretch = 1 << 18;
    ParallelFor((index.size() + stretch - 1) / stretch, [&](size_t number) {
        int32_t lowest = INT32_MAX;
        int32_t highest = -1;
        for (const int32_t vertex : index.subspan(number * stretch, std::min(stretch, index.size() - number * stretch)))
            if (IsVertexIndex(vertex, points)) {
                lowest = std::min(lowest, vertex);
                highest = std::max(highest, vertex);
            }
        for (int32_t known = lowestOfAll; known > lowest && !lowestOfAll.compare_exchange_weak(known, lowest);) {
        }
        for (int32_t known = highestOfAll; known < highest && !highestOfAll.compare_exchange_weak(known, highest);) {
        }
    });
    if (highestOfAll < 0)
        return {0, 0};
    return {size_t(lowestOfAll.load()), size_t(highestOfAll + 1)};
}

/// Adds the normals of faces to their vertices on all cores. The normals of a batch of faces are made a piece at a
/// time; then each core adds them to the vertices of its own stretch in the order of the faces, so that the sums do
/// not depend on the number of threads. A stretch holds whole blocks of points, by which the corners of a piece that
/// reaches far are sorted out beforehand, so that each stretch reads only its own of them.
class TSmoothNormalsSum {
public:
    /// So many polygons that are gathered beforehand are added at once.
    static constexpr size_t GatheredBatch = 1 << 18;

    /// `index` is empty when the polygons number the points themselves.
    TSmoothNormalsSum(std::span<const TVector3> points, std::span<const int32_t> index, bool convex)
        : FPoints(points), FIndex(index), FConvex(convex), FStrewn(ReachesPointsAllOver(index))
    {
        // Sums for the points from the lowest to the highest that the index reaches: a shape that uses a few of a
        // long list that others share has no more, and the points outside get none, as a normal of no face.
        const auto [first, end] =
            index.empty() ? std::pair<size_t, size_t>(0, points.size()) : ReachedPoints(index, points);
        FFirst = first;
        ReserveLarge(FNormals, end - first);
        FNormals.resize(end - first);
        // At most 4,096 blocks, few enough for each piece to count its corners in each, of at least 4,096 points,
        // so that a shape that uses part of a long list of points still spans many.
        const size_t usable = std::min<size_t>(points.size(), INT32_MAX);
        FBlockShift = std::max(12, int(std::bit_width(usable >> 12)));
        if (FStrewn) {
            // Nearly every corner is sorted out by its block: a few blocks for each core, over the points that the
            // faces seem to use, give it few places to go to.
            const auto [lowest, end] = SampledPoints(index, points);
            const size_t span = lowest < end ? size_t(end - lowest) : 1;
            FBlockShift = std::max(FBlockShift, int(std::bit_width((span - 1) / (2 * ProcessorCount()))));
        }
        FBlocks = (usable >> FBlockShift) + 1;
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

    TPointNormals Normalized(bool fromCcw) &&
    {
        constexpr size_t batch = 1 << 18;
        ParallelFor((FNormals.size() + batch - 1) / batch, [&](size_t number) {
            // A shape that uses a few points of a long list leaves most sums zero, which stay as they are.
            for (size_t i = number * batch; i < std::min(FNormals.size(), (number + 1) * batch); ++i) {
                TVector3& normal = FNormals[i];
                if (!fromCcw)
                    normal = -normal;
                if (normal.X != 0 || normal.Y != 0 || normal.Z != 0)
                    normal = normal.Normalize();
            }
        });
        return {FFirst, std::move(FNormals)};
    }

private:
    /// Polygons in a piece, when they are not found by their positions.
    static constexpr size_t Piece = 1 << 13;
    static constexpr size_t BatchPieces = 32;
    /// How far ahead the memory of points that are reached out of order is asked for while normals are summed; further
    /// than `PositionsAhead`, which serves the faces' own normals.
    static constexpr size_t SummedPositionsAhead = 64;

    /// A corner of a piece, by its vertex and its face's normal: reading the normal from the face of each corner of
    /// a soup, which lies anywhere in another core's piece, took longer than having it here.
    struct TPieceCorner {
        int32_t Vertex;
        TVector3 Normal;
    };

    /// The normals of the faces of a piece, in order, and the lowest vertex that they use and the one after their
    /// highest.
    struct TPiece {
        std::vector<TVector3> FaceNormals;
        int32_t Lowest = 0;
        int32_t End = 0;
        /// Whether its vertices are strewn over so many blocks that it is sorted out for them, rather than walked by
        /// each stretch: then its corners, by their blocks and in their order within each, and where each block's
        /// begin, and one more for the end. While its faces are walked, the number of its corners in each block.
        bool Sorted = false;
        std::vector<TPieceCorner> Corners;
        std::vector<uint32_t> BlockBegins;
    };

    int32_t VertexOf(const TIndexedPolygon& polygon, uint32_t corner) const
    {
        return FIndex.data() ? FIndex[polygon[corner]] : int32_t(polygon[corner]);
    }

    size_t BlockOf(int32_t vertex) const { return size_t(vertex >> FBlockShift); }

    /// Sorts the corners of a piece out by their blocks; `counted` when its number of corners in each are known.
    void SortOut(TPiece& piece, size_t number, bool counted, const auto& forEachOfPiece) const
    {
        if (!counted) {
            piece.BlockBegins.assign(FBlocks + 1, 0);
            forEachOfPiece(number, [&](const TIndexedPolygon& polygon) {
                for (uint32_t corner = 0; corner < polygon.Count; ++corner) {
                    if (const int32_t vertex = VertexOf(polygon, corner); IsVertexIndex(vertex, FPoints))
                        ++piece.BlockBegins[BlockOf(vertex) + 1];
                }
            });
        }
        std::partial_sum(piece.BlockBegins.begin(), piece.BlockBegins.end(), piece.BlockBegins.begin());
        piece.Corners.resize(piece.BlockBegins.back());
        uint32_t face = 0;
        forEachOfPiece(number, [&](const TIndexedPolygon& polygon) {
            for (uint32_t corner = 0; corner < polygon.Count; ++corner) {
                if (const int32_t vertex = VertexOf(polygon, corner); IsVertexIndex(vertex, FPoints))
                    piece.Corners[piece.BlockBegins[BlockOf(vertex)]++] = {vertex, piece.FaceNormals[face]};
            }
            ++face;
        });
        // Each block's begin has moved on to the next one's.
        std::copy_backward(piece.BlockBegins.begin(), piece.BlockBegins.end() - 1, piece.BlockBegins.end());
        piece.BlockBegins[0] = 0;
        piece.Sorted = true;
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
            TPiece piece{
                std::move(FPieces[number].FaceNormals), INT32_MAX, 0, false, std::move(FPieces[number].Corners),
                std::move(FPieces[number].BlockBegins)};
            piece.FaceNormals.clear();
            // Faces that do not follow the order of their vertices, as in a polygon soup, would have every stretch
            // walk every piece: their corners are counted by blocks as they come, and sorted out while the piece's
            // index is still at hand in the cache. Keeping the corners as they come instead, to be sorted out from
            // there, took longer.
            if (FStrewn)
                piece.BlockBegins.assign(FBlocks + 1, 0);
            std::vector<int32_t> corners;
            forEachOfPiece(number, [&](const TIndexedPolygon& polygon) {
                corners.resize(polygon.Count);
                for (uint32_t corner = 0; corner < polygon.Count; ++corner) {
                    const int32_t vertex = corners[corner] = VertexOf(polygon, corner);
                    if (IsVertexIndex(vertex, FPoints)) {
                        piece.Lowest = std::min(piece.Lowest, vertex);
                        piece.End = std::max(piece.End, vertex + 1);
                        if (FStrewn)
                            ++piece.BlockBegins[BlockOf(vertex) + 1];
                    }
                }
                piece.FaceNormals.push_back(IndexedPolygonNormal(corners, FPoints, {}, FConvex));
                // Faces out of the order of their points, as in a polygon soup, reach them all over memory: those of
                // the faces some positions ahead are asked for before they are needed.
                for (uint32_t corner = 0; corner < polygon.Count && FIndex.data(); ++corner) {
                    const size_t ahead = size_t(polygon[corner]) + SummedPositionsAhead;
                    if (const int32_t vertex = ahead < FIndex.size() ? FIndex[ahead] : -1;
                        IsVertexIndex(vertex, FPoints))
                        __builtin_prefetch(&FPoints[size_t(vertex)]);
                }
            });
            if (FStrewn && piece.Lowest < piece.End && BlockOf(piece.End - 1) > BlockOf(piece.Lowest))
                SortOut(piece, number, true, forEachOfPiece);
            FPieces[number] = std::move(piece);
        });

        int32_t lowest = INT32_MAX, end = 0;
        for (const TPiece& piece : std::span(FPieces).first(pieces)) {
            lowest = std::min(lowest, piece.Lowest);
            end = std::max(end, piece.End);
        }
        if (lowest >= end)
            return;
        // Each core's stretch holds whole blocks.
        lowest = int32_t(BlockOf(lowest) << FBlockShift);
        const size_t stretches = std::min(pieces, ProcessorCount());
        const size_t stretchBlocks = (BlockOf(end - 1) - BlockOf(lowest) + stretches) / stretches;
        const size_t stretch = stretchBlocks << FBlockShift;

        // Even faces that mostly follow the order of their points may reach far, as those around one point do.
        if (!FStrewn) {
            std::vector<size_t> farReaching;
            for (size_t number = 0; number < pieces; ++number) {
                const TPiece& piece = FPieces[number];
                if (piece.Lowest < piece.End &&
                    size_t(piece.End - 1 - lowest) / stretch - size_t(piece.Lowest - lowest) / stretch >= 2)
                    farReaching.push_back(number);
            }
            ParallelFor(farReaching.size(), [&](size_t number) {
                SortOut(FPieces[farReaching[number]], farReaching[number], false, forEachOfPiece);
            });
        }

        ParallelFor((size_t(end - lowest) + stretch - 1) / stretch, [&](size_t number) {
            const int32_t first = lowest + int32_t(number * stretch);
            const int32_t last = int32_t(std::min<size_t>(size_t(end), size_t(first) + stretch));
            for (size_t pieceNumber = 0; pieceNumber < pieces; ++pieceNumber) {
                const TPiece& piece = FPieces[pieceNumber];
                if (piece.Lowest >= last || piece.End <= first)
                    continue;
                if (piece.Sorted) {
                    const uint32_t begin = piece.BlockBegins[BlockOf(first)];
                    const std::span<const TPieceCorner> corners =
                        std::span(piece.Corners).subspan(begin, piece.BlockBegins[BlockOf(last - 1) + 1] - begin);
                    for (size_t corner = 0; corner < corners.size(); ++corner) {
                        if (corner + SummedPositionsAhead < corners.size())
                            __builtin_prefetch(
                                &FNormals[size_t(corners[corner + SummedPositionsAhead].Vertex) - FFirst]);
                        FNormals[size_t(corners[corner].Vertex) - FFirst] += corners[corner].Normal;
                    }
                    continue;
                }
                const TVector3* faceNormal = piece.FaceNormals.data();
                forEachOfPiece(pieceNumber, [&](const TIndexedPolygon& polygon) {
                    for (uint32_t corner = 0; corner < polygon.Count; ++corner) {
                        const int32_t vertex = VertexOf(polygon, corner);
                        if (vertex >= first && vertex < last)
                            FNormals[size_t(vertex) - FFirst] += *faceNormal;
                    }
                    ++faceNormal;
                });
            }
        });
    }

    std::span<const TVector3> FPoints;
    std::span<const int32_t> FIndex;
    bool FConvex;
    /// Whether the faces reach their points all over memory, as `ReachesPointsAllOver` tells; then nearly every
    /// piece is sorted out.
    bool FStrewn;
    /// The points go in blocks of 1 << FBlockShift, of which there are FBlocks.
    int FBlockShift;
    size_t FBlocks;
    /// The sum of point `FFirst + i` is `FNormals[i]`.
    size_t FFirst = 0;
    TVector3List FNormals;
    std::vector<TPiece> FPieces;
};

/// The bits of a normal, by which the corners of a point share items.
struct TNormalBits {
    uint32_t X, Y, Z;

    explicit TNormalBits(const TVector3& normal)
        : X(std::bit_cast<uint32_t>(normal.X)), Y(std::bit_cast<uint32_t>(normal.Y)),
          Z(std::bit_cast<uint32_t>(normal.Z))
    {}
    bool operator==(const TNormalBits&) const = default;
};

struct TNormalBitsHash {
    size_t operator()(const TNormalBits& bits) const
    {
        return size_t((uint64_t(bits.X) * 0x9E3779B97F4A7C15u) ^ (uint64_t(bits.Y) * 0xC2B2AE3D27D4EB4Fu) ^ bits.Z);
    }
};

} // namespace

std::pair<uint32_t, uint32_t> TCornerNormals::ItemsOfPoint(int32_t point) const
{
    const size_t slot = size_t(int64_t(point) - FFirstVertex);
    if (point < FFirstVertex || slot + 1 >= FFirstItems.size())
        return {0, 0};
    return {FFirstItems[slot], FFirstItems[slot + 1]};
}

void TCornerNormals::ForEachFace(std::span<const int32_t> index, auto visit) const
{
    // The corners of each point come in the order of the index.
    std::vector<uint32_t> next(FCornerBegins.begin(), FCornerBegins.end() - (FCornerBegins.empty() ? 0 : 1));
    std::vector<uint32_t> items;
    const auto slotOf = [&](size_t position) {
        const int32_t vertex = position < index.size() ? index[position] : -1;
        const size_t slot = size_t(int64_t(vertex) - FFirstVertex);
        return vertex >= FFirstVertex && slot < next.size() ? slot : SIZE_MAX;
    };
    ForEachIndexRun(index, [&](const TCoordRange& face) {
        items.resize(face.Count());
        for (uint32_t corner = 0; corner < face.Count(); ++corner) {
            // Faces out of the order of their points, as in a polygon soup, reach these all over memory.
            if (FStrewn) {
                if (const size_t ahead = slotOf(face.Begin + corner + 2 * PositionsAhead); ahead != SIZE_MAX)
                    __builtin_prefetch(&next[ahead]);
                if (const size_t ahead = slotOf(face.Begin + corner + PositionsAhead); ahead != SIZE_MAX)
                    __builtin_prefetch(&FCornerItems[std::min<size_t>(next[ahead], FCornerItems.size() - 1)]);
            }
            const size_t slot = slotOf(face.Begin + corner);
            items[corner] = slot != SIZE_MAX ? FCornerItems[next[slot]++] : None;
        }
        visit(face, std::span<const uint32_t>(items));
    });
}

std::vector<uint32_t> TCornerNormals::ItemsOfPositions(std::span<const int32_t> index) const
{
    std::vector<uint32_t> ofPosition(index.size(), None);
    ForEachFace(index, [&](const TCoordRange& face, std::span<const uint32_t> items) {
        std::ranges::copy(items, ofPosition.begin() + face.Begin);
    });
    return ofPosition;
}

void TCornerNormals::ReplacePositions(std::span<const int32_t> index, std::span<uint32_t> positions) const
{
    size_t next = 0;
    ForEachFace(index, [&](const TCoordRange& face, std::span<const uint32_t> items) {
        for (; next < positions.size() && positions[next] < face.End; ++next) {
            const uint32_t corner = positions[next] - face.Begin;
            positions[next] = corner < items.size() ? items[corner] : None;
        }
    });
    // Those beyond the last face hold no point.
    std::fill(positions.begin() + ptrdiff_t(next), positions.end(), None);
}

void TCornerNormals::ForgetCorners()
{
    FCornerBegins = {};
    FCornerItems = {};
}

TCornerNormals CreateCornerNormals(std::span<const int32_t> coordIndex, std::span<const TVector3> vertices,
                                   float creaseAngle, bool fromCcw, bool convex)
{
    TCornerNormals result;
    const bool strewn = result.FStrewn = ReachesPointsAllOver(coordIndex);
    TPointCorners corners(coordIndex, vertices, strewn);
    result.FFirstVertex = corners.FirstVertex();
    const size_t pointCount = corners.PointCount();
    // The points go in batches of a fixed size, so that the numbering does not depend on the threads. A batch has
    // room for an item for each of its corners, of which the pages that it does not fill cost nothing; the items are
    // moved together afterwards.
    constexpr size_t batch = 16384;
    const size_t batches = (pointCount + batch - 1) / batch;
    const auto batchCorners = [&](size_t number) {
        return std::pair(corners.Begins[number * batch], corners.Begins[std::min(pointCount, (number + 1) * batch)]);
    };
    TZeroedArray<TVector3>& normals = result.FNormals = TZeroedArray<TVector3>(corners.Faces.size());
    std::vector<uint32_t>& firstItems = result.FFirstItems;
    firstItems.resize(pointCount + 1);
    std::vector<uint32_t> batchItems(batches);
    {
        const TVector3List faceNormals = FaceNormals(coordIndex, vertices, {0, 0, 1}, fromCcw, convex, strewn);
        const float cosCrease = std::cos(creaseAngle);
        // The faces that smooth a corner, its own among them, are added in the order of the point's faces, so that
        // the corners of a point whose faces all smooth together get the same normal to the bit, and share an item;
        // at a point of more faces than are compared, each corner has faces of its own nearby.
        const auto smoothed = [&](uint32_t face, std::span<const uint32_t> around) {
            const TVector3& own = faceNormals[face];
            TVector3 sum;
            for (const uint32_t other : NearestFaces(around, face)) {
                if (other == face || CosAngleBetweenNormals(own, faceNormals[other]) > cosCrease)
                    sum += faceNormals[other];
            }
            return sum.Normalize();
        };

        ParallelFor(batches, [&](size_t number) {
            std::vector<uint32_t> around;
            std::unordered_map<TNormalBits, uint32_t, TNormalBitsHash> many;
            uint32_t next = batchCorners(number).first;
            for (size_t slot = number * batch; slot < std::min(pointCount, (number + 1) * batch); ++slot) {
                // The faces of a point in a polygon soup lie all over the list: those of a point ahead in the batch,
                // whose corners still hold them, are asked for.
                if (constexpr size_t pointsAhead = 4;
                    strewn && slot + pointsAhead < std::min(pointCount, (number + 1) * batch)) {
                    const size_t ahead = slot + pointsAhead;
                    for (uint32_t corner = corners.Begins[ahead]; corner < corners.Begins[ahead + 1]; ++corner)
                        __builtin_prefetch(&faceNormals[corners.Faces[corner]]);
                }
                const uint32_t first = firstItems[slot] = next;
                // The equal items of a point are found among all of its own, which are few but for a point of
                // countless faces.
                constexpr size_t searched = 16;
                if (!many.empty())
                    many = {};
                const auto itemOf = [&](const TVector3& normal) {
                    if (next - first <= searched) {
                        for (uint32_t item = first; item < next; ++item) {
                            if (std::memcmp(&normals[item], &normal, sizeof(TVector3)) == 0)
                                return item;
                        }
                    } else {
                        if (many.empty()) {
                            for (uint32_t item = first; item < next; ++item)
                                many.emplace(TNormalBits(normals[item]), item);
                        }
                        if (const auto found = many.find(TNormalBits(normal)); found != many.end())
                            return found->second;
                        many.emplace(TNormalBits(normal), next);
                    }
                    normals[next] = normal;
                    return next++;
                };

                // Each face counts once at a point; its corners there are given their items in its place.
                const std::span<uint32_t> cornerFaces =
                    std::span(corners.Faces)
                        .subspan(corners.Begins[slot], corners.Begins[slot + 1] - corners.Begins[slot]);
                around.clear();
                for (const uint32_t face : cornerFaces) {
                    if (around.empty() || around.back() != face)
                        around.push_back(face);
                }
                size_t corner = 0;
                for (const uint32_t face : around) {
                    const uint32_t item = itemOf(smoothed(face, around));
                    for (; corner < cornerFaces.size() && cornerFaces[corner] == face; ++corner)
                        cornerFaces[corner] = item;
                }
            }
            batchItems[number] = next - batchCorners(number).first;
        });
    }

    // Moves each batch's items down after those before, in order, giving back the pages that they leave.
    uint32_t total = 0;
    std::vector<uint32_t> shifts(batches);
    for (size_t number = 0; number < batches; ++number) {
        const uint32_t from = batchCorners(number).first, count = batchItems[number];
        shifts[number] = from - total;
        std::memmove(normals.data() + total, normals.data() + from, count * sizeof(TVector3));
        const uint32_t kept = std::max(from, total + count);
        DiscardPagesWithin(normals.data() + kept, (from + count - kept) * sizeof(TVector3));
        total += count;
    }
    normals.Shrink(total);
    ParallelFor(batches, [&](size_t number) {
        const auto [begin, end] = batchCorners(number);
        for (uint32_t& item : std::span(corners.Faces).subspan(begin, end - begin))
            item -= shifts[number];
        for (size_t slot = number * batch; slot < std::min(pointCount, (number + 1) * batch); ++slot)
            firstItems[slot] -= shifts[number];
    });
    firstItems[pointCount] = total;

    result.FCornerBegins = std::move(corners.Begins);
    result.FCornerItems = std::move(corners.Faces);
    return result;
}

TVector3List CreateNormals(std::span<const int32_t> coordIndex, std::span<const TVector3> vertices, float creaseAngle,
                           bool fromCcw, bool convex)
{
    const TCornerNormals corners = CreateCornerNormals(coordIndex, vertices, creaseAngle, fromCcw, convex);
    const std::vector<uint32_t> items = corners.ItemsOfPositions(coordIndex);
    TVector3List normals(coordIndex.size());
    for (size_t position = 0; position < normals.size(); ++position) {
        if (items[position] != TCornerNormals::None)
            normals[position] = corners.Normals()[items[position]];
    }
    return normals;
}

TVector3List CreateFlatNormals(std::span<const int32_t> coordIndex, std::span<const TVector3> vertices, bool fromCcw,
                               bool convex)
{
    return FaceNormals(coordIndex, vertices, {}, fromCcw, convex, ReachesPointsAllOver(coordIndex));
}

TPointNormals CreateSmoothNormalsCoordinateNode(TAbstractGeometryNode& node, const TX3DGraphTraverseState& state,
                                                bool fromCcw)
{
    const TCoordinates coordinates = node.InternalCoordinates(state);
    const TMFLong* indexField = node.CoordIndexField();
    TSmoothNormalsSum sum(coordinates.Points, indexField ? std::span(indexField->Items()) : std::span<const int32_t>(),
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
