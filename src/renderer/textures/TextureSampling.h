#pragma once

#include "renderer/cache/TextureCache.h"

namespace tarn {

class TTarnRenderOptions;
class TTexturePropertiesNode;

/// The properties may be null. `repeat` is for S, T and R, and counts only then.
TTextureSampling TextureSampling(const TTexturePropertiesNode* properties, const TTarnRenderOptions& renderOptions,
                                 std::array<bool, 3> repeat = {true, true, true});

/// For a flat texture that has the fields "textureProperties", "repeatS" and "repeatT".
template <class TNode>
TTextureSampling TextureSampling2D(const TNode& node, const TTarnRenderOptions& renderOptions)
{
    return TextureSampling(node.TextureProperties(), renderOptions, {node.RepeatS(), node.RepeatT(), true});
}

} // namespace tarn
