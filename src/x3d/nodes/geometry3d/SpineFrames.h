#pragma once

#include "math/VectorLists.h"

namespace tarn {

/// For each point of an extrusion's spine, the coordinate system of the cross-section there: Y runs along the spine,
/// and Z stands on the plane in which the spine bends. Where that is undefined the neighbours decide, so repeated
/// points and straight runs are fine.
TMatrix4List SpineFrames(std::span<const TVector3> spine);

} // namespace tarn
