#pragma once

#include "math/Matrix.h"

#include <span>
#include <vector>

namespace tarn {

/// Where the window projection puts a vertex, in floats, with a margin that holds their rounding too; the margin is
/// not a number where the place is not sure.
struct TPlacedVertex {
    float X, Y, Margin;
};

/// The triangles of a draw, three vertices each, with positions of three floats in memory.
struct TTriangleVertices {
    const std::byte* Positions;
    size_t Stride;
    /// Three for each triangle; empty when the vertices follow each other.
    std::span<const uint32_t> Indexes;
    /// Where each vertex lands, when `TWindowProjection::PlaceVertices` found them beforehand.
    std::span<const TPlacedVertex> Placed = {};
};

/// The pixels whose centres a triangle may fill, from first to last along each axis of the window; none, the first
/// past the last, where that is not known.
struct TPixelBox {
    int32_t FirstX = 1, LastX = 0, FirstY = 1, LastY = 0;

    bool Known() const { return FirstX <= LastX; }
};

/// An order of the triangles of a draw in which those that land near each other in the window follow each other, as a
/// software rasterizer fills them fastest, while any two that may fill a pixel in common keep their order, so that
/// the picture is the same to the bit.
class TPlaceOrder {
public:
    TPlaceOrder(int pixelsWide, int pixelsHigh);

    /// Forgets the triangles added.
    void Clear();
    /// The box of the next triangle.
    void Add(const TPixelBox& box);
    /// Reorders `triangles`, three vertex numbers for each one added, and forgets them; leaves them as they are where
    /// there are too many to order.
    void Apply(std::span<uint32_t> triangles);

private:
    uint64_t CellOf(int x, int y) const;
    void SortKeys();

    int FTilesWide = 0;
    int FCellBits = 0;
    bool FCellsFit = false;
    /// Whether the triangles added so far fit in their keys.
    bool FFits = false;
    /// No cell's layer is below `FFloor`; none is above `FHighest`.
    uint64_t FFloor = 0, FHighest = 0;
    std::vector<uint32_t> FCellLayers;
    /// Of each triangle, its layer, its kind, its cell and its place, from the highest bits down.
    std::vector<uint64_t> FKeys, FSorted;
};

/// Where a program that puts each vertex at projection * modelView * position lands the vertices in the window, and
/// which triangles may fill a pixel there.
class TWindowProjection {
public:
    /// The matrices as the program gets them; the viewport as x, y, width and height.
    TWindowProjection(const TMatrix4& projection, const TMatrix4& modelView, std::span<const int, 4> viewport);

    /// Appends the vertices of those of `count` triangles from `first` that may cover the centre of a pixel in the
    /// viewport, in their order: as they are in `Indexes`, or the numbers of the vertices. A filled, single-sampled
    /// triangle makes fragments at those centres alone, so the ones left out would draw nothing.
    /// With `order`, adds the box of each triangle kept to it.
    void AppendCovering(const TTriangleVertices& triangles, size_t first, size_t count, std::vector<uint32_t>& kept,
                        TPlaceOrder* order = nullptr) const;

    /// Projects each of the vertices, on all cores, for `TTriangleVertices::Placed`.
    void PlaceVertices(const TTriangleVertices& triangles, std::span<TPlacedVertex> placed) const;

    int PixelsWide() const { return FPixelsWide; }
    int PixelsHigh() const { return FPixelsHigh; }

private:
    struct TWindowPoint;
    TWindowPoint ToWindow(const TVector3& position) const;
    bool MayCover(std::span<const TWindowPoint, 3> points, TPixelBox& box) const;

    /// Rows x, y and w of the product, and of the product of the absolute values, which bounds the rounding.
    std::array<TVector4Double, 3> FRows;
    std::array<TVector4Double, 3> FMagnitudeRows;
    /// For each row, what values too small for a float can move it by, for a position of magnitudes summing to one.
    std::array<double, 3> FFlushedError;
    /// Of the absolute values of the model view matrix, which bounds the eye coordinates.
    double FModelViewSum;
    double FHalfWidth, FHalfHeight;
    int FPixelsWide, FPixelsHigh;
};

} // namespace tarn
