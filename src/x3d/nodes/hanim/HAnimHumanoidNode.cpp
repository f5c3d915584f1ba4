/*
 * Keeps a skin in step with its skeleton during traversal. BeforeTraverse pushes a state that
 * names this humanoid, by which the joints below find it, and AfterTraverse rewrites the points of
 * "skinCoord" if a joint's matrix has changed. Deformation starts from the stored rest points each
 * time, not from the last result, so errors do not add up. The rest pose must therefore be taken
 * before the first deformation: by ParseAfter, or by the next traversal after IS clauses or a
 * copy.
 */
#include "x3d/nodes/hanim/HAnimHumanoidNode.h"

#include "base/Log.h"
#include "x3d/graph/Search.h"
#include "x3d/graph/traverse/TraverseState.h"
#include "x3d/nodes/hanim/HAnimJointNode.h"
#include "x3d/nodes/hanim/HumanoidSkin.h"
#include "x3d/nodes/nurbs/CoordinateDoubleNode.h"
#include "x3d/nodes/rendering/CoordinateNode.h"

namespace tarn {

THAnimHumanoidNode::THAnimHumanoidNode() = default;
THAnimHumanoidNode::~THAnimHumanoidNode() = default;

void THAnimHumanoidNode::FixJoints()
{
    if (FdJoints.Count() != 0)
        return;

    TX3DNodeList joints;
    SearchNodes(*this, [&](TX3DNode& node) {
        if (node.Is<THAnimJointNode>())
            joints.push_back(&node);
        // Never true, so that the search goes on past the first joint and collects the others too.
        return false;
    });
    if (joints.empty())
        return;

    FdJoints.AssignItems(joints);
    WritelnWarning("", "HAnimHumanoid.joints list was empty, fixed to list all {} joints", joints.size());
}

void THAnimHumanoidNode::ApplyRestPose()
{
    const TMFVec3f* points = GeometryPoints(FdSkinCoord);
    FSkin = points ? std::make_unique<THumanoidSkin>(*points, FdJoints.Items()) : nullptr;
    if (const auto* precise = NodeCast<TCoordinateDoubleNode>(FdSkinCoord.Value()))
        FRestDoublePoints.ShareValue(precise->FdPoint);
    else
        FRestDoublePoints.Clear();
    FRestPosePending = false;
}

void THAnimHumanoidNode::InternalUpdateSkin()
{
    if (!FSkin)
        return;
    const size_t count = FSkin->RestPoints().Count();
    if (TMFVec3f* points = CoordinatePoints(FdSkinCoord)) {
        if (points->Count() != count)
            return;
        FSkin->Deform(points->EditItems());
        points->Changed();
    } else if (auto* precise = NodeCast<TCoordinateDoubleNode>(FdSkinCoord.Value())) {
        if (precise->FdPoint.Count() != count)
            return;
        // The skin works in single precision, so the points are deformed in a temporary list and
        // then widened into the field.
        TVector3List moved(count);
        FSkin->Deform(moved);
        std::vector<TVector3Double>& points = precise->FdPoint.EditItems();
        for (size_t i = 0; i < count; ++i)
            points[i] = Vector3Double(moved[i]);
        precise->FdPoint.Changed();
    }
}

const TMFVec3f* THAnimHumanoidNode::OverwrittenRestPoints() const
{
    return FSkin && FSkin->WasDeformed() ? &FSkin->RestPoints() : nullptr;
}

const TMFVec3d* THAnimHumanoidNode::OverwrittenRestDoublePoints() const
{
    const bool precise = NodeCast<TCoordinateDoubleNode>(FdSkinCoord.Value());
    return precise && OverwrittenRestPoints() ? &FRestDoublePoints : nullptr;
}

bool THAnimHumanoidNode::DirectEnumerateActive(TChildVisitor visit)
{
    return VisitFields(visit, FdSkeleton, FdSkin, FdViewpoints);
}

void THAnimHumanoidNode::BeforeTraverse(TX3DGraphTraverseStateStack& stack)
{
    if (FRestPosePending)
        ApplyRestPose();

    stack.Push();
    TX3DGraphTraverseState& state = stack.Top();
    state.Humanoid = this;
    // Saved before the humanoid's own transformation is applied, because
    // THAnimJointNode::HumanoidSpace applies that itself on top of this placement.
    FTraversedPlacement = state.Transformation;
    ApplyTransform(state.Transformation);
}

void THAnimHumanoidNode::AfterTraverse(TX3DGraphTraverseStateStack& stack)
{
    stack.Pop();
    if (FSkin && FSkin->JointsMoved())
        InternalUpdateSkin();
}

void THAnimHumanoidNode::ParseAfter(TX3DReaderNames& names)
{
    TTransformingNode::ParseAfter(names);
    // This order matters: the skin captures the joints when it is built, and from an empty list it
    // would get no influences.
    FixJoints();
    ApplyRestPose();
}

void THAnimHumanoidNode::AfterIsClauses()
{
    FixJoints();
    FRestPosePending = true;
}

void THAnimHumanoidNode::DeepCopyFrom(const TX3DNode& source, TX3DNodeDeepCopyState&)
{
    const auto& original = static_cast<const THAnimHumanoidNode&>(source);
    // The copied coordinates may already be deformed, so the rest points come from the original's
    // skin. An original that was never deformed still has its rest pose in "skinCoord", which can
    // be read later.
    if (const TMFVec3f* restPoints = original.OverwrittenRestPoints()) {
        FSkin = std::make_unique<THumanoidSkin>(*restPoints, FdJoints.Items());
        FSkin->TakeOverPose(*original.FSkin);
        FRestDoublePoints.ShareValue(original.FRestDoublePoints);
    } else {
        FRestPosePending = true;
    }
}

} // namespace tarn
