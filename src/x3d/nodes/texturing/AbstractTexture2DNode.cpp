/*
 * Loads a flat texture's data on demand and answers questions about it. The image and video
 * getters pass through `LoadedData`, which calls the virtual `LoadTextureData` once and marks the
 * node as loaded even if the result is empty.
 */
#include "x3d/nodes/texturing/AbstractTexture2DNode.h"

#include "base/Log.h"
#include "base/WarningSource.h"
#include "images/video/Video.h"

namespace tarn {

void TAbstractTexture2DNode::SetIsTextureLoaded(bool loaded)
{
    if (loaded == FIsTextureLoaded)
        return;

    if (loaded) {
        // What loading warns of is about the file that holds the node, which may be one that the model inlines.
        const TWarningSourceScope source(BaseUrl());
        // Stored and marked as loaded before `AfterTextureLoaded` runs, so an override can ask for
        // the image without starting another load.
        SetTextureData(LoadTextureData());
        AfterTextureLoaded();
    } else {
        FData.Release();
        FIsTextureLoaded = false;
    }
}

const TTarnImage* TAbstractTexture2DNode::UncompressedImage()
{
    // `IsTextureImage` must come first: it loads the data, and rules out a null image before its
    // class is read.
    if (!IsTextureImage() || !UncompressedImageClasses.Contains(FData.Image->Class()))
        return nullptr;
    return static_cast<const TTarnImage*>(FData.Image.get());
}

bool TAbstractTexture2DNode::IsTextureImage()
{
    const TEncodedImage* image = TextureImage();
    return image && !image->IsEmpty();
}

bool TAbstractTexture2DNode::IsTextureVideo()
{
    const TVideo* video = TextureVideo();
    return video && video->Width() != 0 && video->Height() != 0;
}

TTextureData TAbstractTexture2DNode::LoadTextureData()
{
    WritelnWarning("VRML/X3D", "Loading textures from \"{}\" node not implemented", X3DType());
    return {};
}

void TAbstractTexture2DNode::SetTextureData(TTextureData data)
{
    FData = std::move(data);
    FIsTextureLoaded = true;
}

const TTextureData& TAbstractTexture2DNode::LoadedData()
{
    SetIsTextureLoaded(true);
    return FData;
}

} // namespace tarn
