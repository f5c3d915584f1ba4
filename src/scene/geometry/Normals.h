#pragma once

#include "math/VectorLists.h"

#include <cstdint>
#include <span>

// Normals for geometry that gives none. Faces are the non-empty runs of an index; indexes beyond the vertices do no
// harm. `fromCcw` says that faces are counter-clockwise when seen from the front.

namespace tarn {

class TAbstractGeometryNode;
class TX3DGraphTraverseState;

/// One for each position of the index, zero at the separators. A corner is smoothed with the faces around it that
/// differ from its own by less than the crease angle, in radians.
TVector3List CreateNormals(std::span<const int32_t> coordIndex, std::span<const TVector3> vertices, float creaseAngle,
                           bool fromCcw, bool convex);

/// One for each face; zero for a degenerate one.
TVector3List CreateFlatNormals(std::span<const int32_t> coordIndex, std::span<const TVector3> vertices, bool fromCcw,
                               bool convex);

/// One for each point of a coordinate-based node, averaged over all its polygons; zero for a point that is not used.
TVector3List CreateSmoothNormalsCoordinateNode(TAbstractGeometryNode& node, const TX3DGraphTraverseState& state,
                                               bool fromCcw);

} // namespace tarn
