#pragma once

#include "formats/3ds/Scene3DS.h"

#include <cstdint>
#include <vector>

namespace tarn {

/// The normals by which the smoothing groups of a mesh's faces shade it.
struct TSmoothingNormals {
    /// Of length 1, or 0 where the faces that give one have no area.
    std::vector<TVector3> Vectors;
    /// For each corner of each face, in order, the index of its normal in `Vectors`; -1 for a corner of a vertex that
    /// the mesh does not have.
    std::vector<int32_t> Corners;
};

/// At each corner, the normal is the mean of those of the faces about its vertex that share a smoothing group with
/// the corner's face, weighted by their areas; a face of no group is flat. Corners of one vertex and of faces of the
/// same groups share a normal.
TSmoothingNormals SmoothingNormals(const TTrimesh3ds& mesh);

} // namespace tarn
