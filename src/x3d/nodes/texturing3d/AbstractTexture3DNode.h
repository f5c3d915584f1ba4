#pragma once

#include "x3d/nodes/texturing/TextureData.h"
#include "x3d/nodes/texturing3d/AbstractTexture3DNodeFields.h"

namespace tarn {

/// A volume texture. Unlike a flat one it loads only when told to.
class TAbstractTexture3DNode : public TAbstractTexture3DNodeFields {
public:
    bool TextureLoaded() const { return FTextureLoaded; }
    void SetTextureLoaded(bool loaded);

    /// Null while the texture is not loaded, and when loading found nothing.
    const TEncodedImage* TextureImage() const { return FData.Image.get(); }
    const TCompositeImage* TextureComposite() const { return FData.Composite; }

    TAlphaChannel AlphaChannelData() const override { return FData.AlphaChannel; }

protected:
    /// Reports failures by warnings.
    virtual TTextureData LoadTextureData() = 0;

private:
    TTextureData FData;
    bool FTextureLoaded = false;
};

} // namespace tarn
