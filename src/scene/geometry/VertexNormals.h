#pragma once

#include "scene/geometry/Binding.h"
#include "scene/geometry/LostItems.h"
#include "scene/geometry/Normals.h"

#include <optional>

namespace tarn {

class TElementWriter;
struct TFaceHints;

/// The normals that the geometry gives itself, wherever it has them; empty without any.
std::span<const TVector3> GivenNormals(TAbstractGeometryNode& geometry, const TX3DGraphTraverseState& state);

/// The crease-angle normals of the corners, where a geometry of `family` gets them. Made before the mesh lists its
/// drawn vertices, they do not have to share with those the memory that they take while they are made.
std::optional<TCornerNormals> CreaseAngleCorners(const TArraysSource& source, TArraysGenerator::TFamily family);

/// The normals of a mesh, given or generated. Lines and points without any keep zeros.
class TVertexNormals {
public:
    /// `corners` are those of `CreaseAngleCorners`, where they were made already. The faces that name given normals
    /// that are not there lose them, counted in `check`, and get their flat normals. With `byPlanes`, faces that are
    /// flat by rule, and lie each in one plane, get no normals: each triangle is lit by its plane.
    TVertexNormals(const TArraysSource& source, const TMeshTopology& mesh, TFaceCheck& check,
                   std::optional<TCornerNormals> corners = std::nullopt, bool byPlanes = false);

    bool FollowsPoints() const { return FBinding.FollowsPoints(); }
    /// The faces are lit by the planes of their triangles, and the vertices get no normals.
    bool ByPlanes() const { return FByPlanes; }
    /// One normal serves a whole face.
    bool NormalsFlat() const;
    /// Smoothed or given ones, which the vertices at one point may share, rather than those of each polygon.
    bool MaySharePoints() const { return !NormalsFlat() && FTriangleNormals.empty(); }
    /// They vary from vertex to vertex without an index of their own, as the items of a Tangent node do.
    bool SuitTangentNode() const;

    /// The given normals, where elements that are the points, `elements` of them, get these same bits; else empty.
    std::span<const TVector3> GivenPerPoint(size_t elements) const
    {
        const bool copied = FGiven && FBinding.Kind == TBinding::TKind::PerPoint && FNormals.size() >= elements;
        return copied ? FNormals.first(elements) : std::span<const TVector3>();
    }

    /// Leaves borrowed normals alone, and shared elements, which hold their own.
    void Fill(TElementWriter& writer, TGeometryArrays& arrays) const;

    /// The crease-angle normals of the corners, for elements that share them; the vertices get none from here then.
    std::optional<TCornerNormals> TakeCorners() { return std::exchange(FCorners, std::nullopt); }
    /// Else the vertices find theirs by their positions, which the mesh's index must be given for first.
    void FindCornersByPosition(std::span<const int32_t> index);

    /// The normal of the vertex at `position` of `range`; zero where a list is too short.
    TVector3 Normal(const TMeshTopology& mesh, uint32_t position, const TCoordRange& range) const
    {
        if (FLost && FLost->Of(range))
            return range.Number < FLostFaceNormals.size() ? FLostFaceNormals[range.Number] : TVector3();
        return Item(FBinding.ItemNumber(mesh, position, range));
    }

private:
    TVector3 Item(int64_t number) const
    {
        if (FCorners) {
            const uint32_t item = uint64_t(number) < FCornerItems.size() ? FCornerItems[number] : TCornerNormals::None;
            return item == TCornerNormals::None ? TVector3() : FCorners->Normals()[item];
        }
        if (const uint64_t slot = uint64_t(number) - FFirstPoint; slot < FNormals.size())
            return FNormals[slot];
        // An index past the normals that the file gives is told of, as those of its other lists are.
        return FGivenField ? FGivenField->ItemSafe(number) : TVector3();
    }

    bool TakeGiven(const TArraysSource& source, const TMeshTopology& mesh, TFaceCheck& check);
    void TakeSmooth(const TArraysSource& source, bool ccw);
    void GenerateForFaces(const TArraysSource& source, const TFaceHints& hints, std::optional<TCornerNormals> corners);
    void GenerateForTriangles(const TMeshTopology& mesh, bool ccw);

    std::span<const TVector3> FNormals;
    /// The item of `FNormals` that the first of them is: smooth ones are those of a stretch of the points.
    size_t FFirstPoint = 0;
    /// `FNormals` are the geometry's own.
    bool FGiven = false;
    bool FByPlanes = false;
    /// The field of the geometry's own.
    const TMFVec3f* FGivenField = nullptr;
    TBinding FBinding;
    /// For each position, the normal of the triangle or quad that it completes.
    std::vector<TVector3> FTriangleNormals;
    /// Crease-angle normals, made for these arrays alone rather than kept by the shape.
    std::optional<TCornerNormals> FCorners;
    /// The item of `FCorners` for each position.
    std::vector<uint32_t> FCornerItems;
    /// The faces that lose the given normals, and the flat normal of each face for them.
    std::optional<TLostItems> FLost;
    TVector3List FLostFaceNormals;
};

} // namespace tarn
