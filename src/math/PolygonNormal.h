#pragma once

#include "math/Vector.h"

#include <cstdint>
#include <span>

// Each gives the unit normal that points to a viewer who sees the polygon counter-clockwise, or `fallback` when the
// polygon is degenerate.

namespace tarn {

/// Averages over the triangles of a fan, which suits a polygon that is not quite flat. Indexes outside `vertices`
/// are skipped.
TVector3 IndexedConvexPolygonNormal(std::span<const int32_t> indices, std::span<const TVector3> vertices,
                                    const TVector3& fallback);

/// Takes the normal at a corner that cannot be concave. An index outside `vertices` stands for the origin.
TVector3 IndexedConcavePolygonNormal(std::span<const int32_t> indices, std::span<const TVector3> vertices,
                                     const TVector3& fallback);

inline TVector3 IndexedPolygonNormal(std::span<const int32_t> indices, std::span<const TVector3> vertices,
                                     const TVector3& fallback, bool convex)
{
    return convex ? IndexedConvexPolygonNormal(indices, vertices, fallback)
                  : IndexedConcavePolygonNormal(indices, vertices, fallback);
}

} // namespace tarn
