#pragma once

#include "math/Nurbs.h"
#include "x3d/graph/traverse/TraverseState.h"
#include "x3d/nodes/rendering/AbstractGeometryNode.h"
#include "x3d/nodes/rendering/CoordinateNode.h"

namespace tarn {

/// What curves and surfaces share. Their coordinates and boxes are those of the control points; what is drawn and
/// counted is the proxy.
template <class TFields>
class TNurbsGeometry : public TFields {
public:
    TSFNode* CoordField() override { return &this->FdControlPoint; }
    std::optional<TCoordinates> InternalCoord(const TX3DGraphTraverseState&) override { return ControlPoints(); }

    TBox3D BoundingBox(const TX3DGraphTraverseState& state, const TGeometryProxy&) override
    {
        return NurbsBoundingBox(ControlPoints().Points, this->Weight(), state.Transform());
    }

    TBox3D LocalBoundingBox(const TX3DGraphTraverseState&, const TGeometryProxy&) override
    {
        return NurbsBoundingBox(ControlPoints().Points, this->Weight());
    }

    size_t VerticesCount(const TX3DGraphTraverseState& state, const TGeometryProxy& proxy) override
    {
        return this->ProxyVerticesCount(state, proxy);
    }

protected:
    TCoordinates ControlPoints() const { return TCoordinates::Of(GeometryPoints(this->FdControlPoint)); }

    /// Raises `EInvalidNurbs` when there are none.
    std::span<const TVector3> RequireControlPoints() const
    {
        const TCoordinates control = ControlPoints();
        if (!control.Field)
            throw EInvalidNurbs("Only NURBS with a Coordinate or CoordinateDouble node are supported");
        if (control.Points.empty())
            throw EInvalidNurbs("Only NURBS with at least 1 controlPoint are supported");
        return control.Points;
    }
};

} // namespace tarn
