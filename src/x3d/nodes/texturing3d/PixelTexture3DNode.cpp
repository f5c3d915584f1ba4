/*
 * Decodes a list of integers into a volume image. The four header items are checked against each
 * other and against the length of the list before an image is created, so the decoding loop can
 * index without checks of its own. Bad input gives a warning and empty data.
 */
#include "x3d/nodes/texturing3d/PixelTexture3DNode.h"

#include "base/Log.h"
#include "base/Scalar.h"
#include "images/Image.h"
#include "x3d/fields/PixelColor.h"

namespace tarn {

namespace {

constexpr size_t HeaderItems = 4;

/// Warns unless the sizes make sense, and the list has that many pixels.
bool CheckSizes(int32_t width, int32_t height, int32_t depth, size_t itemCount)
{
    // A negative size turns into a huge unsigned number here, yet -1 * 0 * 1 still gives 0. That
    // is why the signs are tested apart from the product.
    const auto pixelCount = CheckedProduct({uint64_t(width), uint64_t(height), uint64_t(depth)});
    if (width < 0 || height < 0 || depth < 0 || !pixelCount || *pixelCount > INT32_MAX) {
        WritelnWarning("X3D", "PixelTexture3D.image has an invalid size {} * {} * {}", width, height, depth);
        return false;
    }

    // A volume of 2 * 2 * 2 needs 4 + 8 = 12 items. Further items are allowed and ignored.
    if (itemCount < HeaderItems + *pixelCount) {
        WritelnWarning("X3D",
                       "PixelTexture3D.image has too few items, must have at least {} (= 4 + Width * Height * Depth = "
                       "4 + {} * {} * {})",
                       HeaderItems + *pixelCount, width, height, depth);
        return false;
    }
    return true;
}

} // namespace

TTextureData TPixelTexture3DNode::LoadTextureData()
{
    const std::vector<int32_t>& items = FdImage.Items();
    if (items.size() < HeaderItems) {
        WritelnWarning("X3D", "PixelTexture3D.image has too few items (must have at least 4)");
        return {};
    }

    const int32_t components = items[0], width = items[1], height = items[2], depth = items[3];
    // Zero components mean no image and give no warning of their own, but the sizes are still
    // checked first.
    if (!CheckSizes(width, height, depth, items.size()) || components == 0)
        return {};
    // Must precede the creation of the image, whose class is chosen by this number.
    if (components < 0 || components > 4) {
        WritelnWarning("X3D", "PixelTexture3D.image has invalid components count (must be between 0..4)");
        return {};
    }

    auto image = CreateImage(ByteImageClass(components), width, height, depth);
    // Each item packs one whole pixel. With 3 components, pixel 2 is written to bytes 6 to 8.
    for (size_t i = 0; i < image->PixelsCount(); ++i)
        DecodeX3DColor(items[HeaderItems + i], image->Bytes().subspan(i * components, components));
    return TTextureData::FromImage(std::move(image));
}

} // namespace tarn
