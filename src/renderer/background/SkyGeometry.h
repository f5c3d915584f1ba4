#pragma once

#include "math/Color.h"

#include <optional>
#include <vector>

namespace tarn {

class TAbstract3DBackgroundNode;

/// The bands of a sky, and after them those of a ground, as faces on a sphere around the origin.
struct TSkyGeometry {
    /// A sky of one colour has this in place of faces.
    std::optional<TTarnColorRGB> ClearColor;

    std::vector<TVector3> Points;
    /// One for each point.
    std::vector<TTarnColorRGB> Colors;
    /// Each face ends with -1.
    std::vector<int32_t> Indexes;
};

/// Warns of colours and angles that do not pair up, and leaves them out.
TSkyGeometry BuildSkyGeometry(const TAbstract3DBackgroundNode& node, float radius);

} // namespace tarn
