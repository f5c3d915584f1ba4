/*
 * Poses a skeleton apart from the scene graph. The constructor flattens the hierarchy under the
 * skin's skeleton, or under the scene's roots if the skin names none, into a list of bones;
 * SetTime gives each bone its matrix, and NodeTransform looks that matrix up. SetTime has to run
 * first, and the transform nodes must outlive the sampler, which keeps pointers to them.
 */
#include "formats/gltf/import/AnimationSampler.h"

#include "math/TransformMatrices.h"
#include "x3d/nodes/grouping/TransformNode.h"
#include "x3d/nodes/interpolation/ValueInterpolators.h"

namespace tarn {

TAnimationSampler::TAnimationSampler(const TGltf::TSkin& skin, const TGltfImportedScene& scene)
{
    std::vector<TGltf::TIndex> nodeOfBone;
    const auto addBones = [&](std::span<const TGltf::TIndex> nodes, std::optional<size_t> parent) {
        for (const TGltf::TIndex node : nodes) {
            if (scene.Transform(node) && FBoneOfNode.try_emplace(node, FBones.size()).second) {
                FBones.push_back({scene.Transform(node), parent});
                nodeOfBone.push_back(node);
            }
        }
    };

    addBones(skin.Skeleton == TGltf::NoIndex ? scene.SceneRoots : std::span(&skin.Skeleton, 1), std::nullopt);
    // The list grows while this loop walks it, which finds the descendants breadth first and puts
    // each parent before its children.
    for (size_t bone = 0; bone < FBones.size(); ++bone)
        addBones(scene.Document.Nodes[nodeOfBone[bone]].Children, bone);
}

void TAnimationSampler::SetTime(const TGltfAnimation& animation, float time)
{
    // Starts from the nodes' own values, so that a bone without a channel keeps them and nothing
    // stays from the last pose.
    for (TBone& bone : FBones) {
        bone.Translation = bone.Node->Translation();
        bone.Rotation = bone.Node->Rotation();
        bone.Scale = bone.Node->Scale();
    }

    for (const auto& [interpolator, target, path] : animation.Interpolators) {
        const auto found = FBoneOfNode.find(target);
        if (found == FBoneOfNode.end())
            continue;

        TBone& bone = FBones[found->second];
        if (path == TGltfSamplerPath::gsRotation)
            bone.Rotation = NodeCast<TOrientationInterpolatorNode>(interpolator)->Interpolate(time);
        else
            (path == TGltfSamplerPath::gsScale ? bone.Scale : bone.Translation) =
                NodeCast<TPositionInterpolatorNode>(interpolator)->Interpolate(time);
    }

    for (TBone& bone : FBones) {
        const TMatrix4 local =
            TranslationMatrix(bone.Translation) * RotationMatrix(bone.Rotation) * ScalingMatrix(bone.Scale);
        // Parents come earlier in the list, so theirs is already the matrix of this time.
        bone.Accumulated = bone.Parent ? FBones[*bone.Parent].Accumulated * local : local;
    }
}

TMatrix4 TAnimationSampler::NodeTransform(TGltf::TIndex node) const
{
    const auto found = FBoneOfNode.find(node);
    return found == FBoneOfNode.end() ? TMatrix4::Identity() : FBones[found->second].Accumulated;
}

} // namespace tarn
