#include "x3d/nodes/cubemaptexturing/ImageCubeMapTextureNode.h"

#include "base/Log.h"
#include "base/WarningSource.h"
#include "images/CompositeImage.h"

namespace tarn {

namespace {

/// Null, after a warning, unless the file holds a whole cube map.
std::unique_ptr<TCompositeImage> TryLoadCubeMap(const std::string& url)
{
    if (!TCompositeImage::MatchesUrl(url)) {
        WritelnWarning(
            "VRML/X3D",
            "Only composite (DDS, KTX...) format is supported for ImageCubeMapTexture node, but URL is \"{}\"", url);
        return nullptr;
    }

    auto composite = std::make_unique<TCompositeImage>();
    try {
        composite->LoadFromFile(url);
    } catch (const std::exception& error) {
        WritelnWarning("VRML/X3D", "Error when loading composite file \"{}\": {}", url, error.what());
        return nullptr;
    }

    if (composite->CompositeType != TCompositeType::ctCubeMap || composite->Images.empty())
        WritelnWarning("VRML/X3D",
                       "Composite image \"{}\" given for ImageCubeMapTexture doesn't describe a cube map texture", url);
    else if (composite->CubeMapSides != AllCubeMapSides)
        WritelnWarning("VRML/X3D",
                       "Composite image \"{}\" given for ImageCubeMapTexture doesn't contain all cube map sides", url);
    else
        return composite;
    return nullptr;
}

} // namespace

std::unique_ptr<TCompositeImage> TImageCubeMapTextureNode::LoadImage()
{
    // What loading warns of is about the file that holds the node, which may be one that the model inlines.
    const TWarningSourceScope source(BaseUrl());
    FAlphaChannelData = TAlphaChannel::acNone;
    for (const std::string& entry : Url()) {
        if (auto cubeMap = TryLoadCubeMap(PathFromBaseUrl(entry))) {
            FAlphaChannelData = cubeMap->Images.front()->AlphaChannel();
            return cubeMap;
        }
    }
    return nullptr;
}

} // namespace tarn
