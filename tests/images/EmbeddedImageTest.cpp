/*
 * Checks the run-length code in both directions, then the embedding built on it. SaveToSourceCode
 * splits an image into one packed plane per channel and writes them as source text, and
 * UnpackEmbeddedImage fills an image that already has its size from such planes. The planes given
 * to it are typed out again by hand, so they must match the text checked before.
 */
#include "images/embedded/EmbeddedImage.h"

#include "SmallImages.h"
#include "images/embedded/DataCompression.h"
#include "support/Errors.h"

#include <numeric>

namespace tarn {
namespace {

using TBytes = std::vector<uint8_t>;

TEST(RunLengthCode, PacksAndUnpacks)
{
    TBytes varied(200);
    std::iota(varied.begin(), varied.end(), 0);
    TBytes variedPacked = varied;
    // Goes in before the leading 0xFF, which would shift the position 127 by one.
    variedPacked.insert(variedPacked.begin() + 127, 0xC9);
    variedPacked.insert(variedPacked.begin(), 0xFF);

    // A control byte up to 0x7F repeats the next byte that many times; in a higher one, the excess
    // over 0x80 counts the plain bytes that follow. Both counts stop at 127, so 300 equal bytes
    // take 127 + 127 + 46 (0x2E), and 200 differing ones take 127 + 73 (0xC9).
    const std::pair<TBytes, TBytes> cases[] = {
        {{}, {}},
        {{'A', 'B', 'B', 'C'}, {0x81, 'A', 0x02, 'B', 0x81, 'C'}},
        {TBytes(128, 'V'), {0x7F, 'V', 0x81, 'V'}},
        {TBytes(300, 'V'), {0x7F, 'V', 0x7F, 'V', 0x2E, 'V'}},
        {varied, variedPacked},
    };
    for (const auto& [data, packed] : cases) {
        EXPECT_EQ(RleCompress(data), packed);
        EXPECT_EQ(RleDecompress(packed, data.size()), data);
    }
}

TEST(RunLengthCode, RefusesCutAndMissizedBlocks)
{
    EXPECT_ERROR(RleDecompress(TBytes{0x85, 'A', 'B'}), EError,
                 "leftover chunk (has size 3, should have size at least 6)");
    EXPECT_ERROR(RleDecompress(TBytes{0x05}), EError, "repeat chunk");
    EXPECT_ERROR(RleDecompress(TBytes{0x05, 'A'}, 4), EError, "size 5 is different than expected 4");
}

TEST(EmbeddedImage, TheSourceHoldsThePlanesThatRebuildTheImage)
{
    const auto image = ImageOf<TRGBImage>(2, {1, 2, 3, 1, 5, 3});
    TImageSourceCode code;
    SaveToSourceCode(*image, "Dots", code);

    EXPECT_EQ(code.Interface, "TRGBImage& Dots();\n\n");
    for (const char* text : {"DotsWidth = 2;", "DotsChannelData0 = {\n       2,    1\n};",
                             "DotsChannelData1 = {\n     130,    2,    5\n};",
                             "(*image, \"Dots\", {DotsChannelData0, DotsChannelData1, DotsChannelData2});"})
        EXPECT_THAT(code.Implementation, testing::HasSubstr(text));

    TRGBImage rebuilt(2, 1);
    UnpackEmbeddedImage(rebuilt, "Dots", {TBytes{2, 1}, TBytes{130, 2, 5}, TBytes{2, 3}});
    EXPECT_TRUE(rebuilt.IsEqual(*image));
    EXPECT_EQ(rebuilt.Url(), "embedded-image:/Dots");
    // One plane cannot fill three channels.
    EXPECT_THROW(UnpackEmbeddedImage(rebuilt, "Dots", {TBytes{2, 1}}), EInternalError);
}

} // namespace
} // namespace tarn
