/*
 * Loads and saves DDS and KTX files by MIME type, and rearranges the images they hold. Images is
 * one flat list that has meaning only together with the layout, from which CubeMapImage works out
 * positions. Flatten3d and DecompressTexture replace entries of the list but leave the layout
 * alone, so a flattened volume no longer has one image per level.
 */
#include "images/CompositeImage.h"

#include "base/Log.h"
#include "base/url/MimeTypes.h"
#include "images/composite/Dds.h"
#include "images/composite/Ktx.h"

namespace tarn {
namespace {

[[noreturn]] void RaiseUnknownMimeType(std::string_view mimeType)
{
    throw EInvalidCompositeImage("Cannot recognize composite image MIME type: {}", mimeType);
}

// Only the DDS writer is given the layout. An unknown type throws before anything reaches the
// stream.
void WriteImages(const TCompositeLayout& layout, TImagesToSave images, TOutputStream& stream, std::string_view mimeType)
{
    if (mimeType == DDSMimeType)
        WriteDDS(layout, images, stream);
    else if (mimeType == KTXMimeType)
        WriteKTX(images, stream);
    else
        RaiseUnknownMimeType(mimeType);
}

} // namespace

void TCompositeImage::LoadFromStream(std::string_view data, std::string_view url, std::string_view mimeType,
                                     TLoadImageOptions options)
{
    *this = {};

    // A given MIME type wins over the URL. The old contents are already gone here, so they are
    // lost even if the type turns out to be unknown.
    const std::string format = mimeType.empty() ? UriMimeType(url) : std::string(mimeType);
    if (format == DDSMimeType)
        ReadDDS(data, url, *this);
    else if (format == KTXMimeType)
        ReadKTX(data, *this);
    else
        RaiseUnknownMimeType(format);

    if (options.Contains(TLoadImageOption::liFlipVertically))
        for (const auto& image : Images)
            image->FlipVertical();
}

void TCompositeImage::SaveToStream(TOutputStream& stream, std::string_view mimeType) const
{
    std::vector<const TEncodedImage*> images;
    for (const auto& image : Images)
        images.push_back(image.get());
    WriteImages(*this, images, stream, mimeType);
}

// Sides that the file lacks take up no place, so only the present ones stored earlier are counted.
// With all six sides and 3 levels each, csPositiveY is fourth in the stored order, and its level 1
// is at 3 * 3 + 1 = 10. Without mipmaps the level is ignored.
TEncodedImage& TCompositeImage::CubeMapImage(TCubeMapSide side, uint32_t level) const
{
    const auto position = std::find(StoredCubeMapSides.begin(), StoredCubeMapSides.end(), side);
    const size_t sidesBefore = std::count_if(StoredCubeMapSides.begin(), position,
                                             [&](TCubeMapSide earlier) { return CubeMapSides.Contains(earlier); });
    const size_t index = Mipmaps ? sidesBefore * MipmapsCount + level : sidesBefore;

    // The index is computed for an absent side too, so this test has to come before the access.
    if (!CubeMapSides.Contains(side) || (Mipmaps && level >= MipmapsCount) || index >= Images.size())
        throw EListError("The cube map has no image for side {} at level {}", static_cast<int>(side), level);
    return *Images[index];
}

// Adds one image per side, which fits a composite without mipmaps; with them, CubeMapImage expects
// all levels of a side together.
void TCompositeImage::AddCubeMapImages(std::array<std::unique_ptr<TEncodedImage>, CubeMapSidesCount> sides)
{
    for (const TCubeMapSide side : StoredCubeMapSides)
        Images.push_back(std::move(sides[static_cast<int>(side)]));
}

void TCompositeImage::Flatten3d()
{
    if (CompositeType != TCompositeType::ctVolume || Depth <= 1)
        return;

    // Collected separately, so that an image of an unsupported class leaves Images untouched when
    // it throws.
    std::vector<std::unique_ptr<TEncodedImage>> slices;
    for (const auto& image : Images) {
        const auto* volume = dynamic_cast<const TTarnImage*>(image.get());
        if (!volume)
            throw EError("Cannot do Flatten3d on this image class: {}", image->ClassName());
        // Without pixels, nothing backs the depth that the file stated.
        const uint32_t depth = volume->IsEmpty() ? 1 : volume->Depth();

        // Uses the depth of each image, not of the layout, because mipmap levels get shallower:
        // depths of 4, 2 and 1 give 7 images.
        for (uint32_t z = 0; z < depth; ++z) {
            auto slice = CreateImage(volume->Class(), volume->Width(), volume->Height());
            // The rows of a slice lie together, so one copy from its first row takes all of it.
            if (!volume->IsEmpty())
                std::copy_n(volume->RowPtr(0, z), slice->Size(), slice->RawPixels());
            slices.push_back(std::move(slice));
        }
    }
    Images = std::move(slices);
}

// Images are replaced one at a time. If decoding one throws, those before it are already
// uncompressed.
void TCompositeImage::DecompressTexture()
{
    for (auto& image : Images)
        if (const auto* compressed = dynamic_cast<const TGPUCompressedImage*>(image.get()))
            image = compressed->Decompress();
}

std::unique_ptr<TEncodedImage> LoadComposite(std::string_view data, std::string_view mimeType)
{
    TCompositeImage composite;
    composite.LoadFromStream(data, {}, mimeType);
    // LoadFromStream has thrown for an unknown type by now, so only the two formats remain.
    const std::string_view format = mimeType == DDSMimeType ? "DDS" : "KTX";
    if (composite.CompositeType == TCompositeType::ctCubeMap)
        WritelnWarning(format, "The file is a cube map: only its first side is shown");
    else if (composite.CompositeType == TCompositeType::ctVolume && composite.Depth > 1)
        WritelnWarning(format, "The file is a volume of {} slices: only the first is shown", composite.Depth);
    // A loaded composite has at least one image, so the front exists. Any further mipmap levels
    // are dropped without a warning.
    return std::move(composite.Images.front());
}

void SaveComposite(const TEncodedImage& image, TOutputStream& stream, std::string_view mimeType)
{
    // The defaults already describe a single texture without mipmaps, so only width and height are
    // filled in.
    TCompositeLayout layout;
    layout.Width = image.Width();
    layout.Height = image.Height();
    WriteImages(layout, std::array{&image}, stream, mimeType);
}

} // namespace tarn
