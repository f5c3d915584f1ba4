#pragma once

#include "x3d/nodes/rendering/AbstractGeometryNode.h"

namespace tarn {

/// A QuadSet in the XY plane, centred at the origin and covered by the whole texture.
TGeometryProxy RectangleProxy(const TX3DNode& original, const TVector2& size, bool solid);

} // namespace tarn
