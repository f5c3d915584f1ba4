/*
 * Checks drawing one image onto another, and drawing shapes, by comparing exact samples. Drawn
 * puts a one-pixel source over a one-pixel destination and returns what the destination then
 * holds. The number of samples picks the image class, so a table row of bare numbers also chooses
 * the pair of classes under test. The later tests use larger canvases for clipping, long rows,
 * shapes and flood fill.
 */
#include "SmallImages.h"
#include "images/ImageErrors.h"
#include "support/Errors.h"

namespace tarn {
namespace {

using enum TDrawMode;

// One sample makes a grayscale pixel, two add alpha to it, three make RGB and four RGB with alpha.
std::unique_ptr<TTarnImage> OnePixel(const TSamples& samples)
{
    auto image = CreateImage(ByteImageClass(samples.size()), 1, 1);
    std::copy(samples.begin(), samples.end(), image->RawPixels());
    return image;
}

TSamples Drawn(const TTarnImage& source, const TSamples& under, TDrawMode mode)
{
    const auto destination = OnePixel(under);
    source.DrawTo(*destination, 0, 0, mode);
    return SamplesOf(*destination);
}

TSamples RowOf(const TTarnImage& image, int y)
{
    return SamplesOf(*image.MakeExtracted(0, y, image.Width(), 1));
}

TEST(ImageDrawing, Modes)
{
    // Blending by 128 gives 255 * 128 / 255 = 128 red and leaves 127 blue. dmBlend keeps the
    // destination's alpha, while dmBlendSmart composes both: 0.502 + 0.502 * 0.498 = 0.752, or
    // 192, and the colour is divided by that, so red is 0.502 / 0.752 * 255 = 170. When both
    // alphas are 0 there is nothing to divide by, and the destination stays. dmMultiply multiplies
    // alpha too if the destination has it (100 * 51 / 255 = 20); otherwise the source's alpha
    // mixes the product in: 200 * 0.8 + 100 * 0.2 = 180.
    const struct {
        TDrawMode Mode;
        TSamples Source, Under, Result;
    } cases[] = {
        {dmBlend, {255, 0, 0, 128}, {0, 0, 255}, {128, 0, 127}},
        {dmBlend, {255, 0, 0, 128}, {0, 0, 255, 9}, {128, 0, 127, 9}},
        {dmBlend, {255, 0, 0}, {0, 9}, {53, 9}},
        {dmBlendSmart, {255, 0, 0, 128}, {0, 0, 255}, {128, 0, 127}},
        {dmBlendSmart, {255, 0, 0, 128}, {0, 0, 255, 128}, {170, 0, 85, 192}},
        {dmBlendSmart, {200, 0}, {7, 0}, {7, 0}},
        {dmMultiply, {128}, {200}, {100}},
        {dmMultiply, {128, 51}, {200, 200, 0, 100}, {100, 100, 0, 20}},
        {dmMultiply, {128, 51}, {200}, {180}},
        {dmOverwrite, {7}, {1, 2, 3, 4}, {7, 7, 7, 255}},
        {dmOverwrite, {1, 2, 3, 0}, {9, 9, 9}, {1, 2, 3}},
        {dmAdd, {100, 100, 0, 51}, {10, 250, 0, 9}, {30, 255, 0, 9}},
        {dmAdd, {100, 100, 0}, {10, 250, 0}, {110, 255, 0}},
    };
    for (const auto& [mode, source, under, result] : cases)
        EXPECT_EQ(Drawn(*OnePixel(source), under, mode), result);
}

TEST(ImageDrawing, HeedsMasksAndPremultipliedAlpha)
{
    const auto mask = ImageOf<TGrayscaleImage>(1, {51});
    mask->SetTreatAsAlpha(true);
    mask->SetColorWhenTreatedAsAlpha({255, 0, 0});
    // The mask's sample serves as alpha and its colour as the source: 100 * 0.8 = 80 green
    // remains.
    EXPECT_EQ(Drawn(*mask, {0, 100, 0}, dmBlend), (TSamples{51, 80, 0}));
    EXPECT_EQ(Drawn(*mask, {0}, dmOverwrite), TSamples{53});

    const auto premultiplied = ImageOf<TRGBAlphaImage>(1, {100, 0, 0, 51});
    premultiplied->PremultiplyAlpha();
    // Premultiplying has already turned 100 into 20, so dmAdd must not scale by alpha again; that
    // would give 5 instead of 21.
    EXPECT_EQ(Drawn(*premultiplied, {1, 1, 1}, dmAdd), (TSamples{21, 1, 1}));
}

TEST(ImageDrawing, RefusesModesThatAPairLacks)
{
    EXPECT_ERROR(Drawn(TRGBImage(1, 1), {0, 0, 0}, dmBlendSmart), EImageDrawError, "Mode <> dmBlend or dmOverwrite");
    EXPECT_ERROR(Drawn(TRGBImage(1, 1), {0}, dmBlendSmart), EImageDrawError,
                 "Blend mode not implemented (drawing from image class TRGBImage to TGrayscaleImage)");
    EXPECT_ERROR(Drawn(TRGBFloatImage(1, 1), {0}, dmOverwrite), EImageDrawError, "Cannot draw pixels from image class");
    // The source lies wholly outside, so this returns without an error, although the pair of
    // classes is one that cannot be drawn.
    EXPECT_NO_THROW(TRGBImage(1, 1).DrawFrom(TRGBFloatImage(1, 1), 1, 0));
}

TEST(ImageDrawing, ClipsToBothImages)
{
    const auto source = Numbered(CreateImage(TTarnImageClass::Grayscale, 10, 1));
    // The draws touch different pixels of a black canvas, so both modes must give the same rows.
    for (const TDrawMode mode : {dmOverwrite, dmAdd}) {
        TGrayscaleImage canvas(8, 3);
        canvas.DrawFrom(*source, -3, 0, mode);
        canvas.DrawFrom(*source, 1, 1, 7, 0, 100, 1, mode);
        // A negative source corner moves the destination too: skipping 2 columns and 1 row turns
        // (3, 1) into (5, 2).
        canvas.DrawFrom(*source, 3, 1, -2, -1, 100, 100, mode);
        // This position has no positive counterpart in an int, so clipping must not simply negate
        // it.
        canvas.DrawFrom(*source, std::numeric_limits<int>::min(), 0, mode);

        EXPECT_EQ(RowOf(canvas, 0), (TSamples{4, 5, 6, 7, 8, 9, 10, 0}));
        EXPECT_EQ(RowOf(canvas, 1), (TSamples{0, 8, 9, 10, 0, 0, 0, 0}));
        EXPECT_EQ(RowOf(canvas, 2), (TSamples{0, 0, 0, 0, 0, 1, 2, 3}));
    }
}

TEST(ImageDrawing, DrawsLongRowsWhole)
{
    // 701 is prime, so a row handled in batches of several pixels ends with a partial batch, which
    // must be drawn as well.
    const auto source = Numbered(CreateImage(TTarnImageClass::RGB, 701, 2));
    TRGBImage canvas(701, 2);
    canvas.DrawFrom(*source, 0, 0, dmAdd);
    EXPECT_TRUE(canvas.IsEqual(*source));
}

TEST(ImageDrawing, Shapes)
{
    const auto column = [](int x, auto draw) {
        TGrayscaleImage image(13, 13);
        draw(image);
        return SamplesOf(*image.MakeExtracted(x, 0, 1, 13));
    };
    // 102 is 0.4 * 255. The outermost rows get 85, less than that, because the edge is softened.
    EXPECT_EQ(column(6,
                     [](auto& image) {
                         image.FillEllipse(6, 6, 3, 3, {1, 1, 1, 0.4});
                     }),
              (TSamples{0, 0, 0, 0, 85, 102, 102, 102, 85, 0, 0, 0, 0}));
    EXPECT_EQ(column(6, [](auto& image) { image.Ellipse(6, 6, 6, 6, 2, White); }),
              (TSamples{0, 234, 255, 32, 0, 0, 0, 0, 0, 32, 255, 234, 0}));
    // The corners may come in either order, and the fill reaches one row past them on both sides,
    // from 1 to 6.
    EXPECT_EQ(column(1, [](auto& image) { image.FillRectangle(5, 5, 2, 2, White); }),
              (TSamples{0, 255, 255, 255, 255, 255, 255, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(column(5, [](auto& image) { image.Rectangle(0, 0, 10, 10, 2, White); }),
              (TSamples{255, 255, 255, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0}));
    EXPECT_EQ(column(1, [](auto& image) { image.Line(0, 3, 0, 10, 2, White); }),
              (TSamples{0, 0, 153, 255, 255, 255, 255, 255, 255, 255, 255, 153, 0}));
}

TEST(ImageDrawing, ShapesComposeAlphaAndSurviveOddArguments)
{
    for (const TTarnImageClass imageClass : {TTarnImageClass::RGBAlpha, TTarnImageClass::RGBAlphaFloat}) {
        const auto image = CreateImage(imageClass, 4, 4);
        // A zero radius, a rectangle off the image and endpoints that are not finite must all
        // leave the pixel untouched.
        image->FillEllipse(1, 1, 0, 0, White);
        image->FillRectangle(-9, -9, -5, -5, White);
        image->Line(NAN, 0, INFINITY, 1e30, 1, White);
        EXPECT_EQ(image->GetColors(1, 1), TVector4());

        // A line of no length still draws a dot. Over a clear pixel it keeps its full red, because
        // the colour is divided by the composed alpha.
        image->Line(1, 1, 1, 1, 1, {1, 0, 0, 0.2});
        EXPECT_EQ(image->GetColors(1, 1), TVector4(1, 0, 0, 0.2));
    }
}

TEST(ImageDrawing, FloodFillSpreadsDiagonallyAmongNearColours)
{
    const auto image = ImageOf<TGrayscaleImage>(4, {0, 90, 90, 0, 90, 5, 90, 90});
    // A start outside the image, here x = 4 of width 4, fills nothing.
    image->FloodFill(4, 0, White, 1);
    // The threshold 0.1 is 25.5 in bytes, so the 5 at (1, 1) counts as near and is reached over
    // the corner. The 0 at (3, 0) is cut off by 90s.
    image->FloodFill(0, 0, White, 0.1);
    EXPECT_EQ(SamplesOf(*image), (TSamples{255, 90, 90, 0, 90, 255, 90, 90}));

    // At threshold 0 even the equal 90 next to the start is not near enough, so one pixel changes.
    image->FloodFill(1, 0, Black, 0);
    EXPECT_EQ(SamplesOf(*image), (TSamples{255, 0, 90, 0, 90, 255, 90, 90}));
}

} // namespace
} // namespace tarn
