#pragma once

#include "x3d/nodes/grouping/BoundedNode.h"
#include "x3d/nodes/grouping/TransformingNode.h"
#include "x3d/nodes/hanim/HAnimHumanoidNodeFields.h"

namespace tarn {

class THumanoidSkin;

/// A skeleton of joints, and a skin that follows them by having its Coordinate or CoordinateDouble node rewritten.
class THAnimHumanoidNode : public TTransformingNode<TBoundedNode<THAnimHumanoidNodeFields>> {
public:
    THAnimHumanoidNode();

    /// Fills an empty "joints" with all joints below this node, and warns of it.
    void FixJoints();
    /// Takes the present "skinCoord", and the joints' indexes and weights, for the rest pose. Reading a file does this.
    void ApplyRestPose();
    /// Moves the skin to the pose that the joints had when they were last transformed. Does nothing when "skinCoord"
    /// no longer has the points of the rest pose.
    void InternalUpdateSkin();
    /// The points that "skinCoord" had at rest; null until the skin is first moved.
    const TMFVec3f* OverwrittenRestPoints() const;
    /// The same for a CoordinateDouble, in its own precision; null for a Coordinate.
    const TMFVec3d* OverwrittenRestDoublePoints() const;

    /// What was in effect above this node in the last traversal.
    const TTransformation& TraversedPlacement() const { return FTraversedPlacement; }

    bool DirectEnumerateActive(TChildVisitor visit) override;
    void BeforeTraverse(TX3DGraphTraverseStateStack& stack) override;
    void AfterTraverse(TX3DGraphTraverseStateStack& stack) override;
    void ParseAfter(TX3DReaderNames& names) override;
    void AfterIsClauses() override;
    void DeepCopyFrom(const TX3DNode& source, TX3DNodeDeepCopyState& state) override;

protected:
    ~THAnimHumanoidNode() override;

private:
    /// Null without a rest pose.
    std::unique_ptr<THumanoidSkin> FSkin;
    /// The rest pose of a CoordinateDouble as it was given, which the skin holds in single precision.
    TMFVec3d FRestDoublePoints;
    /// A copy waits with its rest pose until it is traversed, when the nodes in it have their values of IS clauses.
    bool FRestPosePending = false;
    TTransformation FTraversedPlacement;
};

} // namespace tarn
