#pragma once

#include "math/VectorLists.h"

#include <cstdint>

namespace tarn {

/// A teapot around the origin, with the spout towards +X and the lid towards +Y.
struct TTeapotMesh {
    /// From the handle to the spout.
    static constexpr float Length = 3;

    TVector3List Points;
    /// Quads and triangles, each ended by -1.
    std::vector<int32_t> CoordIndex;
};

/// The manifold mesh is closed, so it can cast shadow volumes. The other has a loose lid, and leaves open the ends of
/// the tubes that are inside the pot.
const TTeapotMesh& TeapotMesh(bool manifold);

} // namespace tarn
