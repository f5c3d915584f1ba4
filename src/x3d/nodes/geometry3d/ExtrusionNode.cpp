/*
 * Sweeps a cross-section along a spine to make an indexed face set. TExtrusionUtility lays the
 * points out as a grid, and its coordinates, texture coordinates and index lists agree on one
 * numbering, ring * columns + column. Proxy copies these lists into the face set, while the
 * bounding boxes and the triangle count each make a utility of their own, which checks the node,
 * and may warn, again. An unusable spine counts as zero rings.
 */
#include "x3d/nodes/geometry3d/ExtrusionNode.h"

#include "base/Log.h"
#include "math/TransformMatrices.h"
#include "x3d/graph/traverse/TraverseState.h"
#include "x3d/nodes/geometry3d/IndexedFaceSetNode.h"
#include "x3d/nodes/geometry3d/SpineFrames.h"
#include "x3d/nodes/rendering/ProxyBuilding.h"

namespace tarn {

namespace {

/// An extrusion as a grid of points: a ring for each point of the spine, a column for each of the cross-section.
class TExtrusionUtility {
public:
    /// Warns of scales and orientations that do not match the spine.
    explicit TExtrusionUtility(const TExtrusionNode& node)
        : FNode(node), FRings(HasUsableSpine(node) ? int32_t(node.Spine().size()) : 0),
          FColumns(int32_t(node.CrossSection().size()))
    {}

    // Has to be tested before TexPoints, CoordIndex or TexCoordIndex is called: they do not do so
    // themselves, and need at least one ring and one column.
    bool Empty() const { return FRings == 0 || FColumns == 0; }

    /// Ring by ring.
    TVector3List Points() const
    {
        TVector3List points;
        if (Empty())
            return points;

        points.reserve(size_t(FRings) * FColumns);
        const TMatrix4List frames = SpineFrames(FNode.Spine());
        for (int32_t ring = 0; ring < FRings; ++ring) {
            // The product works from right to left: a point is scaled within the cross-section,
            // turned by the orientation, and then placed by the frame of its ring. The second
            // scale component applies to Z, and Y is left as it is.
            const TVector2& scale = AtRing(FNode.Scale(), ring);
            const TMatrix4 transform =
                frames[ring] * RotationMatrix(AtRing(FNode.Orientation(), ring)) * ScalingMatrix({scale.X, 1, scale.Y});
            for (int32_t column = 0; column < FColumns; ++column)
                points.push_back((transform * Vector4(FNode.CrossSection3D(column), 1)).XYZ());
        }
        return points;
    }

    /// Those of the sides, then one ring for both caps.
    TVector2List TexPoints() const
    {
        TVector2List points = GridTexturePoints(FColumns, FRings);
        if (!FNode.BeginCap() && !FNode.EndCap())
            return points;

        // The longer side is stretched to 0..1 and the other keeps its proportion. For X from -1
        // to 3 and Y from 0 to 2, the extent is 4 and the offset (1, 1), so point (3, 2) gets (1,
        // 0.75).
        const auto [min, max] = *MinMax(FNode.CrossSection());
        const int longer = MaxVectorCoord(max - min);
        const float extent = (max - min)[longer];
        // A cross-section without extent would lead to a division by zero, so its points are taken
        // as they are.
        const bool degenerate = IsZero(double(extent));
        // Both components are shifted by the minimum of the longer one: existing models are textured for that.
        const TVector2 offset = degenerate ? TVector2() : TVector2(-min[longer], -min[longer]);
        for (const TVector2& point : FNode.CrossSection())
            points.push_back((point + offset) / (degenerate ? 1 : extent));
        return points;
    }

    /// The seams of a closed spine and of a closed cross-section are welded, so that they are shaded smoothly.
    TInt32List CoordIndex() const
    {
        // 0 stands for no seam, as ring or column 0 maps to itself anyway. In a closed
        // cross-section of five points, column 4 becomes column 0; its points are still in the
        // list but no face uses them.
        const int32_t weldedRing = EndsMatch() ? FRings - 1 : 0;
        const int32_t weldedColumn = FNode.CrossSectionClosed() ? FColumns - 1 : 0;
        const auto vertex = [&](int32_t ring, int32_t column) {
            return (ring == weldedRing ? 0 : ring) * FColumns + (column == weldedColumn ? 0 : column);
        };
        return Faces(vertex, vertex);
    }

    TInt32List TexCoordIndex() const
    {
        // Seams are not welded here: the last column has the same place as the first but the
        // opposite edge of the texture. With 3 rings of 4 columns, the sides use 0 to 11 and both
        // caps start at 12.
        return Faces([&](int32_t ring, int32_t column) { return ring * FColumns + column; },
                     [&](int32_t, int32_t column) { return FRings * FColumns + column; });
    }

