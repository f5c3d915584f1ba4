#pragma once

#include "base/xml/DOMElement.h"
#include "math/FaceCheck.h"
#include "math/Vector.h"

#include <cstdint>
#include <span>
#include <vector>

namespace tarn {

/// The elements of a mesh that hold faces or lines.
enum class TColladaPrimitiveKind { Polygons, Polylist, Triangles, Trifans, Tristrips, Lines, Linestrips };

std::optional<TColladaPrimitiveKind> TryColladaPrimitiveKind(std::string_view tagName);

/// Which of the integers that <p> has for each vertex is which index. An offset is negative for an absent index.
struct TColladaVertexLayout {
    int64_t IntegerCount = 0;
    int32_t CoordOffset = 0;
    int32_t TexCoordOffset = -1;
    int32_t NormalOffset = -1;
    int32_t ColorOffset = -1;
};

/// As X3D has them, with -1 after each face or line. The list of an absent index is empty.
struct TColladaIndexes {
    TFaceLists Faces;
    /// Triangles or segments that the data ends in the middle of, which have too few corners to be one, and are left
    /// out.
    size_t CutShort = 0;
    /// Polygons with holes (<ph>) that are left out, as they have no outline (<p>).
    size_t WithoutOutline = 0;
    /// Holes (<h>) of fewer than three corners, which are left out of their polygons, unless a warning told of their
    /// bad data.
    size_t SmallHoles = 0;
    /// Holes that reach out of their outline, which are left out of their polygons.
    size_t HolesOutside = 0;
};

/// Reads the <p> children of a primitive; fans and strips become triangles, and a polygon with holes one face that
/// reaches each hole by a bridge there and back, which the positions `points` of the mesh place. Bad data warns and
/// ends its <p> or <h>. A face or line of a fixed number of vertices that its data ends in the middle of is left out.
TColladaIndexes ReadColladaIndexes(TDOMElement primitive, TColladaPrimitiveKind kind,
                                   const TColladaVertexLayout& layout, std::span<const TVector3> points = {});

} // namespace tarn
