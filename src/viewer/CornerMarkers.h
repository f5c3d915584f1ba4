#pragma once

#include "math/Box.h"
#include "math/Color.h"

#include <array>

namespace tarn {

class TTarnRenderUnlitMesh;

/// Short lines at the eight corners of a box, a tenth of its size along each axis and pointing into it: three for
/// each corner, along X, Y and Z, as line ends. The box must not be empty.
std::array<TVector4, 48> CornerMarkerLines(const TBox3D& box);

/// Draws them with the mesh, in the colour, through the mesh's matrix. Nothing for an empty box.
void DrawCornerMarkers(TTarnRenderUnlitMesh& mesh, const TBox3D& box, const TTarnColor& color);

} // namespace tarn
