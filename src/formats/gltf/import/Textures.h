#pragma once

#include "base/SaidOnce.h"
#include "formats/gltf/document/Document.h"
#include "x3d/graph/NodePtr.h"

namespace tarn {

class TAbstractTexture2DNode;
class TTextureTransformNode;

/// What one reference to a texture becomes. All empty when it leads to no image.
struct TGltfTextureUse {
    TNodePtr<TAbstractTexture2DNode> Texture = {};
    /// Names the texture coordinates.
    std::string Mapping = {};
    TNodePtr<TTextureTransformNode> Transform = {};
};

/// Makes new nodes for each reference to a texture. Those of one image share its pixels or its URL.
class TGltfTextures {
public:
    /// Moves, turns and scales the coordinates of one reference, and may name others.
    static constexpr std::string_view TransformExtension = "KHR_texture_transform";

    explicit TGltfTextures(const TGltf::TDocument& document) : FDocument(document), FImageNodes(document.Images.size())
    {}

    TGltfTextureUse ReadTexture(const TGltf::TMaterial::TTexture& reference);

private:
    TNodePtr<TAbstractTexture2DNode> NewTextureNode(TGltf::TIndex imageIndex);

    const TGltf::TDocument& FDocument;
    /// For each image that was asked for, the node that the others are copies of.
    std::vector<TNodePtr<TAbstractTexture2DNode>> FImageNodes;
    /// The textures of a wrong reference, each told of once, however many materials use them.
    TSaidOnceEach<const TGltf::TTexture*> FToldOfTextures;
};

} // namespace tarn
