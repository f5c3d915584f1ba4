#pragma once

#include "math/Box.h"
#include "scene/geometry/GeometryArrays.h"

#include <functional>

namespace tarn {

class TAbstractGeometryNode;
class TNormalsCache;
class TX3DGraphTraverseState;

/// What a generator reads of a shape.
struct TArraysSource {
    /// The proxy and its state, where the shape has one.
    TAbstractGeometryNode& Geometry;
    const TX3DGraphTraverseState& State;
    /// The node that the shape was built from.
    TAbstractGeometryNode& OriginalGeometry;
    TBox3D LocalBoundingBox;
    TNormalsCache& Normals;
    /// The shape's name, asked only for messages.
    std::function<std::string()> NiceName;
};

/// What the user of the arrays needs beyond the geometry's own data.
struct TArraysOptions {
    /// The number of texture units.
    size_t TexCoordsNeeded = 0;

    bool FogVolumetric = false;
    TVector3 FogVolumetricDirection = {};
    float FogVolumetricVisibilityStart = 0;

    /// Asks for tangents, which follow the coordinates of that texture unit.
    bool ShapeBumpMappingUsed = false;
    size_t ShapeBumpMappingTextureCoordinatesId = 0;

    bool FacesNeeded = false;

    /// Faces that are flat by rule get their normals in the elements, each vertex one of its own. Without it they carry
    /// none and share the elements of their points, and each triangle is lit by its own plane: a user that cannot find
    /// the plane as it draws, as the fixed-function pipeline and a shader of the model's own cannot, asks for them.
    bool NormalsOfFlatFaces = false;

    /// Elements that are the geometry's points may read its positions and given normals where it holds them, as a
    /// renderer that draws from memory can, rather than have them copied.
    bool BorrowGeometryData = false;
};

/// Turns one family of geometry nodes into arrays.
class TArraysGenerator {
public:
    enum class TFamily { Points, Lines, Triangles, Quads, Fans, Strips, Faces };

    explicit TArraysGenerator(TFamily family) : FFamily(family) {}

    /// Whether its arrays can have tangents.
    bool BumpMappingAllowed() const { return FFamily != TFamily::Points && FFamily != TFamily::Lines; }

    /// The geometry's indexes are kept if all its data follows them; otherwise each vertex gets an element of its own.
    ///
    /// Bad data gives warnings. After a wrong vertex index the arrays are empty, and a list that is too short leaves
    /// zeros; so the indexes and counts of the result always fit its elements.
    ///
    /// The elements go into the `room`, where it gives some.
    TGeometryArrays GenerateArrays(const TArraysSource& source, const TArraysOptions& options,
                                   const TElementRoom& room = {}) const;

private:
    TFamily FFamily;
};

/// Whether what the arrays borrowed is still where the geometry holds its data. A field that was given new items has
/// left them pointing at freed memory.
bool BorrowedDataCurrent(TAbstractGeometryNode& geometry, const TX3DGraphTraverseState& state,
                         const TGeometryArrays& arrays);

/// Nothing for a node that is drawn only through a proxy, or not at all.
std::optional<TArraysGenerator> GetArraysGenerator(TAbstractGeometryNode& geometry);

} // namespace tarn
