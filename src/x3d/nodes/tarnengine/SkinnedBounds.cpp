#include "x3d/nodes/tarnengine/SkinnedBounds.h"

#include <cmath>

namespace tarn {

namespace {

constexpr size_t JointsPerVertex = 4;

} // namespace

TMatrix4 SkinMatrix(const TVector4& weights, const TVector4& joints, std::span<const TMatrix4> jointMatrices)
{
    if (weights == TVector4())
        return jointMatrices.empty() ? TMatrix4::Identity() : jointMatrices[0];

    // An index that names no joint has no weight; a vertex that only such indexes weigh stays, as nothing pulls it.
    TMatrix4 blend = TMatrix4::Zero();
    bool weighed = false;
    for (size_t i = 0; i < JointsPerVertex; ++i)
        if (weights[i] != 0 && joints[i] >= 0 && size_t(joints[i]) < jointMatrices.size()) {
            blend = blend + jointMatrices[size_t(joints[i])] * weights[i];
            weighed = true;
        }
    return weighed ? blend : TMatrix4::Identity();
}

TSkinnedBounds::TSkinnedBounds(std::span<const TVector3> points, const TSkinWeightsJoints& skinning, size_t jointCount)
{
    if (points.empty() || skinning.Weights.size() != points.size() ||
        skinning.Joints.size() != JointsPerVertex * points.size())
        return;

    // A box only for each joint that the skin has: the file's index of any other names nothing.
    std::vector<TBox3D> boxes;
    TBox3D unmoved;
    for (size_t vertex = 0; vertex < points.size(); ++vertex) {
        const TVector4& weights = skinning.Weights[vertex];
        bool moved = false;
        const auto include = [&](int32_t joint) {
            if (joint < 0 || size_t(joint) >= jointCount)
                return;
            if (size_t(joint) >= boxes.size())
                boxes.resize(size_t(joint) + 1);
            boxes[size_t(joint)].Include(points[vertex]);
            moved = true;
        };

        for (size_t i = 0; i < JointsPerVertex; ++i) {
            if (weights[i] < 0 || !std::isfinite(weights[i]))
                return;
            if (weights[i] > 0)
                include(skinning.Joints[JointsPerVertex * vertex + i]);
        }
        // A vertex without any weight follows the first joint, as the shader has it; one weighed only by joints that
        // are not there, or without any joint, stays.
        if (!moved && weights == TVector4())
            include(0);
        if (!moved)
            unmoved.Include(points[vertex]);
    }
    if (boxes.empty() && unmoved.IsEmpty())
        return;
    FJointBoxes = std::move(boxes);
    FUnmoved = unmoved;
    FBounded = true;
}

std::optional<TBox3D> TSkinnedBounds::Posed(std::span<const TMatrix4> jointMatrices) const
{
    if (!FBounded || FJointBoxes.size() > jointMatrices.size())
        return std::nullopt;

    TBox3D posed = FUnmoved;
    for (size_t joint = 0; joint < FJointBoxes.size(); ++joint)
        if (!FJointBoxes[joint].IsEmpty())
            posed.Include(FJointBoxes[joint].Transform(jointMatrices[joint]));
    return posed;
}

} // namespace tarn
