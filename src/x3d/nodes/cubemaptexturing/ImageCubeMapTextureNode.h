#pragma once

#include "x3d/nodes/cubemaptexturing/ImageCubeMapTextureNodeFields.h"

namespace tarn {

class TCompositeImage;

class TImageCubeMapTextureNode : public TImageCubeMapTextureNodeFields {
public:
    /// Reads anew the first entry of "url" that is a DDS or KTX file with all six sides; null when none is.
    std::unique_ptr<TCompositeImage> LoadImage();

    TAlphaChannel AlphaChannelData() const override { return FAlphaChannelData; }

private:
    TAlphaChannel FAlphaChannelData = TAlphaChannel::acNone;
};

} // namespace tarn
