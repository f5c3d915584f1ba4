#pragma once

#include "base/SaidOnce.h"
#include "x3d/graph/NodeObserver.h"
#include "x3d/nodes/grouping/TransformingNode.h"
#include "x3d/nodes/hanim/HAnimHumanoidNode.h"
#include "x3d/nodes/hanim/HAnimJointNodeFields.h"

namespace tarn {

/// A joint of a skeleton. Its "center" is in the coordinates of the humanoid, and the parent joint keeps it at the
/// place that the present pose moves it to. Outside a humanoid a joint is a plain group.
class THAnimJointNode : public TTransformingNode<THAnimJointNodeFields> {
public:
    /// Takes the present "center" for that of the rest pose. Reading a file does this.
    void ApplyRestPose();
    /// The "center" at rest; null until the parent joint first moves it.
    const TVector3* OverwrittenRestCenter() const { return FCenterMoved ? &FRestCenter : nullptr; }

    /// The humanoid that the last traversal found the joint in; null outside one.
    THAnimHumanoidNode* Humanoid() const { return FHumanoidRoot.Get(); }

    /// From the rest pose to the present one, in the coordinates of the humanoid.
    const TMatrix4& AnimateSkinTransform() const { return FAnimateSkinTransform; }
    TVector3 AnimateSkinPoint(const TVector3& point) const { return FAnimateSkinTransform.MultPoint(point); }

    /// For an item of "skinCoordIndex" that is outside the skin. Only the first call warns.
    void WarnWrongSkinIndex(int32_t index, size_t pointCount);

    void ApplyTransform(TTransformation& transformation) override;

    bool DirectEnumerateActive(TChildVisitor visit) override { return VisitFields(visit, FdChildren); }
    void BeforeTraverse(TX3DGraphTraverseStateStack& stack) override;
    void ParseAfter(TX3DReaderNames& names) override;
    void AfterIsClauses() override { ApplyRestPose(); }
    void DeepCopyFrom(const TX3DNode& source, TX3DNodeDeepCopyState& state) override;

private:
    TTransformation HumanoidSpace(THAnimHumanoidNode& humanoid);
    void MoveCenter(const TVector3& center);

    /// As of the last traversal.
    TNodeObserver<THAnimHumanoidNode> FHumanoidRoot;
    TMatrix4 FAnimateSkinTransform = TMatrix4::Identity();
    TVector3 FRestCenter = {};
    bool FCenterMoved = false;

    TSaidOnce FWarnedHumanoidAbsent;
    TSaidOnce FWarnedHumanoidRepeated;
    TSaidOnce FWarnedSkinIndex;
};

} // namespace tarn
