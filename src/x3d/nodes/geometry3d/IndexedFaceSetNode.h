/*
 * Declares the face set that the primitive nodes use as their proxy: it exposes its index and
 * convexity fields to base-class code and reports its polygons as faces.
 */
#pragma once

#include "x3d/nodes/geometry3d/IndexedFaceSetNodeFields.h"

namespace tarn {

class TIndexedFaceSetNode : public TIndexedFaceSetNodeFields {
public:
    TMFLong* CoordIndexField() override { return &FdCoordIndex; }
    TSFBool* ConvexField() override { return &FdConvex; }
    TPolygonLayout PolygonLayout() const override { return TPolygonLayout::Faces; }

protected:
    void EventReceived(TX3DEvent& event, const TX3DField& value, const TX3DTime& time) override;
};

/// A "creaseAngle" above pi, which smooths every edge.
constexpr float SmoothCreaseAngle = 4;

} // namespace tarn
