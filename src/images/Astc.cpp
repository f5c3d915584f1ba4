/*
 * Reads the header of an ASTC file, finds the compression that matches its block size, and passes
 * the blocks on without decoding them. The reads must follow the order of the header, since each
 * one advances the same reader.
 */
#include "images/Astc.h"

#include "images/composite/StoredImage.h"

namespace tarn {
namespace {

constexpr uint32_t ASTCMagic = 0x5CA1AB13;

/// The file does not say whether its colours are sRGB; they are taken as linear.
TTextureCompression BlockSizeToTextureCompression(const TVector3Byte& block)
{
    // Relies on the enum keeping the linear RGBA formats together, from 4x4 to 12x12. Blocks
    // deeper than 1 match none and are refused.
    constexpr int First = static_cast<int>(TTextureCompression::tcASTC_4x4_RGBA);
    constexpr int Last = static_cast<int>(TTextureCompression::tcASTC_12x12_RGBA);

    for (int i = First; i <= Last; ++i) {
        const auto compression = static_cast<TTextureCompression>(i);
        const TTextureCompressionInfo& info = TextureCompressionInfo(compression);
        if (info.BlockWidth == block.X && info.BlockHeight == block.Y && block.Z == 1)
            return compression;
    }
    throw EInvalidASTC("Unexpected block size in ASTC: {}x{}x{}", block.X, block.Y, block.Z);
}

uint32_t ReadUInt24(TByteReader& in)
{
    const uint32_t low = in.Read<uint16_t>();
    // The last byte counts in units of 65536, so a low part of 1 and a byte of 1 give 65537.
    return low | in.Read<uint8_t>() << 16;
}

} // namespace

std::unique_ptr<TGPUCompressedImage> LoadASTC(std::string_view data)
{
    return WithFormatErrors<EInvalidASTC>("Wrong ASTC: ", [&] {
        TByteReader in(data);
        if (const auto magic = in.Read<uint32_t>(); magic != ASTCMagic)
            throw EError("Invalid ASTC header: ${:08X} expected: ${:08X}", magic, ASTCMagic);

        const auto block = in.Read<TVector3Byte>();
        // Braces guarantee evaluation from left to right, which ordinary call arguments would not.
        const TImageSize size{ReadUInt24(in), ReadUInt24(in), ReadUInt24(in)};
        return ReadStoredBlocks(in, BlockSizeToTextureCompression(block), size);
    });
}

} // namespace tarn
