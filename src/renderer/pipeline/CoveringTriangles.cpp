#include "renderer/pipeline/CoveringTriangles.h"

#include "base/Parallel.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <utility>

namespace tarn {

namespace {

// Why a triangle that this leaves out draws nothing.
//
// A filled triangle, single-sampled, makes a fragment only at the centre of a pixel, (x + 0.5, y + 0.5) in window
// coordinates, that lies inside it. When all three corners have a clip w above 0, clipping only cuts the triangle,
// and the projection of what is left lies inside the triangle of the three projected corners; fragments outside the
// viewport are clipped away. So a triangle that no pixel centre of the viewport lies in makes no fragment: no colour,
// depth or stencil is written, and which of two equal fragments wins does not change.
//
// The rasterizer places each corner a little apart from where it lies in double here; when each lies within a
// distance d of its place, every point of the triangle drawn lies within d of the triangle computed, so a centre
// farther than d from it, on the outer side of one of its edges, is not covered. The corners stray for three reasons:
// - the vertex stage multiplies in float: each of the two products of four terms rounds a few times, an error of at
//   most some 5e-7 of the sum of the magnitudes of the terms. `RelativeError` is twenty times that, applied to the
//   bound that the absolute values of the matrices give, and carried through the division by w;
// - the division by w and the viewport transform in float: about 1e-7 of the coordinate, under 1/1000 of a pixel
//   within `FarOutside`;
// - snapping the corners to a grid of 1/256 of a pixel: at most 1/512;
// - values below the smallest normal float, which the vertex stage takes for zero, in the position, the matrices or
//   what they make: an error that is not relative to the values. `FlushedError` bounds it for each row, with room,
//   from the absolute values of the two matrices; and values near the largest float, which would overflow there,
//   make a corner unsure.
// `SnapMargin` of 1/32 of a pixel is eight times the sum of the last two. A corner whose w is not clearly positive,
// whose coordinates are not finite or lie so far out that float steps grow, keeps its triangle.

constexpr double RelativeError = 1e-5;
/// Above this, a product in float may overflow.
constexpr double LargestSafe = 1e30;
constexpr double SnapMargin = 1.0 / 32;
/// Pixels beyond the edges of the viewport.
constexpr double FarOutside = 4096;

/// Twice the area in square pixels, up to which a triangle is kept: far above the rounding of a triangle of a few
/// pixels in double.
constexpr double SliverArea = 1e-9;
/// Centres beyond this many in the box of a triangle are not looked at one by one: such a triangle is kept.
constexpr double MostCentresTried = 16;

/// The vertices last projected, by their number modulo this: most vertices of a mesh are shared by some six
/// triangles, mostly near each other in the list.
constexpr size_t VertexCacheSize = 4096;

/// Whether the centre of one of a row of `pixels`, counted from the edge of the viewport, lies in [low, high]; the
/// numbers of the first and the last such pixel.
bool CentresWithin(double low, double high, int pixels, double& first, double& last)
{
    // Without a call to the library: the points lie within `FarOutside`.
    const auto floor = [](double value) {
        const double truncated = double(int64_t(value));
        return truncated > value ? truncated - 1 : truncated;
    };
    first = std::max(-floor(0.5 - low), 0.0);
    last = std::min(floor(high - 0.5), double(pixels - 1));
    return first <= last;
}

struct TEdge {
    double X, Y, NormalX, NormalY;

    /// How far the point lies on the inner side.
    double Inside(double x, double y) const { return (x - X) * NormalX + (y - Y) * NormalY; }
};

} // namespace

struct TWindowProjection::TWindowPoint {
    /// Relative to the viewport's lower left corner.
    double X, Y;
    /// How far the rasterizer may place it from here.
    double Margin;
    /// False when the margin cannot be trusted.
    bool Sure;

