#pragma once

#include "x3d/nodes/vrml1/AbstractIndexedNode_1Fields.h"

namespace tarn {

/// Geometry whose indexes point into the Coordinate3, TextureCoordinate2, Normal and Material of its state.
class TAbstractIndexedNode_1 : public TAbstractIndexedNode_1Fields {
public:
    std::optional<TCoordinates> InternalCoord(const TX3DGraphTraverseState& state) override;
    std::optional<TX3DNode*> InternalTexCoord(const TX3DGraphTraverseState& state) override;
    TMFLong* CoordIndexField() override { return &FdCoordIndex; }
};

} // namespace tarn
