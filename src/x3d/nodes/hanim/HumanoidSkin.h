#pragma once

#include "math/VectorLists.h"
#include "x3d/graph/Node.h"

namespace tarn {

class THAnimJointNode;

/// The rest pose of a humanoid's skin, and the joints that pull each of its vertexes.
class THumanoidSkin {
public:
    /// Nodes that are not joints are passed over, and so, with a warning, are indexes outside the points.
    THumanoidSkin(const TMFVec3f& restPoints, TNodeSpan joints);
    ~THumanoidSkin();

    const TMFVec3f& RestPoints() const { return FRestPoints; }

    /// Whether any joint stands otherwise than at the last `Deform`, or than at rest before the first.
    bool JointsMoved() const;
    bool WasDeformed() const { return FWasDeformed; }
    /// For the skin of a copy, whose points are as `original` has left them.
    void TakeOverPose(const THumanoidSkin& original);
    /// Writes one point for each of the rest pose.
    void Deform(std::span<TVector3> points);

private:
    struct TInfluence {
        uint32_t Joint;
        float Weight;
    };

    void ForEachInfluence(TFunctionRef<void(size_t vertex, TInfluence)> visit) const;

    TMFVec3f FRestPoints;
    std::vector<TNodePtr<THAnimJointNode>> FJoints;
    /// One matrix for each joint.
    std::vector<TMatrix4> FPose;
    /// Those of vertex i lie from `FFirstInfluence[i]` up to `FFirstInfluence[i + 1]`.
    std::vector<TInfluence> FInfluences;
    std::vector<size_t> FFirstInfluence;
    bool FWasDeformed = false;
};

} // namespace tarn
