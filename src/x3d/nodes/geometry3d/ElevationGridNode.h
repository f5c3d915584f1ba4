#pragma once

#include "x3d/nodes/geometry3d/ElevationGridNodeFields.h"

namespace tarn {

class TIndexedTriangleSetNode;

/// Heights over a regular grid in the XZ plane, row by row along X.
struct THeightGrid {
    int32_t XDimension = 0;
    int32_t ZDimension = 0;
    float XSpacing = 1;
    float ZSpacing = 1;
    std::span<const float> Heights = {};

    /// Whether there is at least one square, and a height for every point.
    bool IsNotEmpty() const;
    size_t PointCount() const { return IsNotEmpty() ? size_t(XDimension) * ZDimension : 0; }
    size_t SquareCount() const { return IsNotEmpty() ? size_t(XDimension - 1) * (ZDimension - 1) : 0; }
};

class TElevationGridNode : public TElevationGridNodeFields {
public:
    THeightGrid Grid() const { return {XDimension(), ZDimension(), XSpacing(), ZSpacing(), Height()}; }
    bool IsNotEmpty() const { return Grid().IsNotEmpty(); }

    /// Cuts each square along its shorter diagonal, or all along the same one when told to ignore the heights. Without
    /// `texCoord` the texture is spread over the grid.
    static TNodePtr<TIndexedTriangleSetNode> InternalCreateTriangles(const THeightGrid& grid, TX3DNode* texCoord,
                                                                     bool triangulationIgnoreHeights);

    /// An IndexedTriangleSet; an IndexedFaceSet when colours or normals are given for each square, or when the normals
    /// it makes keep the edges sharper than its crease angle (all of them by default).
    TGeometryProxy Proxy(const TX3DGraphTraverseState& state) override;
    TBox3D LocalBoundingBox(const TX3DGraphTraverseState& state, const TGeometryProxy& proxy) override;
    size_t VerticesCount(const TX3DGraphTraverseState&, const TGeometryProxy&) override { return Grid().PointCount(); }
    size_t TrianglesCount(const TX3DGraphTraverseState& state, const TGeometryProxy& proxy) override;

    TSFNode* ColorField() override { return &FdColor; }
    TSFNode* FogCoordField() override { return &FdFogCoord; }
    TMFNode* AttribField() override { return &FdAttrib; }
    TSFBool* SolidField() override { return &FdSolid; }

    TX3DField* FieldSetByEvent(const TX3DEvent& event) override;

protected:
    void EventReceived(TX3DEvent& event, const TX3DField& value, const TX3DTime& time) override;
};

} // namespace tarn
