#pragma once

#include "formats/gltf/import/Animations.h"

#include <map>
#include <unordered_map>

namespace tarn {

class TSkinNode;

/// Notes which meshes each skin deforms while the scene is read, and afterwards builds the Skin nodes.
class TGltfSkins {
public:
    explicit TGltfSkins(const TGltf::TDocument& document) : FDocument(document) {}

    /// `meshGroup` is null for a node whose mesh does not exist.
    void ApplySkin(const TGltf::TSkin& skin, TGroupNode* meshGroup);

    /// Puts each Skin node in the place of its skeleton, and moves the shapes into it.
    void ReadSkins(const TGltfImportedScene& scene, std::span<const TGltfAnimation> animations) const;

private:
    /// Stands for all skins with one skeleton, the same joints and the same matrices.
    struct TSkinToInitialize {
        const TGltf::TSkin* GltfSkin;
        std::vector<TMatrix4> InverseBindMatrices;
        std::vector<TGroupNode*> ParentsOfShapes = {};
    };

    size_t FindOrAddEquivalent(const TGltf::TSkin& skin);
    /// Null unless the skin is complete, and has its shapes.
    static TSkinNode* ReadSkin(const TSkinToInitialize& skin, const TGltfImportedScene& scene);

    const TGltf::TDocument& FDocument;
    /// In the order of their first use. The two maps lead to places in it.
    std::vector<TSkinToInitialize> FSkins;
    std::unordered_map<const TGltf::TSkin*, size_t> FBySource;
    std::map<std::tuple<TGltf::TIndex, std::vector<TGltf::TIndex>, std::string>, size_t> FByContent;
};

} // namespace tarn
