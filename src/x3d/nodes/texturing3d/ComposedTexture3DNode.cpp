/*
 * Builds a volume by copying the pixels of flat textures one after another into a new image. Each
 * slice must have an uncompressed image that matches the first in size and class, and the first
 * one that fails ends the loading with empty data. Only after all have passed is memory for the
 * volume asked for. The alpha channel is the highest among the slices, not worked out from the
 * joined pixels.
 */
#include "x3d/nodes/texturing3d/ComposedTexture3DNode.h"

#include "base/Log.h"
#include "images/Image.h"
#include "images/ImageErrors.h"
#include "x3d/nodes/texturing/AbstractTexture2DNode.h"

#include <algorithm>

namespace tarn {

namespace {

// The image still belongs to the slice node; the caller only borrows it while it builds the
// volume.
const TTarnImage* SliceImage(TAbstractTexture2DNode* slice, size_t index)
{
    if (!slice) {
        WritelnWarning("X3D", "ComposedTexture3D slice {} is not a valid 2D texture node", index);
        return nullptr;
    }

    // Null has two causes: a compressed image, which is warned of here, or no image at all, which
    // gives no warning here.
    const TTarnImage* image = slice->UncompressedImage();
    if (!image && slice->IsTextureImage())
        WritelnWarning("X3D",
                       "ComposedTexture3D slice {} is a GPU-compressed texture, not allowed (we need to be able to "
                       "glue 2D textures for 3D texture)",
                       index);
    return image;
}

bool CheckSliceMatches(const TTarnImage& slice, size_t index, const TTarnImage& first)
{
    if (slice.Width() == first.Width() && slice.Height() == first.Height() && slice.Class() == first.Class())
        return true;

    WritelnWarning("X3D",
                   "ComposedTexture3D slice {} doesn't have matching size/type ({} x {} of {}), all slices must have "
                   "the same size/type (first slice had {} x {} of {})",
                   index, slice.Width(), slice.Height(), slice.ClassName(), first.Width(), first.Height(),
                   first.ClassName());
    return false;
}

/// Null when there is no memory for it: one large image may be listed any number of times.
std::unique_ptr<TTarnImage> StackSlices(std::span<const TTarnImage* const> slices)
{
    // There must be at least one slice, and all must match it, since its sizes and class are used
    // for the whole volume.
    const TTarnImage& first = *slices.front();
    std::unique_ptr<TTarnImage> volume;
    try {
        volume = CreateImage(first.Class(), first.Width(), first.Height(), static_cast<uint32_t>(slices.size()));
    } catch (const EImageTooLarge& error) {
        WritelnWarning("X3D", "ComposedTexture3D is too large: {}", error.Message());
        return nullptr;
    }

    uint8_t* layer = volume->RawPixels();
    // Because copy_n returns the end of what it wrote, each slice starts where the last one ended:
    // with 16 bytes per slice, the third starts at byte 32.
    for (const TTarnImage* slice : slices)
        layer = std::copy_n(slice->RawPixels(), first.RowSize() * first.Height(), layer);
    return volume;
}

} // namespace

TTextureData TComposedTexture3DNode::LoadTextureData()
{
    // Stops here because StackSlices reads the first slice without a check.
    if (FdTexture.Count() == 0) {
        WritelnWarning("X3D", "ComposedTexture3D has no textures");
        return {};
    }

    std::vector<const TTarnImage*> slices;
    TAlphaChannel alphaChannel = TAlphaChannel::acNone;
    for (TX3DNode* item : FdTexture) {
        auto* slice = NodeCast<TAbstractTexture2DNode>(item);
        // The number of slices accepted so far is also the index of this one, as a bad slice is
        // never skipped but ends the loop.
        const TTarnImage* image = SliceImage(slice, slices.size());
        // The first slice has nothing to be compared with; it sets the size and class for the
        // rest.
        if (!image || (!slices.empty() && !CheckSliceMatches(*image, slices.size(), *slices.front())))
            return {};

        slices.push_back(image);
        AlphaMaxVar(alphaChannel, slice->AlphaChannelFinal());
    }
    // When StackSlices finds the volume too large, the image is null, but the alpha channel is
    // still that of the slices.
    return {.Image = StackSlices(slices), .AlphaChannel = alphaChannel};
}

} // namespace tarn
