/*
 * A rectangle of Size(), whose geometry RectangleProxy makes; the traversal state has no influence
 * on it.
 */
#pragma once

#include "x3d/nodes/geometry2d/RectangleProxy.h"
#include "x3d/nodes/instantreality/PlaneNodeFields.h"
#include "x3d/nodes/rendering/GeometryMixins.h"

namespace tarn {

class TPlaneNode : public TWithSolidField<TPlaneNodeFields> {
public:
    TGeometryProxy Proxy(const TX3DGraphTraverseState&) override { return RectangleProxy(*this, Size(), Solid()); }
};

} // namespace tarn
