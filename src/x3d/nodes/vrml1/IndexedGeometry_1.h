/*
 * Declares the indexed shapes of VRML 1.0, which differ in how they read their coordinate indexes
 * and in when they are lit.
 */
#pragma once

#include "x3d/nodes/vrml1/IndexedFaceSetNode_1Fields.h"
#include "x3d/nodes/vrml1/IndexedLineSetNode_1Fields.h"
#include "x3d/nodes/vrml1/IndexedTriangleMeshNode_1Fields.h"

namespace tarn {

class TIndexedFaceSetNode_1 : public TIndexedFaceSetNode_1Fields {
public:
    TPolygonLayout PolygonLayout() const override { return TPolygonLayout::Faces; }
};

// In a strip, the indexes 0 1 2 3 -1 make two triangles, where a face set makes one quad.
class TIndexedTriangleMeshNode_1 : public TIndexedTriangleMeshNode_1Fields {
public:
    TPolygonLayout PolygonLayout() const override { return TPolygonLayout::Strips; }
};

class TIndexedLineSetNode_1 : public TIndexedLineSetNode_1Fields {
public:
    /// Only with normals, as none can be generated for a line.
    bool Lit(const TX3DGraphTraverseState& state) override;
};

} // namespace tarn
