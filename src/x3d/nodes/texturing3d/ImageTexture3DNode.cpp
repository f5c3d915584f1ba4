/*
 * Tries the entries in order until one gives a composite image that describes a volume. An entry
 * that fails to load or is of another kind gives a warning and the search goes on; when none fits,
 * the data is empty.
 */
#include "x3d/nodes/texturing3d/ImageTexture3DNode.h"

#include "base/Log.h"
#include "base/url/LoadFailure.h"
#include "images/CompositeImage.h"

namespace tarn {

TTextureData TImageTexture3DNode::LoadTextureData()
{
    for (const std::string& entry : Url()) {
        const std::string fullUrl = PathFromBaseUrl(entry);
        // Belongs to one round of the loop, so that a file of the wrong kind is let go before the
        // next entry is tried.
        TTextureData data;
        try {
            data = TTextureData::LoadImage(fullUrl);
        } catch (const std::exception& error) {
            WritelnWarning("X3D", LoadFailureText("ImageTexture3D file", entry, error));
            continue;
        }

        // This test must come first, since Composite is null for ordinary image files and the next
        // test reads through it.
        if (!data.Composite)
            WritelnWarning(
                "X3D", "Only composite formats (DDS, KTX...) are supported for ImageTexture3D node, but URL is \"{}\"",
                UrlInMessage(entry));
        else if (data.Composite->CompositeType != TCompositeType::ctVolume)
            WritelnWarning("X3D",
                           "Composite image \"{}\" given for ImageTexture3D doesn't describe a volume (3d) texture",
                           UrlInMessage(entry));
        else
            return data;
    }
    return {};
}

} // namespace tarn
