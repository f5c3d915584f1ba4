#include "x3d/nodes/tarnengine/SkinnedBounds.h"

#include <cmath>
#include <functional>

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

size_t TSkinnedBoundsCache::THash::operator()(const TKey& key) const
{
    const auto mix = [](size_t seed, size_t value) {
        return seed ^ (value + 0x9e3779b97f4a7c15 + (seed << 6) + (seed >> 2));
    };
    const auto& [points, weights, joints, jointCount] = key;
    return mix(
        mix(mix(std::hash<const void*>()(points), std::hash<const void*>()(weights)), std::hash<const void*>()(joints)),
        jointCount);
}

std::shared_ptr<const TSkinnedBounds> TSkinnedBoundsCache::Bounds(const TCoordinates& coordinates,
                                                                  const TSkinWeightsJoints& skinning, size_t jointCount)
{
    const TMFVec3f* points = coordinates.Field;
    if (!points || points->Count() != coordinates.Points.size() || !skinning.WeightsField || !skinning.JointsField ||
        skinning.WeightsField->Items().data() != skinning.Weights.data() ||
        skinning.JointsField->Items().data() != skinning.Joints.data())
        return nullptr;

    // Empty arrays all have the same null address, and bound nothing alike.
    const TKey key{points->Items().data(), skinning.Weights.data(), skinning.Joints.data(), jointCount};
    // A living entry holds its arrays, so that no other array has taken their addresses.
    if (const auto found = FEntries.find(key); found != FEntries.end())
        if (const std::shared_ptr<const TEntry> entry = found->second.lock())
            return {entry, &entry->Bounds};

    if (FEntries.size() > 2 * FLiveEntriesAtLastPurge + 16)
        Purge();
    const auto entry = std::make_shared<const TEntry>(coordinates, skinning, jointCount);
    FEntries[key] = entry;
    return {entry, &entry->Bounds};
}

TSkinnedBoundsCache::TEntry::TEntry(const TCoordinates& coordinates, const TSkinWeightsJoints& skinning,
                                    size_t jointCount)
    : Bounds(coordinates.Points, skinning, jointCount)
{
    Points.ShareValue(*coordinates.Field);
    Weights.ShareValue(*skinning.WeightsField);
    Joints.ShareValue(*skinning.JointsField);
}

void TSkinnedBoundsCache::Purge()
{
    std::erase_if(FEntries, [](const auto& item) { return item.second.expired(); });
    FLiveEntriesAtLastPurge = FEntries.size();
}

} // namespace tarn
