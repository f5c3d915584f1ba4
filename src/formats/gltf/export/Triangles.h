#pragma once

#include "math/Vector.h"

#include <optional>
#include <vector>

namespace tarn {

class TAbstractGeometryNode;
class TX3DGraphTraverseState;

/// Triangles as glTF wants them: counter-clockwise, with one index for all attributes, finite numbers and normals of
/// length 1.
struct TGltfTriangles {
    std::vector<TVector3> Positions;
    /// These two are empty, or as long as the positions.
    std::vector<TVector3> Normals;
    std::vector<TVector2> TexCoords;
    /// Empty when every three vertices are a triangle.
    std::vector<int32_t> Indices;
};

/// Nothing unless the geometry is made of faces, quads or triangles (sets, strips or fans) on a Coordinate node. A
/// triangle with a corner that does not exist is left out.
std::optional<TGltfTriangles> CollectGltfTriangles(TAbstractGeometryNode& geometry,
                                                   const TX3DGraphTraverseState& state);

} // namespace tarn
