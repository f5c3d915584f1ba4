#pragma once

#include "x3d/nodes/rendering/AbstractGeometryNode.h"

namespace tarn {

/// A geometry that is read and written, but shows nothing.
template <class TFields>
class TEmptyGeometry : public TFields {
public:
    TBox3D LocalBoundingBox(const TX3DGraphTraverseState&, const TGeometryProxy&) override { return {}; }
    size_t VerticesCount(const TX3DGraphTraverseState&, const TGeometryProxy&) override { return 0; }
    size_t TrianglesCount(const TX3DGraphTraverseState&, const TGeometryProxy&) override { return 0; }
};

/// Makes the field "solid" of a geometry known to the interface.
template <class TBase>
class TWithSolidField : public TBase {
public:
    TSFBool* SolidField() override { return &this->FdSolid; }
};

} // namespace tarn
