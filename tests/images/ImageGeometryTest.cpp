/*
 * Checks operations that move or resample pixels: resizing, stretching in nine parts, rotating,
 * tiling, extracting and alpha bleeding. Expected samples are written bottom row first, as the
 * images store them. Most operations come as a Make method that returns a new image, and some also
 * as a method that changes the image itself. Alpha bleeding is compared with a slow search kept in
 * this test, because its results are too many to list.
 */
#include "SmallImages.h"
#include "images/ImageErrors.h"
#include "support/Errors.h"
#include "support/Warnings.h"

#include <random>

namespace tarn {
namespace {

using enum TResizeInterpolation;

TEST(ImageGeometry, ResizesAlongBothAxes)
{
    const struct {
        TResizeInterpolation Interpolation;
        TSamples From, To;
    } cases[] = {
        {riNearest, {10, 20, 30, 40}, {10, 30}},
        {riNearest, {10, 20}, {10, 10, 20, 20}},
        {riBilinear, {0, 100}, {0, 50, 100, 100}},
    };
    // The same samples are resized once as a row and once as a column; the 0 keeps the other side
    // at 1.
    for (const auto& [interpolation, from, to] : cases) {
        EXPECT_EQ(SamplesOf(*ImageOf<TGrayscaleImage>(from.size(), from)->MakeResized(to.size(), 0, interpolation)),
                  to);
        EXPECT_EQ(SamplesOf(*ImageOf<TGrayscaleImage>(1, from)->MakeResized(0, to.size(), interpolation)), to);
    }

    TCapturedWarnings warnings;
    const auto image = ImageOf<TGrayscaleImage>(2, {0, 100});
    // Bilinear takes over, with one warning. New pixel i reads position i * 2 / 4, so 0, 0.5, 1
    // and 1.5 give 0, 50, 100 and again 100, as nothing lies past the last pixel.
    image->Resize(4, 0, riLanczos);
    EXPECT_EQ(SamplesOf(*image), (TSamples{0, 50, 100, 100}));
    EXPECT_EQ(warnings.Texts().size(), 1u);
}

TEST(ImageGeometry, ResizingLeavesNoUndefinedPixels)
{
    TRGBImage empty;
    empty.Resize(2, 1);
    EXPECT_EQ(SamplesOf(empty), TSamples(6, 0));

    TRGBImage volume(2, 2, 5);
    // Resizing also brings the depth down from 5 to 1.
    volume.Resize(4, 4);
    EXPECT_EQ(volume.Dimensions(), TVector3Cardinal(4, 4, 1));
}

TEST(ImageGeometry, NinePartsDoNotBleedIntoEachOther)
{
    const auto image = ImageOf<TGrayscaleImage>(3, {10, 20, 30, 40, 50, 60});
    // The first corner is the top one and the third the bottom one. Here the bottom has no border,
    // so the lower source row fills the two lower rows of the target.
    const TVector4Integer corners(1, 1, 0, 1);

    TGrayscaleImage canvas(6, 3);
    canvas.DrawFrom3x3({1, 0, 5, 3}, *image, corners, TDrawMode::dmOverwrite, riBilinear);
    // The middle stays at 20 up to its edge. Interpolating over the whole image would mix in the
    // neighbouring 10 and 30.
    const TSamples drawn = {0, 10, 20, 20, 20, 30, 0, 10, 20, 20, 20, 30, 0, 40, 50, 50, 50, 60};
    EXPECT_EQ(SamplesOf(canvas), drawn);
    // A width of 2 is used up by the two side borders, so nothing is drawn, not even the corners.
    canvas.DrawFrom3x3({0, 0, 2, 3}, *image, corners, TDrawMode::dmOverwrite, riBilinear);
    EXPECT_EQ(SamplesOf(canvas), drawn);

    // Top and bottom borders of 1 leave no middle in a height of 2.
    EXPECT_ERROR(image->Resize3x3(6, 2, {1, 0, 1, 0}, riBilinear), EError, "Source corners: 1 0 1 0, source size: 3x2");
    // The corners scale with the image: the width doubles, so the side borders become 2, while the
    // height stays.
    EXPECT_EQ(image->Resize3x3(6, 2, corners, riBilinear), TVector4Integer(1, 2, 0, 2));
    EXPECT_EQ(SamplesOf(*image), (TSamples{10, 10, 20, 20, 30, 30, 40, 40, 50, 50, 60, 60}));
}

TEST(ImageGeometry, StretchedPartsOfAnAlphaMaskStayMasks)
{
    const auto mask = ImageOf<TGrayscaleImage>(1, {255});
    mask->SetTreatAsAlpha(true);
    mask->SetColorWhenTreatedAsAlpha({1, 2, 3});

    TRGBImage canvas(2, 1);
    // With no borders the single pixel is all middle. Its stretched copy must keep the mask flag
    // and the colour, or the canvas would turn white.
    canvas.DrawFrom3x3(canvas.Rect(), *mask, {}, TDrawMode::dmBlend, riNearest);
    EXPECT_TRUE(canvas.IsClear({1, 2, 3, 255}));
}

TEST(ImageGeometry, RearrangesPixels)
{
    const auto image = ImageOf<TGrayscaleImage>(3, {1, 2, 3, 4, 5, 6});
    // A positive count turns clockwise as seen on screen, where the row 4, 5, 6 is on top.
    EXPECT_EQ(SamplesOf(*image->MakeRotated(1)), (TSamples{3, 6, 2, 5, 1, 4}));
    EXPECT_EQ(SamplesOf(*image->MakeRotated(2)), (TSamples{6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(SamplesOf(*image->MakeRotated(-1)), (TSamples{4, 1, 5, 2, 6, 3}));

    const auto extracted = image->MakeExtracted(1, 1, 2, 1);
    EXPECT_EQ(SamplesOf(*extracted->MakeTiled(2, 2)), (TSamples{5, 6, 5, 6, 5, 6, 5, 6}));
    EXPECT_TRUE(image->ArePartsEqual({1, 1, 2, 1}, *extracted));
    EXPECT_FALSE(image->ArePartsEqual({1, 0, 2, 1}, *extracted));
    // In 32 bits 0xFFFFFFFF + 2 wraps to 1, which would pass a check that simply adds.
    EXPECT_THROW(image->MakeExtracted(0xFFFFFFFF, 0, 2, 1), EImagePosOutOfRange);

    const auto rgb = Numbered(CreateImage(TTarnImageClass::RGB, 3, 5));
    const auto flipped = rgb->MakeCopy();
    flipped->FlipHorizontal();
    flipped->FlipVertical();
    rgb->Rotate(2);
    EXPECT_TRUE(rgb->IsEqual(*flipped));
}

/// The plain, slow search.
TVector3Byte NearestOpaque(const TRGBAlphaImage& image, int x, int y)
{
    const int lastX = image.Width() - 1;
    const int lastY = image.Height() - 1;
    // Looks in eight directions at growing distance and stops at the first opaque pixel, so the
    // order of the pairs settles ties: left first, diagonals last. Beyond the longer side the
    // clamped points would only repeat.
    for (int d = 0; d <= std::max(lastX, lastY); ++d)
        for (const auto& [dx, dy] : {std::pair{-d, 0}, {d, 0}, {0, -d}, {0, d}, {-d, -d}, {-d, d}, {d, -d}, {d, d}}) {
            const TVector4Byte& pixel = *image.PixelPtr(std::clamp(x + dx, 0, lastX), std::clamp(y + dy, 0, lastY));
            if (pixel.W == 255)
                return pixel.RGB();
        }
    // With no opaque pixel found, the pixel keeps its own colour.
    return image.PixelPtr(x, y)->RGB();
}

TEST(ImageGeometry, AlphaBleedTakesTheNearestOpaqueColour)
{
    std::minstd_rand random;
    for (int opaqueCount = 0; opaqueCount < 20; ++opaqueCount) {
        const auto image = Numbered(std::make_unique<TRGBAlphaImage>(11, 7));
        // 254 is just short of opaque, so only the pixels picked below can give their colour.
        image->ClearAlpha(254);
        // The generator has its default seed, so runs repeat exactly. A pixel may be picked twice,
        // so the count is an upper limit.
        for (int i = 0; i < opaqueCount; ++i)
            image->Pixels()[random() % image->PixelsCount()].W = 255;

        TRGBAlphaImage expected(11, 7);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 11; ++x) {
                const TVector3Byte color = NearestOpaque(*image, x, y);
                *expected.PixelPtr(x, y) = {color.X, color.Y, color.Z, image->PixelPtr(x, y)->W};
            }
        EXPECT_TRUE(image->MakeAlphaBleed()->IsEqual(expected)) << opaqueCount;
    }
}

} // namespace
} // namespace tarn
