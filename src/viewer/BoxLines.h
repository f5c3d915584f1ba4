#pragma once

#include "math/Box.h"
#include "math/Color.h"
#include "math/Matrix.h"

#include <vector>

// Lines along boxes, in homogeneous points (W = 1) taken two by two as segments.

namespace tarn {

/// The colour that marks the box of the selected shape.
inline constexpr TTarnColor SelectionCornerMarkersColor{0.2f, 0.2f, 1, 1};

/// Appends the twelve edges of a non-empty box: the rectangle at the lowest Z, the one at the highest, then the four
/// edges between them.
void AppendBoxEdges(std::vector<TVector4>& points, const TBox3D& box);

/// Three segments from each corner into the box, a tenth of its size along each axis; none for an empty box.
std::vector<TVector4> CornerMarkerPoints(const TBox3D& box);

/// Draws those in one colour, through the model-view-projection matrix. Needs the OpenGL context.
void DrawCornerMarkers(const TBox3D& box, const TTarnColor& color, const TMatrix4& modelViewProjection);

} // namespace tarn
