/*
 * Checks what can be done with GPU-compressed data while it stays compressed: computing its size,
 * naming its format, flipping it and reading it from ASTC files. The flip tests number the bytes
 * from 1, so an expected list shows where each byte went. Flipped returns the bytes alone; whether
 * the flip was refused shows in the captured warnings.
 */
#include "SmallImages.h"
#include "images/Astc.h"
#include "support/Errors.h"
#include "support/Warnings.h"

namespace tarn {
namespace {

using namespace std::string_literals;
using enum TTextureCompression;

TSamples Flipped(TTextureCompression compression, uint32_t height, uint32_t depth = 1)
{
    const auto image = Numbered(std::make_unique<TGPUCompressedImage>(4, height, depth, compression));
    image->FlipVertical();
    return SamplesOf(*image);
}

TEST(GPUCompressedImage, DataSizes)
{
    // Sizes count whole blocks: 5x5 needs 2x2 blocks of 8 bytes in both layers, so 64. PVRTC1 also
    // has a least size, 8x8 at 4 bits and 16 pixels of width at 2 bits, hence 16 * 64 / 4 = 256.
    EXPECT_EQ(CompressedDataSize(tcDxt1_RGB, 5, 5, 2), 64u);
    EXPECT_EQ(CompressedDataSize(tcASTC_8x5_RGBA, 10, 10, 1), 64u);
    EXPECT_EQ(CompressedDataSize(tcPvrtc1_4bpp_RGB, 4, 4, 1), 32u);
    EXPECT_EQ(CompressedDataSize(tcPvrtc1_2bpp_RGBA, 8, 64, 1), 256u);
    EXPECT_EQ(CompressedDataSize(tcDxt5, 65536, 65536, 1), uint64_t{1} << 32);
    // 2^30 by 2^30 blocks of 16 bytes make 2^64, one more than 64 bits hold.
    EXPECT_EQ(CompressedDataSize(tcDxt5, 0xFFFFFFFF, 0xFFFFFFFF, 1), std::nullopt);
}

TEST(GPUCompressedImage, FindsCompressions)
{
    EXPECT_EQ(StringToTextureCompression("astc_12X10_rgba"), tcASTC_12x10_RGBA);
    EXPECT_ERROR(StringToTextureCompression("DXT2"), EError, "Invalid texture compression name \"DXT2\"");
    EXPECT_EQ(OpenGLToTextureCompression(0x9137), tcPvrtc2_2bpp);
    EXPECT_EQ(OpenGLToTextureCompression(0x1908), std::nullopt);
}

TEST(GPUCompressedImage, FlipsS3TCWithoutDecoding)
{
    TCapturedWarnings warnings;
    // A DXT1 block is 4 bytes of colours and then one index byte per row. Flipping reverses the
    // blocks and, inside them, just the index bytes.
    EXPECT_EQ(Flipped(tcDxt1_RGB, 12),
              (TSamples{17, 18, 19, 20, 24, 23, 22, 21, 9, 10, 11, 12, 16, 15, 14, 13, 1, 2, 3, 4, 8, 7, 6, 5}));
    // Layers flip separately, so bytes 17 to 32 stay in the second half.
    EXPECT_EQ(Flipped(tcDxt1_RGB, 8, 2), (TSamples{9,  10, 11, 12, 16, 15, 14, 13, 1,  2,  3,  4,  8,  7,  6,  5,
                                                   25, 26, 27, 28, 32, 31, 30, 29, 17, 18, 19, 20, 24, 23, 22, 21}));
    // With a height of 2, only the two used rows of the block trade places.
    EXPECT_EQ(Flipped(tcDxt3, 2), (TSamples{3, 4, 1, 2, 5, 6, 7, 8, 9, 10, 11, 12, 14, 13, 15, 16}));
    // The alpha rows 0x403, 0x050, 0x706 and 0x080 become 0x706, 0x050, 0x403 and 0x080.
    EXPECT_EQ(Flipped(tcDxt5, 3), (TSamples{1, 2, 6, 7, 5, 3, 4, 8, 9, 10, 11, 12, 15, 14, 13, 16}));
    EXPECT_EQ(Flipped(tcETC1, 4), (TSamples{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_THAT(warnings.Take(), testing::IsEmpty());

    // Six rows fill one and a half blocks. Reversed, the padding rows would land inside the image,
    // so the data stays as it was and a warning is given.
    EXPECT_EQ(Flipped(tcDxt1_RGB, 6), (TSamples{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    EXPECT_THAT(warnings.Take(), testing::ElementsAre(testing::StartsWith("S3TC: Cannot flip")));
}

TEST(GPUCompressedImage, CannotDecompressWithoutADecompressor)
{
    EXPECT_THROW(TGPUCompressedImage(4, 4, 1, tcDxt5).Decompress(), ECannotDecompressTexture);
}

TEST(Astc, ReadsTheBlocks)
{
    const std::string magic = "\x13\xAB\xA1\x5C";
    // Three 24-bit little-endian sizes: 100, 50 and 1. The suffix keeps the zero bytes, at which a
    // plain literal would end.
    const std::string sizes = "\x64\0\0\x32\0\0\1\0\0"s;
    // 100x50 takes 17 * 9 blocks of 6x6, and 153 * 16 = 2448 bytes.
    const std::string blocks(2448, 'b');

    const auto image = LoadASTC(magic + "\6\6\1" + sizes + blocks + "more");
    EXPECT_EQ(image->Compression(), tcASTC_6x6_RGBA);
    EXPECT_EQ(image->Dimensions(), TVector3Cardinal(100, 50, 1));
    EXPECT_EQ(SamplesOf(*image), TSamples(2448, 'b'));

    EXPECT_ERROR(LoadASTC("\x0F\0\0\0"s), EError, "Invalid ASTC header: $0000000F expected: $5CA1AB13");
    EXPECT_ERROR(LoadASTC(magic + "\4\4\4" + sizes + blocks), EInvalidASTC, "Unexpected block size in ASTC: 4x4x4");
    EXPECT_ERROR(LoadASTC(magic + "\6\6\1" + sizes + blocks.substr(1)), EInvalidASTC, "Read error: ");
    // Sizes of 0xFFFFFF call for about 2^72 bytes, so the byte count overflows 64 bits. It must
    // end in the same error as a short file.
    EXPECT_ERROR(LoadASTC(magic + "\4\4\1" + std::string(9, '\xFF') + blocks), EInvalidASTC, "Read error: ");
}

} // namespace
} // namespace tarn
