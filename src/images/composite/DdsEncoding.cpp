/*
 * Works out from a DDS pixel format how the images are stored, then reads or skips them. The
 * constructor makes every decision: it settles on a block compression, or on an image class and a
 * pixel size for plain rows. For plain rows it adds channel masks only when the stored bytes
 * cannot be used as they are. Reading and skipping go by these results alone, so one encoding
 * serves any number of images. Formats that contradict themselves or have no support are refused
 * during construction.
 */
#include "images/composite/DdsEncoding.h"

#include "base/Log.h"
#include "base/text/Strings.h"
#include "images/CompositeImage.h"

namespace tarn::dds {
namespace {

constexpr uint32_t DxgiUnknown = 0;
constexpr uint32_t DxgiRGBA8 = 28;

/// Float formats put a number in place of the four characters.
constexpr uint32_t FirstFloatCode = 111;
constexpr uint32_t LastFloatCode = 116;

// True when mask i covers exactly byte i, as in 0xFF, 0xFF00, 0xFF0000. The bytes of a stored
// pixel are then already in the order of the masks.
bool AreBytesInOrder(const std::vector<uint32_t>& masks)
{
    for (size_t i = 0; i < masks.size(); ++i)
        if (masks[i] != 0xFFu << 8 * i)
            return false;
    return true;
}

} // namespace

TChannel::TChannel(uint32_t mask) : FMask(mask), FLowestBit(mask & -mask)
{
    // The division moves the mask down to bit 0: 0xF800 has the lowest bit 0x0800 and becomes
    // 0x1F, 5 bits wide. Channels narrower than 8 bits get a fill of the bits that their aligned
    // mask leaves clear. A zero mask has no lowest bit, so it must not reach the division.
    if (mask != 0 && std::bit_width(mask / FLowestBit) < 8)
        FFill = ~Align(mask);
}

TEncoding::TEncoding(const TPixelFormatRecord& format, uint32_t dxgiFormat)
{
    // The order matters: colour is tested before palette and FourCC, so that UseColor can refuse a
    // mix of these flags. A format with none of the four flags ends up as pure alpha.
    if (format.Flags & DDPF_RGB) {
        UseColor(format);
    } else if (format.Flags & DDPF_PALETTEINDEXED8) {
        Check(!(format.Flags & DDPF_FOURCC),
              "Invalid DDS pixel format: both uncompressed (palette, DDPF_PALETTEINDEXED8) and compressed "
              "(DDPF_FOURCC) flags specified");
        throw EInvalidDDS("TODO: Unsupported pixel format for DDS: palette images not supported now, please report "
                          "with sample image");
    } else if (format.Flags & DDPF_FOURCC) {
        UseFourCC(format, dxgiFormat);
    } else if (format.Flags & DDPF_LUMINANCE) {
        UseLuminance(format);
    } else {
        UsePureAlpha(format);
    }
}

void TEncoding::UseFourCC(const TPixelFormatRecord& format, uint32_t dxgiFormat)
{
    const std::string_view fourCC = BytesOf(format.FourCC);
    // DX10 is no compression itself but says that the DXGI format given separately decides.
    if (fourCC == "DX10")
        return UseDxgiFormat(dxgiFormat);

    for (const TCompressionCode& code : CompressionCodes)
        if (code.FourCC == fourCC) {
            FCompression = code.Compression;
            return;
        }

    // The same four bytes read as a number; it only selects the clearer of two errors.
    const auto number = std::bit_cast<uint32_t>(format.FourCC);
    if (number >= FirstFloatCode && number <= LastFloatCode)
        throw EInvalidDDS("Unsupported texture compression for DDS: FourCC indicates float texture, not supported yet");
    throw EInvalidDDS("Unsupported texture compression for DDS: FourCC is \"{}\"", SReadableForm(fourCC));
}

void TEncoding::UseDxgiFormat(uint32_t dxgiFormat)
{
    // Stored as plain rows of red, green, blue and alpha. No channel masks are set, so the bytes
    // are taken over unchanged.
    if (dxgiFormat == DxgiRGBA8) {
        FClass = TTarnImageClass::RGBAlpha;
        FPixelSize = ImageClassPixelSize(FClass);
        return;
    }

    if (dxgiFormat != DxgiUnknown)
        throw EInvalidDDS("Unsupported texture compression format in DDS: FourCC is DX10 and DxgiFormat is {}. Please "
                          "report this (as Tarn Game Engine issue), with the affected DDS file, we can possibly fix "
                          "this DxgiFormat handling.",
                          dxgiFormat);
    // An unknown format is accepted only if the application has switched on a compression to
    // assume, which is then used for the file.
    if (!TCompositeImage::AutomaticCompression)
        throw EInvalidDDS("Unknown texture compression format in DDS: FourCC is DX10 and DxgiFormat is zero (unknown). "
                          "You need to assign TCompositeImage.AutomaticCompression and "
                          "TCompositeImage.AutomaticCompressionType in the engine to override this.");
    FCompression = TCompositeImage::AutomaticCompressionType;
}

void TEncoding::UseColor(const TPixelFormatRecord& format)
{
    Check(!(format.Flags & DDPF_FOURCC),
          "Invalid DDS pixel format: both uncompressed (DDPF_RGB) and compressed (DDPF_FOURCC) flags specified");
    Check(!(format.Flags & DDPF_PALETTEINDEXED8),
          "Invalid DDS pixel format: both non-palette (DDPF_RGB) and palette (DDPF_PALETTEINDEXED8) flags specified");

    // The masks are passed on from the lowest byte up, so that common layouts with blue first,
    // such as blue 0xFF and red 0xFF0000, can still be read without unpacking each pixel.
    // ReadImage exchanges red and blue afterwards.
    FBlueFirst = format.BlueMask < format.RedMask;
    if (FBlueFirst)
        UseMasks(format, {format.BlueMask, format.GreenMask, format.RedMask});
    else
        UseMasks(format, {format.RedMask, format.GreenMask, format.BlueMask});
}

void TEncoding::UseLuminance(const TPixelFormatRecord& format)
{
    Check(format.RedMask != 0,
          "Invalid DDS pixel format: luminance image (DDPF_LUMINANCE flag) specified, but Red mask is zero");
    Check(format.GreenMask == format.BlueMask && (format.GreenMask == format.RedMask || format.GreenMask == 0),
          "Invalid DDS pixel format: luminance image (DDPF_LUMINANCE flag) specified, so Red = Green = Blue masks "
          "should be equal or Green = Blue = should be zero, but they are not");
    UseMasks(format, {format.RedMask});
}

void TEncoding::UsePureAlpha(const TPixelFormatRecord& format)
{
    // Missing flags only cause a warning; the mask checks below still apply.
    if (!(format.Flags & DDPF_ALPHAPIXELS))
        WritelnWarning("DDS image", "Invalid DDS pixel format: no flag specified, even not DDPF_ALPHAPIXELS. We will "
                                    "assume this is alpha-only image, as GIMP-DDS plugin can write such files");
    Check((format.RedMask | format.GreenMask | format.BlueMask) == 0,
          "Invalid DDS pixel format: pure alpha image (only DDPF_ALPHAPIXELS flag) specified, but Red / Green / Blue "
          "makss are not zero");
    UseBitCount(format.RGBBitCount);
    Check(format.AlphaMask != 0, "Invalid DDS pixel format: pure alpha expected, but alpha mask is zero");

    // There is no class for alpha alone, so the image gets a gray channel too. Only alpha has a
    // mask; UnpackRow supplies the gray.
    FClass = TTarnImageClass::GrayscaleAlpha;
    FPureAlpha = true;
    FChannels.emplace_back(format.AlphaMask);
}

void TEncoding::UseBitCount(uint32_t bitCount)
{
    Check(bitCount % 8 == 0, "Invalid DDS pixel format: only RGBBitCount being multiple of 8 is supported. Please "
                             "report with sample image");
    // UnpackRow advances by the pixel size, so 0 would keep it from ever ending. The limit of 32
    // bits comes from the uint32_t in which it gathers a pixel.
    Check(bitCount != 0, "Invalid DDS pixel format: RGBBitCount must be non-zero");
    if (bitCount > 32)
        throw EInvalidDDS("Unsupported DDS pixel format: more than 32 bits per pixel (RGBitCount is {}). Please report "
                          "with sample image",
                          bitCount);
    FPixelSize = bitCount / 8;
}

void TEncoding::UseMasks(const TPixelFormatRecord& format, std::vector<uint32_t> masks)
{
    UseBitCount(format.RGBBitCount);
    if (format.Flags & DDPF_ALPHAPIXELS) {
        Check(format.AlphaMask != 0,
              "Invalid DDS pixel format: alpha channel flag specified (DDPF_ALPHAPIXELS), but alpha mask is zero");
        masks.push_back(format.AlphaMask);
    }

    // The number of masks, alpha included, is the number of channels: a single luminance mask
    // gives gray, and one with alpha gives gray and alpha.
    FClass = ByteImageClass(masks.size());
    // Masks are kept only if pixels need unpacking. Three masks in a 32-bit pixel do, because the
    // fourth byte must be dropped, and so does a 16-bit pixel with three colours.
    if (masks.size() != FPixelSize || !AreBytesInOrder(masks))
        FChannels = std::vector<TChannel>(masks.begin(), masks.end());
}

TStoredRows TEncoding::Rows(uint32_t width, uint32_t pitch) const
{
    // Computed in 64 bits, as width times pixel size may exceed 32. A row of 5 pixels of 3 bytes
    // with a pitch of 16 has 1 byte of padding; a pitch of 0, or one smaller than the row, adds
    // none.
    const uint64_t rowSize = uint64_t{width} * FPixelSize;
    return {.RowSize = rowSize, .Padding = pitch > rowSize ? pitch - rowSize : 0, .TopRowFirst = true};
}

void TEncoding::UnpackRow(std::string_view fileRow, uint8_t* imageRow) const
{
    for (size_t offset = 0; offset < fileRow.size(); offset += FPixelSize) {
        uint32_t pixel = 0;
        // The first byte is the lowest: 0x34, 0x12 gives 0x1234. The cast to uint8_t keeps a
        // negative char from filling the upper bits.
        for (uint32_t i = 0; i < FPixelSize; ++i)
            pixel |= uint32_t{uint8_t(fileRow[offset + i])} << 8 * i;

        // White comes before the alpha, as the image stores gray first.
        if (FPureAlpha)
            *imageRow++ = 255;
        for (const TChannel& channel : FChannels)
            *imageRow++ = channel.Extract(pixel);
    }
}

std::unique_ptr<TEncodedImage> TEncoding::ReadImage(TByteReader& in, const TImageSize& size, uint32_t pitch) const
{
    if (FCompression) {
        auto image = ReadStoredBlocks(in, *FCompression, size);
        // Blocks arrive with the top row first while images keep the bottom row first. For plain
        // rows, TopRowFirst passes the same fact on to the reader.
        image->FlipVertical();
        return image;
    }

    const TStoredRows rows = Rows(size.X, pitch);
    const auto unpack = [this](std::string_view fileRow, uint8_t* imageRow) { UnpackRow(fileRow, imageRow); };
    auto image =
        FChannels.empty() ? ReadStoredRows(in, FClass, size, rows) : ReadStoredRows(in, FClass, size, rows, unpack);
    // Needed with and without unpacking, since the channel masks are in blue-first order as well.
    if (FBlueFirst)
        SwapRedAndBlue(*image);
    return image;
}

// Moves past the bytes of an image without decoding them. Plain rows are measured with a pitch of
// 0, that is, as following one another without padding.
void TEncoding::SkipImage(TByteReader& in, const TImageSize& size) const
{
    in.Skip(FCompression ? StoredBlocksSize(*FCompression, size) : Rows(size.X, 0).DataSize(size));
}

} // namespace tarn::dds
