#pragma once

#include "x3d/graph/traverse/TraverseState.h"
#include "x3d/nodes/geometry3d/PrimitiveMesh.h"
#include "x3d/nodes/rendering/AbstractGeometryNode.h"
#include "x3d/nodes/rendering/ProxyBuilding.h"

namespace tarn {

/// A geometry whose fields describe a primitive. Its boxes and triangle count need no proxy, and its boxes disregard
/// the one that a shape declares.
template <class TFields, class TPrimitive>
class TPrimitiveGeometry : public TFields {
public:
    virtual TPrimitive Primitive() const = 0;

    TBox3D BoundingBox(const TX3DGraphTraverseState& state, const TGeometryProxy&) override
    {
        if constexpr (std::is_same_v<TPrimitive, TConePrimitive>)
            return Primitive().Box(state.Transform());
        else
            return Primitive().LocalBox().Transform(state.Transform());
    }

    TBox3D LocalBoundingBox(const TX3DGraphTraverseState&, const TGeometryProxy&) override
    {
        return Primitive().LocalBox();
    }

    size_t TrianglesCount(const TX3DGraphTraverseState&, const TGeometryProxy&) override
    {
        const TPrimitive primitive = Primitive();
        return primitive.Fits() ? primitive.TrianglesCount() : 0;
    }

    bool AutoGenerate3DTexCoords() override { return this->AllowedTexCoord() == nullptr; }

protected:
    /// Empty, with a warning, when it would be too large.
    TPrimitiveMeshPtr Mesh() const
    {
        const TPrimitive primitive = Primitive();
        if (primitive.Fits())
            return PrimitiveMesh(primitive);

        WarnGeometryTooLarge(*this);
        return std::make_shared<TPrimitiveMesh>();
    }
};

} // namespace tarn
