#pragma once

#include "math/VectorLists.h"
#include "scene/geometry/ZeroedArray.h"

#include <cstdint>
#include <span>

// Normals for geometry that gives none. Faces are the non-empty runs of an index; indexes beyond the vertices do no
// harm. `fromCcw` says that faces are counter-clockwise when seen from the front.

namespace tarn {

class TAbstractGeometryNode;
class TX3DGraphTraverseState;

/// Crease-angle normals with the corners of a point whose normals are equal, bit for bit, sharing one item: a smooth
/// mesh has about one for each point rather than one for each corner. The items of each point follow each other in the
/// order in which its faces first give them, the points in ascending order.
class TCornerNormals {
public:
    static constexpr uint32_t None = UINT32_MAX;

    std::span<const TVector3> Normals() const { return FNormals; }
    /// The items of a point, from the first up to, and without, the second.
    std::pair<uint32_t, uint32_t> ItemsOfPoint(int32_t point) const;

    /// The item of each position of the index that they were made for; `None` at the separators and wrong indexes.
    std::vector<uint32_t> ItemsOfPositions(std::span<const int32_t> index) const;
    /// Turns positions of the index into their items. They are those of faces in the order of the index, though in
    /// any order within a face, as the vertices that a mesh draws are; each is the position of a vertex.
    void ReplacePositions(std::span<const int32_t> index, std::span<uint32_t> positions) const;

    /// Frees what the positions need to find their items; afterwards only the items of points are known.
    void ForgetCorners();
    TZeroedArray<TVector3> TakeNormals() && { return std::move(FNormals); }

private:
    friend TCornerNormals CreateCornerNormals(std::span<const int32_t>, std::span<const TVector3>, float, bool, bool);

    /// Calls `visit(face, items)` for each face of the index, with the item of each of its positions.
    void ForEachFace(std::span<const int32_t> index, auto visit) const;

    /// The points below go without items.
    int32_t FFirstVertex = 0;
    /// Whether the faces reach their points all over memory.
    bool FStrewn = false;
    /// For each point from the first, where its corners begin in `FCornerItems`, and one more for the end.
    std::vector<uint32_t> FCornerBegins;
    /// The item of each position that holds a point, those of each point together in the order of the index.
    std::vector<uint32_t> FCornerItems;
    /// For each point from the first, its first item, and one more for the end.
    std::vector<uint32_t> FFirstItems;
    TZeroedArray<TVector3> FNormals;
};

/// A corner is smoothed with the faces around it that differ from its own by less than the crease angle, in radians:
/// their normals, its own among them, are added in the order of the faces.
TCornerNormals CreateCornerNormals(std::span<const int32_t> coordIndex, std::span<const TVector3> vertices,
                                   float creaseAngle, bool fromCcw, bool convex);

/// The normals of `CreateCornerNormals`, one for each position of the index, zero at the separators.
TVector3List CreateNormals(std::span<const int32_t> coordIndex, std::span<const TVector3> vertices, float creaseAngle,
                           bool fromCcw, bool convex);

/// One for each face; zero for a degenerate one.
TVector3List CreateFlatNormals(std::span<const int32_t> coordIndex, std::span<const TVector3> vertices, bool fromCcw,
                               bool convex);

/// The normals of a stretch of the points: that of point `First + i` is `Items[i]`, and a point outside has none.
struct TPointNormals {
    size_t First = 0;
    TVector3List Items;
};

/// One for each point of a coordinate-based node, averaged over all its polygons; zero for a point that is not used.
/// The stretch runs from the lowest point that the polygons use to the highest, so that a shape that uses a few
/// points of a long list has the normals of those.
TPointNormals CreateSmoothNormalsCoordinateNode(TAbstractGeometryNode& node, const TX3DGraphTraverseState& state,
                                                bool fromCcw);

} // namespace tarn