    TPlacedVertex Placed() const
    {
        if (!Sure)
            return {0, 0, std::numeric_limits<float>::quiet_NaN()};
        // A sure point lies within `FarOutside` of the viewport, where a float is off by a few thousandths of a pixel
        // at most: the margin takes that in, rounded up.
        const float x = float(X), y = float(Y);
        const double margin = Margin + std::max(std::abs(double(x) - X), std::abs(double(y) - Y));
        float placedMargin = float(margin);
        if (double(placedMargin) < margin)
            placedMargin = std::nextafter(placedMargin, std::numeric_limits<float>::infinity());
        return {x, y, placedMargin};
    }

    static TWindowPoint Of(const TPlacedVertex& placed)
    {
        return {placed.X, placed.Y, placed.Margin, !std::isnan(placed.Margin)};
    }
};

TWindowProjection::TWindowProjection(const TMatrix4& projection, const TMatrix4& modelView,
                                     std::span<const int, 4> viewport)
    : FHalfWidth(viewport[2] / 2.0), FHalfHeight(viewport[3] / 2.0), FPixelsWide(viewport[2]), FPixelsHigh(viewport[3])
{
    const TMatrix4Double p = Matrix4Double(projection), m = Matrix4Double(modelView);
    double modelViewSum = 0;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            modelViewSum += std::abs(m(row, column));
    FModelViewSum = modelViewSum;
    constexpr int Rows[] = {0, 1, 3};
    for (int i = 0; i < 3; ++i) {
        double projectionSum = 0;
        for (int k = 0; k < 4; ++k)
            projectionSum += std::abs(p(Rows[i], k));
        // Each flushed input, product or sum of either stage is off by less than the smallest normal float, times
        // what multiplies it afterwards.
        FFlushedError[i] = 16 * double(std::numeric_limits<float>::min()) * (1 + projectionSum) * (1 + modelViewSum);
        for (int column = 0; column < 4; ++column) {
            double value = 0, magnitude = 0;
            for (int k = 0; k < 4; ++k) {
                value += p(Rows[i], k) * m(k, column);
                magnitude += std::abs(p(Rows[i], k)) * std::abs(m(k, column));
            }
            FRows[i][column] = value;
            FMagnitudeRows[i][column] = magnitude;
        }
    }
}

TWindowProjection::TWindowPoint TWindowProjection::ToWindow(const TVector3& position) const
{
    const TVector4Double v = {position.X, position.Y, position.Z, 1};
    const TVector4Double size = {std::abs(v.X), std::abs(v.Y), std::abs(v.Z), 1};
    const auto row = [&](int i) { return DotProduct(FRows[i], v); };
    const double sizeSum = size.X + size.Y + size.Z + 1;
    const auto bound = [&](int i) {
        return RelativeError * DotProduct(FMagnitudeRows[i], size) + FFlushedError[i] * sizeSum;
    };
    // The products of either stage stay far from the largest float.
    for (int i = 0; i < 3; ++i)
        if (!(DotProduct(FMagnitudeRows[i], size) < LargestSafe))
            return {0, 0, 0, false};
    if (!(FModelViewSum * sizeSum < LargestSafe))
        return {0, 0, 0, false};

    const double w = row(2), wError = bound(2);
    // Also false for NaN.
    if (!(w > 2 * wError))
        return {0, 0, 0, false};

    const double inverse = 1 / w, inverseLeast = 1 / (w - wError);
    const double x = row(0) * inverse, y = row(1) * inverse;
    const double xError = (bound(0) + std::abs(x) * wError) * inverseLeast;
    const double yError = (bound(1) + std::abs(y) * wError) * inverseLeast;
    const TWindowPoint point = {(x + 1) * FHalfWidth, (y + 1) * FHalfHeight,
                                std::max(xError * FHalfWidth, yError * FHalfHeight) + SnapMargin, true};
    const bool near = std::abs(point.X - FHalfWidth) < FHalfWidth + FarOutside &&
                      std::abs(point.Y - FHalfHeight) < FHalfHeight + FarOutside && point.Margin < 1;
    return near ? point : TWindowPoint{0, 0, 0, false};
}

void TWindowProjection::AppendCovering(const TTriangleVertices& triangles, size_t first, size_t count,
                                       std::vector<uint32_t>& kept, TPlaceOrder* order) const
{
    const bool indexed = !triangles.Indexes.empty();
    const auto vertex = [&](size_t number) { return indexed ? triangles.Indexes[number] : uint32_t(number); };
    const auto project = [&](uint32_t vertexNumber) {
        TVector3 position;
        std::memcpy(&position, triangles.Positions + vertexNumber * triangles.Stride, sizeof(position));
        return ToWindow(position);
    };

    struct TCached {
        uint32_t Vertex = std::numeric_limits<uint32_t>::max();
        TWindowPoint Point;
    };
    const std::span<const TPlacedVertex> placed = triangles.Placed;
    std::vector<TCached> cache(indexed && placed.empty() ? VertexCacheSize : 0);
    const auto point = [&](uint32_t vertexNumber) {
        if (vertexNumber < placed.size())
            return TWindowPoint::Of(placed[vertexNumber]);
        if (cache.empty())
            return project(vertexNumber);
        TCached& cached = cache[vertexNumber % VertexCacheSize];
        if (cached.Vertex != vertexNumber)
            cached = {vertexNumber, project(vertexNumber)};
        return cached.Point;
    };

    // Faces out of the order of their vertices, as in a polygon soup, reach them all over memory: their places or
    // positions are asked for some triangles ahead.
    constexpr size_t Ahead = 16;
    for (size_t triangle = first; triangle < first + count; ++triangle) {
        if (indexed && triangle + Ahead < first + count) {
            for (size_t corner = 0; corner < 3; ++corner) {
                const uint32_t ahead = vertex(3 * (triangle + Ahead) + corner);
                if (ahead < placed.size())
                    __builtin_prefetch(&placed[ahead]);
                else
                    __builtin_prefetch(triangles.Positions + ahead * triangles.Stride);
            }
        }
        const uint32_t corners[] = {vertex(3 * triangle), vertex(3 * triangle + 1), vertex(3 * triangle + 2)};
        const TWindowPoint points[] = {point(corners[0]), point(corners[1]), point(corners[2])};
        if (TPixelBox box; MayCover(points, box)) {
            kept.insert(kept.end(), std::begin(corners), std::end(corners));
            if (order)
                order->Add(box);
        }
    }
}

void TWindowProjection::PlaceVertices(const TTriangleVertices& triangles, std::span<TPlacedVertex> placed) const
{
    constexpr size_t Batch = 1 << 16;
    ParallelFor((placed.size() + Batch - 1) / Batch, [&](size_t number) {
        for (size_t vertex = number * Batch; vertex < std::min(placed.size(), (number + 1) * Batch); ++vertex) {
            TVector3 position;
            std::memcpy(&position, triangles.Positions + vertex * triangles.Stride, sizeof(position));
            placed[vertex] = ToWindow(position).Placed();
        }
    });
}

// Why `TPlaceOrder` keeps the picture.
//
// What a pixel ends up with depends only on the fragments made there and their order. Every fragment of a triangle
// lies at a pixel centre within the box of its corners, widened by their margins, and so within the cells of that
// box; two triangles that share no cell share no pixel, and may be drawn in either order. The triangles are given
// layers, in their order: one that lies in a single cell takes that cell's layer, one that spans cells takes the
// highest layer of its cells and raises each of them above it, and one whose place is not sure, or whose box is
// large, takes the highest layer of all and raises every cell above it. They are then drawn by layer, in each layer
// first those of a single cell, then those that span cells, then the one that lies everywhere; those of a single
// cell by cell, in their order within each. Two triangles that share a cell keep their order: the later one lies in a
// higher layer, or in the same one after it, and two that span cells in one layer share none.

namespace {

/// The side of a cell, in pixels; cells are taken by squares of `TileCells` by `TileCells`, as the rasterizer takes
/// its tiles of 64 pixels.
constexpr int CellPixels = 8;
constexpr int TileCells = 8;
/// A triangle whose box holds more cells than this is taken to lie everywhere.
constexpr int MostSpannedCells = 64;

enum class TPlaceKind : uint64_t { OneCell, Cells, Everywhere };

/// Of a key, from the lowest bits up: the triangle's place, its cell, its kind and its layer.
constexpr int PlaceBits = 20, KindBits = 2;
constexpr uint64_t PlaceMask = (uint64_t{1} << PlaceBits) - 1;
/// The most bits that the cells and the layers take.
constexpr int CellAndLayerBits = 64 - PlaceBits - KindBits;

} // namespace

TPlaceOrder::TPlaceOrder(int pixelsWide, int pixelsHigh)
    : FTilesWide((pixelsWide + CellPixels * TileCells - 1) / (CellPixels * TileCells))
{
    const int tilesHigh = (pixelsHigh + CellPixels * TileCells - 1) / (CellPixels * TileCells);
    const size_t cells = size_t(FTilesWide) * size_t(tilesHigh) * TileCells * TileCells;
    FCellBits = int(std::bit_width(cells));
    FFits = FCellsFit = cells > 0 && FCellBits < CellAndLayerBits / 2;
    FCellLayers.resize(FCellsFit ? cells : 0);
}

void TPlaceOrder::Clear()
{
    FFits = FCellsFit;
    std::ranges::fill(FCellLayers, 0);
    FFloor = FHighest = 0;
    FKeys.clear();
}

/// Cells are numbered tile by tile, so that those of a tile follow each other.
uint64_t TPlaceOrder::CellOf(int x, int y) const
{
    const int tile = y / TileCells * FTilesWide + x / TileCells;
    return uint64_t(tile) * TileCells * TileCells + uint64_t(y % TileCells * TileCells + x % TileCells);
}

void TPlaceOrder::Add(const TPixelBox& box)
{
    if (!FFits)
        return;
    const int cellX = box.FirstX / CellPixels, cellY = box.FirstY / CellPixels;
    const int lastCellX = box.LastX / CellPixels, lastCellY = box.LastY / CellPixels;
    const bool placed = box.Known() && (lastCellX - cellX + 1) * (lastCellY - cellY + 1) <= MostSpannedCells;

    uint64_t layer = FFloor;
    TPlaceKind kind = TPlaceKind::Everywhere;
    if (!placed) {
        layer = FHighest;
        FFloor = FHighest = layer + 1;
    } else if (cellX == lastCellX && cellY == lastCellY) {
        kind = TPlaceKind::OneCell;
        layer = std::max<uint64_t>(layer, FCellLayers[CellOf(cellX, cellY)]);
    } else {
        kind = TPlaceKind::Cells;
        for (int y = cellY; y <= lastCellY; ++y)
            for (int x = cellX; x <= lastCellX; ++x)
                layer = std::max<uint64_t>(layer, FCellLayers[CellOf(x, y)]);
        for (int y = cellY; y <= lastCellY; ++y)
            for (int x = cellX; x <= lastCellX; ++x)
                FCellLayers[CellOf(x, y)] = uint32_t(layer + 1);
        FHighest = std::max(FHighest, layer + 1);
    }
    const uint64_t place = FKeys.size();
    FFits = FFits && place <= PlaceMask && int(std::bit_width(FHighest)) <= CellAndLayerBits - FCellBits;
    if (!FFits)
        return;
    const uint64_t cell = kind == TPlaceKind::Everywhere ? 0 : CellOf(cellX, cellY);
    FKeys.push_back(layer << (KindBits + FCellBits + PlaceBits) |
                    static_cast<uint64_t>(kind) << (FCellBits + PlaceBits) | cell << PlaceBits | place);
}

/// By all but their places, which the keys hold in order already: a digit at a time from the lowest, each pass keeping
/// the order of those before.
void TPlaceOrder::SortKeys()
{
    constexpr int DigitBits = 11;
    constexpr uint64_t DigitMask = (uint64_t{1} << DigitBits) - 1;
    const int end = PlaceBits + FCellBits + KindBits + int(std::bit_width(FHighest));
    FSorted.resize(FKeys.size());
    std::array<uint32_t, DigitMask + 1> starts;
    for (int shift = PlaceBits; shift < end; shift += DigitBits) {
        starts.fill(0);
        for (const uint64_t key : FKeys)
            ++starts[(key >> shift) & DigitMask];
        uint32_t start = 0;
        for (uint32_t& digitStart : starts)
            start += std::exchange(digitStart, start);
        for (const uint64_t key : FKeys)
            FSorted[starts[(key >> shift) & DigitMask]++] = key;
        FKeys.swap(FSorted);
    }
}

void TPlaceOrder::Apply(std::span<uint32_t> triangles)
{
    if (FFits && FKeys.size() * 3 == triangles.size()) {
        SortKeys();
        // The triangle at each place comes from the place its key names: each cycle of that is followed once, and
        // the keys it passed are marked.
        constexpr uint64_t Moved = UINT64_MAX;
        for (size_t start = 0; start < FKeys.size(); ++start) {
            if (FKeys[start] == Moved)
                continue;
            std::array<uint32_t, 3> first;
            std::copy_n(triangles.begin() + ptrdiff_t(3 * start), 3, first.begin());
            size_t place = start;
            for (;;) {
                const size_t from = FKeys[place] & PlaceMask;
                FKeys[place] = Moved;
                if (from == start) {
                    std::ranges::copy(first, triangles.begin() + ptrdiff_t(3 * place));
                    break;
                }
                std::copy_n(triangles.begin() + ptrdiff_t(3 * from), 3, triangles.begin() + ptrdiff_t(3 * place));
                place = from;
            }
        }
    }
    Clear();
}

bool TWindowProjection::MayCover(std::span<const TWindowPoint, 3> points, TPixelBox& box) const
{
    const TWindowPoint &a = points[0], &b = points[1], &c = points[2];
    box = {};
    if (!a.Sure || !b.Sure || !c.Sure)
        return true;

    // Each corner may lie up to its margin away along each axis, so `reach` away.
    const double margin = std::max({a.Margin, b.Margin, c.Margin});
    double firstX, lastX, firstY, lastY;
    if (!CentresWithin(std::min({a.X, b.X, c.X}) - margin, std::max({a.X, b.X, c.X}) + margin, FPixelsWide, firstX,
                       lastX) ||
        !CentresWithin(std::min({a.Y, b.Y, c.Y}) - margin, std::max({a.Y, b.Y, c.Y}) + margin, FPixelsHigh, firstY,
                       lastY))
        return false;
    box = {int32_t(firstX), int32_t(lastX), int32_t(firstY), int32_t(lastY)};
    if ((lastX - firstX + 1) * (lastY - firstY + 1) > MostCentresTried)
        return true;

    // The sign of a sliver's area, and so which side of its edges is inside, may be lost to rounding.
    const double twiceArea = (b.X - a.X) * (c.Y - a.Y) - (b.Y - a.Y) * (c.X - a.X);
    if (!(std::abs(twiceArea) > SliverArea))
        return true;
    const double orientation = twiceArea > 0 ? 1 : -1;
    const double reach = margin * std::numbers::sqrt2;
    TEdge edges[3];
    for (int i = 0; i < 3; ++i) {
        const TWindowPoint &from = points[i], &to = points[(i + 1) % 3];
        const double dx = to.X - from.X, dy = to.Y - from.Y, length = std::sqrt(dx * dx + dy * dy);
        if (!(length > 0))
            return true;
        edges[i] = {from.X, from.Y, -dy * orientation / length, dx * orientation / length};
    }

    for (double y = firstY; y <= lastY; ++y)
        for (double x = firstX; x <= lastX; ++x)
            if (std::ranges::all_of(edges, [&](const TEdge& edge) { return edge.Inside(x + 0.5, y + 0.5) >= -reach; }))
                return true;
    return false;
}

} // namespace tarn
