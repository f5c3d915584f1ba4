#pragma once

#include "math/Vector.h"

#include <cstdint>
#include <span>
#include <vector>

namespace tarn {

/// Traces the decisions of TriangulateFace in the log.
inline bool LogTriangulation = false;

/// Cuts a polygon, which may be concave and may touch itself, into triangles of its own winding, and appends them to
/// `triangles`. Their numbers are positions within the face plus `indexOffset`.
///
/// A simple face, however thin, large or tilted, gives as many triangles as it has corners less two, which cover it
/// once. Where a face touches itself, corners on one another or at the tip of a spike may be left out; a face that
/// crosses itself may lose more, which gives one warning. Threads may triangulate in parallel.
void TriangulateFace(std::span<const TVector3> face, std::vector<TVector3Integer>& triangles, int32_t indexOffset = 0);

/// The same for a face given by indexes; one that is outside `vertices` stands for the origin. The triangles still
/// hold positions within the face, not its indexes.
void TriangulateFace(std::span<const int32_t> faceIndices, std::span<const TVector3> vertices,
                     std::vector<TVector3Integer>& triangles, int32_t indexOffset = 0);

} // namespace tarn
