/*
 * Builds a rectangle as a single quad. Corners and texture coordinates are listed in the same
 * order, counter-clockwise from the lower left; a size of 4 by 2 starts at (-2, -1, 0).
 */
#include "x3d/nodes/geometry2d/RectangleProxy.h"

#include "x3d/nodes/cadgeometry/QuadSets.h"
#include "x3d/nodes/rendering/ProxyBuilding.h"

namespace tarn {

TGeometryProxy RectangleProxy(const TX3DNode& original, const TVector2& size, bool solid)
{
    const float x = size.X / 2;
    const float y = size.Y / 2;

    const auto quad = MakeProxyNode<TQuadSetNode>(original);
    quad->FdCoord.SetValue(MakeCoordinate(original, {{-x, -y, 0}, {x, -y, 0}, {x, y, 0}, {-x, y, 0}}));
    quad->FdTexCoord.SetValue(MakeTextureCoordinate(original, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    quad->FdSolid.SetValue(solid);
    return {quad};
}

} // namespace tarn
