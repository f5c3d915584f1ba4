/*
 * Declares a teapot node that is drawn through a proxy geometry.
 */
#pragma once

#include "x3d/nodes/instantreality/TeapotNodeFields.h"
#include "x3d/nodes/rendering/GeometryMixins.h"

namespace tarn {

class TTeapotNode : public TWithSolidField<TTeapotNodeFields> {
public:
    TGeometryProxy Proxy(const TX3DGraphTraverseState& state) override;

    TSFNode* TexCoordField() override { return &FdTexCoord; }
    // Coordinates are generated just when the node has no texture coordinates that it may use.
    bool AutoGenerate3DTexCoords() override { return !AllowedTexCoord(); }

    bool DirectEnumerateActive(TChildVisitor visit) override { return VisitFields(visit, FdTexCoord); }
};

} // namespace tarn
