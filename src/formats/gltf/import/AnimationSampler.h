#pragma once

#include "formats/gltf/import/Animations.h"

#include <unordered_map>

namespace tarn {

/// Poses the skeleton of a skin at any moment of an animation, without touching its nodes.
class TAnimationSampler {
public:
    TAnimationSampler(const TGltf::TSkin& skin, const TGltfImportedScene& scene);

    /// `time` is a fraction of the animation's cycle.
    void SetTime(const TGltfAnimation& animation, float time);

    /// From a glTF node's coordinates to those around the skeleton. The identity for a node outside the skeleton.
    TMatrix4 NodeTransform(TGltf::TIndex node) const;

private:
    struct TBone {
        const TTransformNode* Node;
        std::optional<size_t> Parent;

        TVector3 Translation = {};
        TVector4 Rotation = {};
        TVector3 Scale = {};
        TMatrix4 Accumulated = {};
    };

    /// Each after its parent.
    std::vector<TBone> FBones;
    std::unordered_map<TGltf::TIndex, size_t> FBoneOfNode;
};

} // namespace tarn
