#pragma once

#include "images/AlphaChannel.h"
#include "images/ImageClass.h"
#include "math/Rectangle.h"
#include "math/Vector.h"

#include <memory>
#include <optional>
#include <span>
#include <string>

namespace tarn {

/// An image in memory: raw pixels (TTarnImage) or blocks that a GPU decodes (TGPUCompressedImage).
/// Row 0 is the bottom row; a 3D image is a stack of Depth() layers.
class TEncodedImage {
public:
    TEncodedImage(const TEncodedImage&) = delete;
    TEncodedImage& operator=(const TEncodedImage&) = delete;
    virtual ~TEncodedImage() = default;

    TEncodedImageClass Class() const { return FClass; }
    std::string_view ClassName() const { return ImageClassName(FClass); }

    uint32_t Width() const { return FWidth; }
    uint32_t Height() const { return FHeight; }
    uint32_t Depth() const { return FDepth; }
    TVector3Cardinal Dimensions() const { return {FWidth, FHeight, FDepth}; }
    TRectangle Rect() const { return {0, 0, FWidth, FHeight}; }

    /// Where the image came from, or a tag that describes it; for messages.
    const std::string& Url() const { return FUrl; }
    void SetUrl(std::string url) { FUrl = std::move(url); }

    /// Null when the image is empty. Valid until the size changes.
    uint8_t* RawPixels() { return FRawPixels.get(); }
    const uint8_t* RawPixels() const { return FRawPixels.get(); }

    /// Of the pixel data, in bytes.
    size_t Size() const { return FSize; }
    bool IsEmpty() const { return !FRawPixels; }

    std::span<uint8_t> Bytes() { return {RawPixels(), FSize}; }
    std::span<const uint8_t> Bytes() const { return {RawPixels(), FSize}; }

    virtual bool HasAlpha() const = 0;
    /// Those that a texture of the image shows, 1 to 4: blocks for the GPU carry colour, with alpha where their format
    /// has it.
    int ShownComponents() const;
    virtual TAlphaChannel AlphaChannel(uint8_t alphaTolerance = DefaultAlphaTolerance) const = 0;

    virtual std::unique_ptr<TEncodedImage> CreateCopy() const = 0;
    virtual void FlipVertical() = 0;

protected:
    explicit TEncodedImage(TEncodedImageClass imageClass) : FClass(imageClass) {}

    /// Replaces the data by `size` zero bytes. Raises EImageTooLarge, and changes nothing, when there is no size
    /// (it overflowed) or no memory for it.
    void Allocate(uint32_t width, uint32_t height, uint32_t depth, std::optional<uint64_t> size);

    /// Takes the data and the sizes of an image of the same class, which gets ours.
    void SwapPixels(TEncodedImage& other);

    [[noreturn]] void NotImplemented(std::string_view methodName) const;

private:
    struct TFreePixels {
        void operator()(uint8_t* pixels) const;
    };

    TEncodedImageClass FClass;
    uint32_t FWidth = 0;
    uint32_t FHeight = 0;
    uint32_t FDepth = 0;
    size_t FSize = 0;
    std::unique_ptr<uint8_t, TFreePixels> FRawPixels;
    std::string FUrl;
};

} // namespace tarn
