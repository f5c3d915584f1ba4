#pragma once

#include "base/xml/DOMElement.h"
#include "math/FaceCheck.h"

#include <cstdint>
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
    /// Polygons with holes, which are not read.
    size_t WithHoles = 0;
};

/// Reads the <p> children of a primitive; fans and strips become triangles. Bad data warns and ends its <p>. A face or
/// line of a fixed number of vertices that its data ends in the middle of is left out.
TColladaIndexes ReadColladaIndexes(TDOMElement primitive, TColladaPrimitiveKind kind,
                                   const TColladaVertexLayout& layout);

} // namespace tarn
