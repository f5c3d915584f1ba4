#pragma once

#include "x3d/nodes/texturing/AbstractTexture2DNodeFields.h"
#include "x3d/nodes/texturing/TextureData.h"

namespace tarn {

class TTarnImage;

/// A flat texture. Its data is loaded at the first access, and not again until it was unloaded, even when nothing
/// was found.
class TAbstractTexture2DNode : public TAbstractTexture2DNodeFields {
public:
    bool IsTextureLoaded() const { return FIsTextureLoaded; }
    void SetIsTextureLoaded(bool loaded);

    /// These load the data, and answer null when there is none of the kind.
    const TEncodedImage* TextureImage() { return LoadedData().Image.get(); }
    const TCompositeImage* TextureComposite() { return LoadedData().Composite; }
    const TVideo* TextureVideo() { return LoadedData().Video.get(); }
    /// Null also for an empty image, and for one that is compressed for the GPU.
    const TTarnImage* UncompressedImage();

    /// Whether there is an image, or a video, that is not empty.
    bool IsTextureImage();
    bool IsTextureVideo();

    /// Where the data that was loaded last came from; empty when not from a URL.
    const std::string& TextureUsedFullUrl() const { return FData.FullUrl; }
    TAlphaChannel AlphaChannelData() const override { return FData.AlphaChannel; }
    int ComponentsData() const override { return FData.Components; }

protected:
    /// Reports failures by warnings. The version here loads nothing.
    virtual TTextureData LoadTextureData();
    /// Runs when the node holds what `LoadTextureData` gave.
    virtual void AfterTextureLoaded() {}

    /// Takes this in place of loading.
    void SetTextureData(TTextureData data);

private:
    const TTextureData& LoadedData();

    TTextureData FData;
    bool FIsTextureLoaded = false;
};

} // namespace tarn
