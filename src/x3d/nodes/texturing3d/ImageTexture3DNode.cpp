#include "x3d/nodes/texturing3d/ImageTexture3DNode.h"

#include "base/Log.h"
#include "images/CompositeImage.h"

namespace tarn {

TTextureData TImageTexture3DNode::LoadTextureData()
{
    for (const std::string& entry : Url()) {
        const std::string fullUrl = PathFromBaseUrl(entry);
        TTextureData data;
        try {
            data = TTextureData::LoadImage(fullUrl);
        } catch (const std::exception& error) {
            WritelnWarning("X3D", "Error when loading ImageTexture3D file \"{}\": {}", fullUrl, error.what());
            continue;
        }

        if (!data.Composite)
            WritelnWarning(
                "X3D", "Only composite formats (DDS, KTX...) are supported for ImageTexture3D node, but URL is \"{}\"",
                fullUrl);
        else if (data.Composite->CompositeType != TCompositeType::ctVolume)
            WritelnWarning("X3D",
                           "Composite image \"{}\" given for ImageTexture3D doesn't describe a volume (3d) texture",
                           fullUrl);
        else
            return data;
    }
    return {};
}

} // namespace tarn
