/*
 * Wraps the image of the node's own field as texture data and describes it by its size and alpha.
 */
#include "x3d/nodes/texturing/PixelTextureNode.h"

#include "base/text/Format.h"
#include "images/Image.h"

namespace tarn {

std::string TPixelTextureNode::TextureDescription() const
{
    const TTarnImage& image = FdImage.Value();
    if (image.IsEmpty())
        return "none";
    return FormatDot("inlined image (width = {}; height = {}; with alpha = {})", image.Width(), image.Height(),
                     image.HasAlpha() ? "True" : "False");
}

TTextureData TPixelTextureNode::LoadTextureData()
{
    // An empty image gives empty data here, in step with the "none" of TextureDescription.
    return TTextureData::FromImage(FdImage.SharedValue());
}

} // namespace tarn
