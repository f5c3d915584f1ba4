#pragma once

#include "math/Vector.h"

#include <string_view>
#include <vector>

namespace tarn {

constexpr size_t StlHeaderSize = 80;

/// Three points for each triangle, and its normal beside each of them.
struct TStlTriangles {
    std::vector<TVector3> Points;
    std::vector<TVector3> Normals;
    /// Numbers of the file that were infinite or not a number, which are read as 0.
    size_t NonFinite = 0;
};

/// Reads either encoding. A text that goes astray gives a warning and the triangles before that place.
TStlTriangles ReadStl(std::string_view bytes);

} // namespace tarn
