/*
 * Turns a grid of heights into triangles. Proxy first has InternalCreateTriangles make an indexed
 * triangle set, converts that to an indexed face set where squares need their own colours or
 * normals or a crease angle must be followed, and then copies the remaining fields to whichever of
 * the two it kept. The bounding box and the triangle count are worked out from the grid alone.
 * Code that reads heights relies on THeightGrid::IsNotEmpty having passed.
 */
#include "x3d/nodes/geometry3d/ElevationGridNode.h"

#include "x3d/nodes/geometry3d/IndexedFaceSetNode.h"
#include "x3d/nodes/rendering/ProxyBuilding.h"
#include "x3d/nodes/rendering/TriangleSets.h"

#include <numbers>

namespace tarn {

namespace {

/// Whether the index of a face set, with its eight values for each square, can be counted in 32 bits.
bool IndexFits(const THeightGrid& grid)
{
    // The product is taken in 64 bits because it could itself overflow 32. A square needs two
    // faces of three corners and a -1. A grid of 16384 by 16384 points is just one point over the
    // limit.
    return grid.XDimension < 2 || int64_t{grid.XDimension} * grid.ZDimension <= INT32_MAX / 8;
}

TVector3List GridPoints(const THeightGrid& grid)
{
    TVector3List points;
    points.reserve(grid.PointCount());
    // Point (x, z) gets index z * XDimension + x, which GridTriangles counts on. The heights have
    // the same order, so the number of points made so far is the index of the next height.
    for (int32_t z = 0; z < grid.ZDimension; ++z)
        for (int32_t x = 0; x < grid.XDimension; ++x)
            points.emplace_back(grid.XSpacing * float(x), grid.Heights[points.size()], grid.ZSpacing * float(z));
    return points;
}

TInt32List GridTriangles(const THeightGrid& grid, const TVector3List& points, bool ignoreHeights)
{
    TInt32List index(6 * grid.SquareCount());
    auto next = index.begin();
    for (int32_t z = 1; z < grid.ZDimension; ++z) {
        for (int32_t x = 1; x < grid.XDimension; ++x) {
            // With an XDimension of 3, the square at x = 1, z = 1 has the corners 4, 3, 1 and 0.
            // Front is the side of greater Z.
            const int32_t frontRight = z * grid.XDimension + x;
            const int32_t frontLeft = frontRight - 1;
            const int32_t backRight = frontRight - grid.XDimension;
            const int32_t backLeft = backRight - 1;

            // The cut joins the two corners that are closer together. On a tie it runs from back
            // right to front left.
            const bool cutFromBackLeft = ignoreHeights || PointsDistanceSqr(points[backRight], points[frontLeft]) >
                                                              PointsDistanceSqr(points[backLeft], points[frontRight]);
            // Either cut gives triangles that run counter-clockwise seen from +Y. Both halves of a
            // square stay together as six values, from which FacesWithSquareData finds the square
            // again.
            const auto square = cutFromBackLeft
                                    ? std::array{backRight, backLeft, frontRight, backLeft, frontLeft, frontRight}
                                    : std::array{backRight, backLeft, frontLeft, frontLeft, frontRight, backRight};
            next = std::copy(square.begin(), square.end(), next);
        }
    }
    return index;
}

/// Unlike a triangle set, a face set can give both halves of a square the same colour and normal, and its normals
/// follow a crease angle.
TNodePtr<TIndexedFaceSetNode> FacesWithSquareData(const TIndexedTriangleSetNode& triangles,
                                                  const TElevationGridNode& grid)
{
    const TInt32List& corners = triangles.Index();
    TInt32List coordIndex;
    TInt32List squareOfFace;
    for (size_t i = 0; i < corners.size(); i += 3) {
        coordIndex.insert(coordIndex.end(), {corners[i], corners[i + 1], corners[i + 2], -1});
        // Corners 0 to 5 belong to square 0 and corners 6 to 11 to square 1, so two faces in a row
        // get the same number.
        squareOfFace.push_back(int32_t(i / 6));
    }

    auto faces = MakeNode<TIndexedFaceSetNode>();
    faces->FdCoord.SetValue(triangles.FdCoord.Value());
    faces->FdTexCoord.SetValue(triangles.FdTexCoord.Value());
    faces->FdCoordIndex.SetValue(std::move(coordIndex));
    faces->FdCreaseAngle.SetValue(grid.NormalPerVertex() ? grid.CreaseAngle() : 0);
    // Copied here and moved below, as colours and normals may both need the list.
    if (!grid.ColorPerVertex())
        faces->FdColorIndex.SetValue(squareOfFace);
    if (!grid.NormalPerVertex())
        faces->FdNormalIndex.SetValue(std::move(squareOfFace));
    return faces;
}

} // namespace

bool THeightGrid::IsNotEmpty() const
{
    // The dimensions are tested before the product, so that no negative number is converted to
    // size_t. Surplus heights are accepted: 3 by 2 points need six, and a seventh is ignored.
    return XDimension >= 2 && ZDimension >= 2 && XSpacing > 0 && ZSpacing > 0 && IndexFits(*this) &&
           Heights.size() >= size_t(XDimension) * ZDimension;
}

TNodePtr<TIndexedTriangleSetNode> TElevationGridNode::InternalCreateTriangles(const THeightGrid& grid,
                                                                              TX3DNode* texCoord,
                                                                              bool triangulationIgnoreHeights)
{
    auto triangles = MakeNode<TIndexedTriangleSetNode>();
    if (!grid.IsNotEmpty())
        return triangles;

    TVector3List points = GridPoints(grid);
    // The choice of diagonals reads the points, so the index has to be made before they are moved
    // into the coordinate node.
    triangles->FdIndex.SetValue(GridTriangles(grid, points, triangulationIgnoreHeights));
    triangles->FdCoord.SetValue(MakeCoordinate(*triangles, std::move(points)));
    if (texCoord)
        triangles->FdTexCoord.SetValue(texCoord);
    else
        triangles->FdTexCoord.SetValue(
            MakeTextureCoordinate(*triangles, GridTexturePoints(grid.XDimension, grid.ZDimension)));
    return triangles;
}

TGeometryProxy TElevationGridNode::Proxy(const TX3DGraphTraverseState&)
{
    // Only warns: such a grid counts as empty, so the triangle set made below has no points.
    if (!IndexFits(Grid()))
        WarnGeometryTooLarge(*this);

    const auto triangles = InternalCreateTriangles(Grid(), TexCoord(), false);
    // A triangle set smooths all its normals, which a grid does only from a crease angle of half a turn on. At 0 each
    // triangle is flat, as those of a triangle set without normals for each vertex are.
    const bool creased = !FdNormal.Value() && NormalPerVertex() && CreaseAngle() < std::numbers::pi_v<float>;
    const bool faceted = creased && CreaseAngle() == 0;
    TNodePtr<TAbstractComposedGeometryNode> proxy = triangles;
    // A crease angle of 0.5 needs the face set, while 0 can stay with the triangle set unless
    // colours or normals are given for each square.
    if ((FdColor.Value() && !ColorPerVertex()) || (FdNormal.Value() && !NormalPerVertex()) || (creased && !faceted))
        proxy = FacesWithSquareData(*triangles, *this);

    proxy->SetX3DName(X3DName());
    proxy->SetBaseUrl(BaseUrl());
    proxy->FdSolid.SetValue(Solid());
    proxy->FdCcw.SetValue(Ccw());
    // Turning this off is what makes the triangle set flat. A face set keeps the grid's own value,
    // since its crease angle does that work.
    proxy->FdNormalPerVertex.SetValue(NormalPerVertex() && !(faceted && proxy.Get() == triangles.Get()));
    proxy->FdColorPerVertex.SetValue(ColorPerVertex());
    proxy->FdNormal.SetValue(FdNormal.Value());
    proxy->FdColor.SetValue(FdColor.Value());
    proxy->FdFogCoord.SetValue(FdFogCoord.Value());
    proxy->FdAttrib.AssignItems(Attrib());
    return {proxy};
}

TBox3D TElevationGridNode::LocalBoundingBox(const TX3DGraphTraverseState&, const TGeometryProxy&)
{
    const THeightGrid grid = Grid();
    if (!grid.IsNotEmpty())
        return {};

    // Heights beyond the last grid point must not widen the box. The range has at least four items
    // here, so both iterators can be dereferenced.
    const auto heights = grid.Heights.first(grid.PointCount());
    const auto [lowest, highest] = std::minmax_element(heights.begin(), heights.end());
    return {{0, *lowest, 0},
            {grid.XSpacing * float(grid.XDimension - 1), *highest, grid.ZSpacing * float(grid.ZDimension - 1)}};
}

size_t TElevationGridNode::TrianglesCount(const TX3DGraphTraverseState&, const TGeometryProxy&)
{
    return 2 * Grid().SquareCount();
}

TX3DField* TElevationGridNode::FieldSetByEvent(const TX3DEvent& event)
{
    // Names "height" as the field that set_height changes; other events are left to the base
    // class.
    return &event == &EventSet_height ? &FdHeight : TElevationGridNodeFields::FieldSetByEvent(event);
}

void TElevationGridNode::EventReceived(TX3DEvent& event, const TX3DField& value, const TX3DTime& time)
{
    TElevationGridNodeFields::EventReceived(event, value, time);
    if (&event == &EventSet_height)
        FdHeight.Send(value);
}

} // namespace tarn
