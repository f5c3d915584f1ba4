#pragma once

#include "math/Vector.h"

#include <cstdint>
#include <span>
#include <vector>

namespace tarn {

/// A corner of a face with holes: of which ring (0 the outline, then each hole) and which corner of it.
struct TRingCorner {
    uint32_t Ring = 0;
    uint32_t Corner = 0;

    bool operator==(const TRingCorner&) const = default;
};

/// The outline of a face and the holes within it, `rings[0]` and those after it, as one face that touches itself:
/// each hole is joined to what is already joined by a bridge that the face walks there and back, and is walked the
/// other way round than the outline, so that a triangulator that cuts faces which touch themselves leaves the holes
/// open. The bridges run from the corner of each hole farthest along one axis of the face's plane, the farthest hole
/// first, to a corner that it sees. The corners at either end of a bridge are given twice. A hole that reaches out of
/// the outline is left out, and counted.
struct TBridgedFace {
    std::vector<TRingCorner> Corners;
    size_t HolesOutside = 0;
};
TBridgedFace BridgeHoles(std::span<const std::vector<TVector3>> rings);

} // namespace tarn
