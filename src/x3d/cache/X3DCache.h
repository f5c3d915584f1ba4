#pragma once

#include "x3d/cache/NodesCache.h"

#include <vector>

namespace tarn {

class TGrayscaleImage;
class TPixelTextureNode;

/// Also shares the textures that text is drawn with.
class TX3DFontTexturesCache : public TX3DNodesCache {
public:
    /// The texture of a font's glyph atlas; the atlas of a font that is not loaded is null, and refused. Counts a
    /// reference, which `FreeFontTexture` gives back; the atlas must live until then.
    TPixelTextureNode* LoadFontTexture(const TGrayscaleImage* atlas, bool blending);
    /// Clears `fontTexture`, which may be null.
    void FreeFontTexture(TPixelTextureNode*& fontTexture);

    bool Empty() const override { return TX3DNodesCache::Empty() && FFontTextures.empty(); }

private:
    struct TCachedFontTexture {
        const TGrayscaleImage* Atlas;
        bool Blending;
        std::string AtlasUrl;
        TNodePtr<TPixelTextureNode> FontTexture;
        uint32_t References = 0;
    };

    void LogReferences(std::string_view category, const TCachedFontTexture& entry) const;

    std::vector<TCachedFontTexture> FFontTextures;
};

/// The one cache of the program. The first call also makes it the `TextureCache`.
TX3DFontTexturesCache& X3DCache();

} // namespace tarn
