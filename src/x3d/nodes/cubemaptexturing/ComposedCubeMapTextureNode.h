#pragma once

#include "x3d/nodes/cubemaptexturing/ComposedCubeMapTextureNodeFields.h"

namespace tarn {

class TComposedCubeMapTextureNode : public TComposedCubeMapTextureNodeFields {
public:
    /// Whether each of the six sides has an `UncompressedImage`. Stops loading at the first that has none.
    bool LoadSides();

    TAlphaChannel AlphaChannelData() const override { return FAlphaChannelData; }

private:
    bool LoadSide(TAbstractTexture2DNode* side);

    TAlphaChannel FAlphaChannelData = TAlphaChannel::acNone;
};

} // namespace tarn
