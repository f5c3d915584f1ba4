#pragma once

#include "math/VectorLists.h"

#include <cstdint>
#include <span>

// Normals for geometry that gives none. Faces are the non-empty runs of an index; indexes beyond the vertices do no
// harm. `fromCcw` says that faces are counter-clockwise when seen from the front.

namespace tarn {

class TAbstractGeometryNode;
class TX3DGraphTraverseState;

/// Crease-angle normals with the corners of a point whose normals are equal, bit for bit, sharing one: a smooth mesh
/// has about one for each point rather than one for each corner.
struct TCornerNormals {
    static constexpr uint32_t None = UINT32_MAX;

    /// For each position of the index, its item of `Normals`; `None` at the separators and wrong indexes.
    std::vector<uint32_t> OfPosition;
    /// Those of each point together, the points in ascending order.
    std::vector<TVector3> Normals;

    /// Zero for a position that has none.
    TVector3 Normal(size_t position) const
    {
        const uint32_t item = position < OfPosition.size() ? OfPosition[position] : None;
        return item == None ? TVector3() : Normals[item];
    }
};

/// A corner is smoothed with the faces around it that differ from its own by less than the crease angle, in radians.
TCornerNormals CreateCornerNormals(std::span<const int32_t> coordIndex, std::span<const TVector3> vertices,
                                   float creaseAngle, bool fromCcw, bool convex);

/// The normals of `CreateCornerNormals`, one for each position of the index, zero at the separators.
TVector3List CreateNormals(std::span<const int32_t> coordIndex, std::span<const TVector3> vertices, float creaseAngle,
                           bool fromCcw, bool convex);

/// One for each face; zero for a degenerate one.
TVector3List CreateFlatNormals(std::span<const int32_t> coordIndex, std::span<const TVector3> vertices, bool fromCcw,
                               bool convex);

/// One for each point of a coordinate-based node, averaged over all its polygons; zero for a point that is not used.
TVector3List CreateSmoothNormalsCoordinateNode(TAbstractGeometryNode& node, const TX3DGraphTraverseState& state,
                                               bool fromCcw);

} // namespace tarn
