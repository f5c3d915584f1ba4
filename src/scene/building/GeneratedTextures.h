#pragma once

#include <span>
#include <unordered_map>
#include <vector>

namespace tarn {

class TAbstractLightNode;
class TAbstractTextureNode;
class TGeneratedTextureFunctionality;
class TShape;

struct TGeneratedTextureUse {
    TAbstractTextureNode* TextureNode;
    TGeneratedTextureFunctionality* Functionality;
    /// The first that uses it.
    TShape* Shape;
};

/// The textures of a scene that the engine renders itself, each once.
class TGeneratedTextureList {
public:
    std::span<const TGeneratedTextureUse> Items() const { return FItems; }

    /// Null when it is not listed.
    const TGeneratedTextureUse* FindTextureNode(const TAbstractTextureNode& texture) const;

    /// Passes over a texture that is not generated.
    void AddShapeTexture(TShape& shape, TAbstractTextureNode& texture);
    void Clear();

    /// Has the shadow maps of this light rendered again.
    void UpdateShadowMaps(const TAbstractLightNode& light);

private:
    std::vector<TGeneratedTextureUse> FItems;
    std::unordered_map<const TAbstractTextureNode*, size_t> FIndexes;
};

} // namespace tarn