    size_t TrianglesCount() const
    {
        if (Empty())
            return 0;

        // A polygon of n corners makes n - 2 triangles. A closed cross-section of five points has
        // four corners and gives two; fewer than three corners give none.
        const size_t inCap = std::max(FColumns - FirstCapColumn() - 2, 0);
        return 2 * QuadCount() + (FNode.BeginCap() + FNode.EndCap()) * inCap;
    }

private:
    static bool HasUsableSpine(const TExtrusionNode& node)
    {
        if (node.Spine().empty())
            return false;
        // AtRing falls back on the first item, so an empty list cannot be used at all.
        if (node.Scale().empty() || node.Orientation().empty()) {
            WritelnWarning("VRML/X3D", "Extrusion has no scale or orientation specified");
            return false;
        }
        if (!GeneratedGridFits(node.CrossSection().size(), node.Spine().size())) {
            WarnGeometryTooLarge(node);
            return false;
        }

        // A single item is meant for the whole spine and gives no warning. Surplus items give none
        // either.
        const auto tooFew = [&](size_t count) { return count > 1 && count < node.Spine().size(); };
        if (tooFew(node.Scale().size()))
            WritelnWarning(
                "VRML/X3D",
                "Extrusion has more scales than 1, but not as much as spines. We'll use only the first scale.");
        if (tooFew(node.Orientation().size()))
            WritelnWarning("VRML/X3D", "Extrusion has more orientations than 1, but not as much as spines. We'll use "
                                       "only the first orientation.");
        return true;
    }

    template <class T>
    const T& AtRing(const std::vector<T>& items, int32_t ring) const
    {
        // A list that is too short is not used up to its end: with 2 scales for 5 rings, each ring
        // gets the first.
        return items[items.size() >= size_t(FRings) ? ring : 0];
    }

    /// Whether the last ring is the first one again.
    bool EndsMatch() const
    {
        // A closed spine is not enough: if the scale or orientation differs, the end rings have
        // different points, and welding them would distort the last row of faces.
        return FNode.SpineClosed() && AtRing(FNode.Scale(), 0) == AtRing(FNode.Scale(), FRings - 1) &&
               AtRing(FNode.Orientation(), 0) == AtRing(FNode.Orientation(), FRings - 1);
    }

    /// A cap takes the repeated point of a closed cross-section only once.
    int32_t FirstCapColumn() const { return FNode.CrossSectionClosed() ? 1 : 0; }
    size_t QuadCount() const { return size_t(FRings - 1) * (FColumns - 1); }

    TInt32List Faces(auto sideVertex, auto capVertex) const
    {
        TInt32List index;
        // Room for four corners and a -1 for each quad, and at most one ring and a -1 for each
        // cap.
        index.reserve(5 * QuadCount() + 2 * (size_t(FColumns) + 1));
        for (int32_t ring = 1; ring < FRings; ++ring)
            for (int32_t column = 1; column < FColumns; ++column)
                index.insert(index.end(), {sideVertex(ring - 1, column - 1), sideVertex(ring - 1, column),
                                           sideVertex(ring, column), sideVertex(ring, column - 1), -1});

        if (FNode.BeginCap()) {
            // Runs backwards, unlike the end cap, so that the two caps face opposite ways.
            for (int32_t column = FColumns - 1; column >= FirstCapColumn(); --column)
                index.push_back(capVertex(0, column));
            index.push_back(-1);
        }
        if (FNode.EndCap()) {
            for (int32_t column = FirstCapColumn(); column < FColumns; ++column)
                index.push_back(capVertex(FRings - 1, column));
            index.push_back(-1);
        }
        return index;
    }

    // Only a reference, so the node has to outlive the utility.
    const TExtrusionNode& FNode;
    int32_t FRings;
    int32_t FColumns;
};

} // namespace

TGeometryProxy TExtrusionNode::Proxy(const TX3DGraphTraverseState&)
{
    const auto faces = MakeProxyNode<TIndexedFaceSetNode>(*this);
    const TExtrusionUtility extrusion(*this);
    if (extrusion.Empty())
        return {faces};

    faces->FdCoord.SetValue(MakeCoordinate(*this, extrusion.Points()));
    faces->FdCoordIndex.SetValue(extrusion.CoordIndex());
    if (TX3DNode* texCoord = AllowedTexCoord()) {
        // No texCoordIndex is set with these, so the face set looks them up by coordIndex, welded
        // seams included.
        faces->FdTexCoord.SetValue(texCoord);
    } else {
        faces->FdTexCoord.SetValue(MakeTextureCoordinate(*this, extrusion.TexPoints()));
        faces->FdTexCoordIndex.SetValue(extrusion.TexCoordIndex());
    }

    faces->FdSolid.SetValue(Solid());
    faces->FdCcw.SetValue(Ccw());
    faces->FdCreaseAngle.SetValue(CreaseAngle());
    faces->FdConvex.SetValue(Convex());
    return {faces};
}

TBox3D TExtrusionNode::BoundingBox(const TX3DGraphTraverseState& state, const TGeometryProxy&)
{
    // Transforming the points themselves gives a box at least as tight as transforming the local
    // box would.
    return CalculateBoundingBox(TExtrusionUtility(*this).Points(), state.Transform());
}

TBox3D TExtrusionNode::LocalBoundingBox(const TX3DGraphTraverseState&, const TGeometryProxy&)
{
    return CalculateBoundingBox(TExtrusionUtility(*this).Points());
}

size_t TExtrusionNode::TrianglesCount(const TX3DGraphTraverseState&, const TGeometryProxy&)
{
    return TExtrusionUtility(*this).TrianglesCount();
}

void TExtrusionNode::EventReceived(TX3DEvent& event, const TX3DField& value, const TX3DTime& time)
{
    // The base class comes first; after that, each set_ event hands its value on to the field it
    // is named for.
    TExtrusionNodeFields::EventReceived(event, value, time);
    if (&event == &EventSet_crossSection)
        FdCrossSection.Send(value);
    else if (&event == &EventSet_orientation)
        FdOrientation.Send(value);
    else if (&event == &EventSet_scale)
        FdScale.Send(value);
    else if (&event == &EventSet_spine)
        FdSpine.Send(value);
}

} // namespace tarn
