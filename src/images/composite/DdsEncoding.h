#pragma once

#include "images/composite/DdsHeader.h"
#include "images/composite/StoredImage.h"

#include <vector>

namespace tarn::dds {

/// A channel of a packed pixel.
class TChannel {
public:
    explicit TChannel(uint32_t mask);

    /// The channel widened or cut to a byte. Missing low bits repeat the lowest bit, so that full stays full.
    uint8_t Extract(uint32_t pixel) const { return Align(pixel & FMask) | (pixel & FLowestBit ? FFill : 0); }

private:
    /// Moves the highest bit of the mask to bit 7.
    uint8_t Align(uint32_t bits) const { return (uint64_t{bits} << 8) >> std::bit_width(FMask); }

    uint32_t FMask;
    uint32_t FLowestBit;
    uint8_t FFill = 0;
};

/// How the pixels of all the images of one file are stored.
class TEncoding {
public:
    /// Raises ECheckFailed for a record that makes no sense, and EInvalidDDS for a format that is not supported.
    TEncoding(const TPixelFormatRecord& format, uint32_t dxgiFormat);

    const std::optional<TTextureCompression>& Compression() const { return FCompression; }

    /// `pitch` is the distance of the rows in bytes; one that is too small means rows without gaps.
    std::unique_ptr<TEncodedImage> ReadImage(TByteReader& in, const TImageSize& size, uint32_t pitch) const;
    void SkipImage(TByteReader& in, const TImageSize& size) const;

private:
    void UseFourCC(const TPixelFormatRecord& format, uint32_t dxgiFormat);
    void UseDxgiFormat(uint32_t dxgiFormat);
    void UseColor(const TPixelFormatRecord& format);
    void UseLuminance(const TPixelFormatRecord& format);
    void UsePureAlpha(const TPixelFormatRecord& format);
    void UseBitCount(uint32_t bitCount);
    void UseMasks(const TPixelFormatRecord& format, std::vector<uint32_t> masks);

    TStoredRows Rows(uint32_t width, uint32_t pitch) const;
    void UnpackRow(std::string_view fileRow, uint8_t* imageRow) const;

    std::optional<TTextureCompression> FCompression;
    TTarnImageClass FClass = TTarnImageClass::RGBAlpha;
    uint32_t FPixelSize = 4;
    bool FBlueFirst = false;
    bool FPureAlpha = false;
    /// Empty when every byte of a pixel is one sample.
    std::vector<TChannel> FChannels;
};

} // namespace tarn::dds
