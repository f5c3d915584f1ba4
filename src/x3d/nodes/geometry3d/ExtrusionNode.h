/*
 * Gives an extrusion's cross-section as 3D points and tells whether the spine and the section
 * close on themselves. The proxy, the boxes and the triangle count are declared here to replace
 * the inherited versions, and the field getters let base-class code reach the fields by pointer.
 */
#pragma once

#include "x3d/nodes/geometry3d/ExtrusionNodeFields.h"

namespace tarn {

/// A cross-section swept along a spine.
class TExtrusionNode : public TExtrusionNodeFields {
public:
    /// The point of the cross-section in the XZ plane.
    TVector3 CrossSection3D(size_t index) const { return {CrossSection()[index].X, 0, CrossSection()[index].Y}; }

    /// Whether the first and last points are exactly equal.
    bool SpineClosed() const { return !Spine().empty() && Spine().front() == Spine().back(); }
    // The comparison is exact, so ends that differ by rounding leave the section open. One point
    // alone counts as closed, and an empty list does not.
    bool CrossSectionClosed() const
    {
        return !CrossSection().empty() && CrossSection().front() == CrossSection().back();
    }

    TGeometryProxy Proxy(const TX3DGraphTraverseState& state) override;
    TBox3D BoundingBox(const TX3DGraphTraverseState& state, const TGeometryProxy& proxy) override;
    TBox3D LocalBoundingBox(const TX3DGraphTraverseState& state, const TGeometryProxy& proxy) override;
    size_t TrianglesCount(const TX3DGraphTraverseState& state, const TGeometryProxy& proxy) override;

    TSFNode* TexCoordField() override { return &FdTexCoord; }
    TSFBool* SolidField() override { return &FdSolid; }
    TSFBool* ConvexField() override { return &FdConvex; }
    bool AutoGenerate3DTexCoords() override { return AllowedTexCoord() == nullptr; }
    bool DirectEnumerateActive(TChildVisitor visit) override { return VisitFields(visit, FdTexCoord); }

protected:
    void EventReceived(TX3DEvent& event, const TX3DField& value, const TX3DTime& time) override;
};

} // namespace tarn
