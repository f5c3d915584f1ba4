/*
 * Makes the teapot's geometry as an indexed face set: it takes the ready mesh for the "manifold"
 * choice, scales a copy of the points and passes on the node's shading fields.
 */
#include "x3d/nodes/instantreality/TeapotNode.h"

#include "x3d/nodes/geometry3d/IndexedFaceSetNode.h"
#include "x3d/nodes/instantreality/TeapotMesh.h"
#include "x3d/nodes/rendering/ProxyBuilding.h"

namespace tarn {

TGeometryProxy TTeapotNode::Proxy(const TX3DGraphTraverseState&)
{
    const TTeapotMesh& mesh = TeapotMesh(Manifold());
    // A size of 3 gives a factor of 1, and 6 gives 2.
    const TVector3 scale = Size() / TTeapotMesh::Length;
    TVector3List points = mesh.Points;
    for (TVector3& point : points)
        point = point * scale;

    const auto faces = MakeProxyNode<TIndexedFaceSetNode>(*this);
    faces->FdCoord.SetValue(MakeCoordinate(*this, std::move(points)));
    faces->FdCoordIndex.SetValue(mesh.CoordIndex);
    faces->FdSolid.SetValue(Solid());
    faces->FdTexCoord.SetValue(AllowedTexCoord());
    faces->FdCreaseAngle.SetValue(SmoothCreaseAngle);
    return {faces};
}

} // namespace tarn
