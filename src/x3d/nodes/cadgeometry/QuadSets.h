#pragma once

#include "x3d/nodes/cadgeometry/IndexedQuadSetNodeFields.h"
#include "x3d/nodes/cadgeometry/QuadSetNodeFields.h"

namespace tarn {

class TIndexedQuadSetNode : public TIndexedPolygonSet<TIndexedQuadSetNodeFields, TPolygonLayout::Quads> {};

class TQuadSetNode : public TQuadSetNodeFields {
public:
    TPolygonLayout PolygonLayout() const override { return TPolygonLayout::Quads; }

    /// Two triangles for each quad of the current points, without separators.
    TMFLong& InternalTrianglesCoordIndex();

private:
    TMFLong FTrianglesCoordIndex;
};

} // namespace tarn
