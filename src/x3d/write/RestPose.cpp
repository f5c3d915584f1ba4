/*
 * Walks the graph on construction and swaps posed points, normals, tangents, skin coordinates and
 * joint centres for the rest values that the nodes have kept. Each swap adds its reverse to FUndo,
 * which holds pointers into the nodes, so the graph must outlive the guard.
 */
#include "x3d/write/RestPose.h"

#include "x3d/graph/Search.h"
#include "x3d/nodes/hanim/HAnimJointNode.h"
#include "x3d/nodes/nurbs/CoordinateDoubleNode.h"
#include "x3d/nodes/rendering/AbstractGeometryNode.h"
#include "x3d/nodes/rendering/CoordinateNode.h"

namespace tarn {

TRestPoseGuard::TRestPoseGuard(TX3DNode& root)
{
    SearchNodes(root, [&](TX3DNode& node) {
        if (auto* geometry = NodeCast<TAbstractGeometryNode>(&node))
            PutAtRest(*geometry);
        else if (auto* humanoid = NodeCast<THAnimHumanoidNode>(&node))
            PutAtRest(*humanoid);
        else if (auto* joint = NodeCast<THAnimJointNode>(&node))
            PutAtRest(*joint);
        return false;
    });
}

template <class TField>
void TRestPoseGuard::Substitute(TField* field, const std::vector<typename TField::TItem>& atRest)
{
    // A list whose length differs from the one at rest, say 8 points against 6, keeps its posed
    // values and gets no undo step.
    if (!field || field->Count() != atRest.size())
        return;

    auto posed = std::exchange(field->EditItems(), atRest);
    FUndo.Add([field, posed = std::move(posed)]() mutable { field->EditItems() = std::move(posed); });
}

void TRestPoseGuard::PutAtRest(TAbstractGeometryNode& geometry)
{
    const TBindPose* pose = geometry.InternalBindPose.get();
    if (!pose)
        return;

    Substitute(CoordinatePoints(*geometry.CoordField()), pose->Coords);
    Substitute(geometry.InternalNormal(), pose->Normals);
    Substitute(geometry.InternalTangent(), pose->Tangents);
}

void TRestPoseGuard::PutAtRest(THAnimHumanoidNode& humanoid)
{
    // Points of double precision go with a TCoordinateDoubleNode in FdSkinCoord: the result of the
    // cast is used without a test.
    if (const TMFVec3d* points = humanoid.OverwrittenRestDoublePoints())
        Substitute(&NodeCast<TCoordinateDoubleNode>(humanoid.FdSkinCoord.Value())->FdPoint, points->Items());
    else if (const TMFVec3f* points = humanoid.OverwrittenRestPoints())
        Substitute(CoordinatePoints(humanoid.FdSkinCoord), points->Items());
}

void TRestPoseGuard::PutAtRest(THAnimJointNode& joint)
{
    if (const TVector3* center = joint.OverwrittenRestCenter()) {
        // The posed centre is captured before SetValue replaces it; in the other order the undo
        // would bring back the value at rest.
        FUndo.Add([&joint, posed = joint.Center()] { joint.FdCenter.SetValue(posed); });
        joint.FdCenter.SetValue(*center);
    }
}

} // namespace tarn
