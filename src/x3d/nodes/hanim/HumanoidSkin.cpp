/*
 * Deforms a skin by blending: a vertex becomes the weighted sum of its rest position as moved by
 * each joint that pulls it. The constructor turns the joints' lists of vertexes into lists of
 * joints for each vertex, packed in one array that Deform reads in order. Deform also stores the
 * matrices it used, and JointsMoved compares the present ones with them.
 */
#include "x3d/nodes/hanim/HumanoidSkin.h"

#include "x3d/nodes/hanim/HAnimJointNode.h"

#include <numeric>

namespace tarn {

THumanoidSkin::THumanoidSkin(const TMFVec3f& restPoints, TNodeSpan joints) : FFirstInfluence(restPoints.Count() + 1)
{
    FRestPoints.ShareValue(restPoints);
    for (TX3DNode* node : joints)
        if (auto* joint = NodeCast<THAnimJointNode>(node))
            FJoints.emplace_back(joint);
    FPose.assign(FJoints.size(), TMatrix4::Identity());

    // Each count goes one place up, so that the sum turns counts into starts: for 2, 0 and 3
    // influences, {0, 2, 0, 3} becomes {0, 2, 2, 5}, which ends in the total.
    ForEachInfluence([&](size_t vertex, TInfluence) { ++FFirstInfluence[vertex + 1]; });
    std::partial_sum(FFirstInfluence.begin(), FFirstInfluence.end(), FFirstInfluence.begin());

    FInfluences.resize(FFirstInfluence.back());
    // A copy of the starts is advanced while filling, because FFirstInfluence must keep them.
    std::vector<size_t> next = FFirstInfluence;
    ForEachInfluence([&](size_t vertex, TInfluence influence) { FInfluences[next[vertex]++] = influence; });
}

THumanoidSkin::~THumanoidSkin() = default;

void THumanoidSkin::ForEachInfluence(TFunctionRef<void(size_t vertex, TInfluence)> visit) const
{
    const size_t pointCount = FRestPoints.Count();
    for (uint32_t joint = 0; joint < FJoints.size(); ++joint) {
        const auto& indexes = FJoints[joint]->FdSkinCoordIndex.Items();
        const auto& weights = FJoints[joint]->FdSkinCoordWeight.Items();
        for (size_t i = 0; i < indexes.size(); ++i) {
            // An index with no weight at the same position counts with weight 1.
            if (indexes[i] < 0 || size_t(indexes[i]) >= pointCount)
                FJoints[joint]->WarnWrongSkinIndex(indexes[i], pointCount);
            else
                visit(indexes[i], {joint, i < weights.size() ? weights[i] : 1});
        }
    }
}

bool THumanoidSkin::JointsMoved() const
{
    for (size_t joint = 0; joint < FJoints.size(); ++joint)
        if (FJoints[joint]->AnimateSkinTransform() != FPose[joint])
            return true;
    return false;
}

void THumanoidSkin::TakeOverPose(const THumanoidSkin& original)
{
    FWasDeformed = original.FWasDeformed;
    // With a different number of joints the matrices would not match up, so the pose stays at the
    // identity.
    if (original.FPose.size() == FPose.size())
        FPose = original.FPose;
}

void THumanoidSkin::Deform(std::span<TVector3> points)
{
    FWasDeformed = true;
    for (size_t joint = 0; joint < FJoints.size(); ++joint)
        FPose[joint] = FJoints[joint]->AnimateSkinTransform();

    const auto& rest = FRestPoints.Items();
    for (size_t vertex = 0; vertex < rest.size(); ++vertex) {
        TVector3 moved = {};
        float weights = 0;
        for (size_t i = FFirstInfluence[vertex]; i < FFirstInfluence[vertex + 1]; ++i) {
            const auto [joint, weight] = FInfluences[i];
            moved += FPose[joint].MultPoint(rest[vertex]) * weight;
            weights += weight;
        }
        // The share that the weights leave short of 1 stays at rest: one joint of weight 0.25
        // moves the vertex a quarter of the way, and a vertex without joints does not move.
        points[vertex] = moved + rest[vertex] * (1 - weights);
    }
}

} // namespace tarn
