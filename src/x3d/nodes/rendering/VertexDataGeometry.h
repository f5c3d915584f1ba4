/*
 * Maps the generic questions about a geometry onto the fields of `TFields`, so that node classes
 * with the same field names share one implementation. The accessors hand out pointers into the
 * node itself, which are valid only while it lives.
 */
#pragma once

#include "x3d/nodes/rendering/AbstractGeometryNode.h"
#include "x3d/nodes/rendering/CoordinateNode.h"

namespace tarn {

/// Answers the geometry interface from the fields that composed geometries, lines and points declare alike.
template <class TFields>
class TVertexDataGeometry : public TFields {
public:
    std::optional<TCoordinates> InternalCoord(const TX3DGraphTraverseState&) override
    {
        return TCoordinates::Of(GeometryPoints(this->FdCoord));
    }

    // `this->` is required here: the base class depends on a template parameter, so a bare
    // `FdCoord` would not be looked up in it.
    TSFNode* CoordField() override { return &this->FdCoord; }
    TSFNode* NormalField() override { return &this->FdNormal; }
    TSFNode* ColorField() override { return &this->FdColor; }
    TSFNode* FogCoordField() override { return &this->FdFogCoord; }
    TMFNode* AttribField() override { return &this->FdAttrib; }

    std::optional<TSkinWeightsJoints> SkinWeightsJoints() override
    {
        return TSkinWeightsJoints{this->FdSkinWeights0.Items(), this->FdSkinJoints0.Items(), &this->FdSkinWeights0,
                                  &this->FdSkinJoints0};
    }

    bool DirectEnumerateActive(TChildVisitor visit) override
    {
        return VisitFields(visit, this->FdAttrib, this->FdColor, this->FdCoord, this->FdFogCoord);
    }
};

} // namespace tarn
