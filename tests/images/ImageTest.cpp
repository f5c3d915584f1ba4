/*
 * Checks the core of the image classes: sizes, the kind of alpha channel, conversion between
 * classes and operations on colours. Byte and float classes go through the same operations, and
 * the expected numbers fix how they round and clamp. Several tests also check that a refused
 * operation leaves the image as it was, or that the last layer of a volume is reached.
 */
#include "SmallImages.h"
#include "images/ImageErrors.h"
#include "support/Errors.h"

namespace tarn {
namespace {

using enum TEncodedImageClass;
using enum TAlphaChannel;

TEST(Image, SizesThatNoMemoryHoldsAreRefusedAndChangeNothing)
{
    const auto image = ImageOf<TRGBAlphaImage>(1, {1, 2, 3, 4});
    // 2^62 pixels of 4 bytes are 2^64 bytes, which wraps to 0 in 64 bits. The size must be checked
    // before it is used.
    EXPECT_THROW(image->SetSize(1u << 30, 1u << 30, 1u << 2), EImageTooLarge);
    EXPECT_THROW(image->SetSize(1u << 20, 1u << 20), EImageTooLarge);
    // The refused calls must not have stored their sizes: setting the size the image already has
    // keeps its pixels.
    image->SetSize(1, 1);
    EXPECT_EQ(SamplesOf(*image), (TSamples{1, 2, 3, 4}));

    image->SetSize(4, 0);
    EXPECT_TRUE(image->IsEmpty());
    // An image without pixels still remembers its width, and so does its copy.
    EXPECT_EQ(image->MakeCopy()->Width(), 4u);
}

TEST(Image, AlphaChannelLooksAtEveryLayer)
{
    TRGBAlphaImage bytes(2, 2, 2);
    // Alpha within 5 of the end still counts as a plain yes or no, so 250 gives acTest. A single
    // 249, here in the last layer, makes it acBlending.
    bytes.ClearAlpha(250);
    EXPECT_EQ(bytes.AlphaChannel(), acTest);
    bytes.PixelPtr(1, 1, 1)->W = 249;
    EXPECT_EQ(bytes.AlphaChannel(), acBlending);

    for (const TTarnImageClass imageClass : {GrayscaleAlphaFloat, RGBAlphaFloat}) {
        const auto floats = CreateImage(imageClass, 2, 1);
        EXPECT_TRUE(floats->HasAlpha());
        floats->SetColors(1, 0, 0, {0.5, 0.5, 0.5, 0.99});
        EXPECT_EQ(floats->AlphaChannel(), acTest);
        floats->SetColors(1, 0, 0, {0, 0, 0, 0.5});
        EXPECT_EQ(floats->AlphaChannel(), acBlending);
    }

    const auto gray = ImageOf<TGrayscaleImage>(1, {128});
    EXPECT_EQ(gray->AlphaChannel(), acNone);
    gray->SetTreatAsAlpha(true);
    // The copy must carry the flag, without which a grayscale image has no alpha.
    EXPECT_EQ(gray->MakeCopy()->AlphaChannel(), acBlending);
}

TEST(Image, ConvertsBetweenClasses)
{
    const auto rgba = ImageOf<TRGBAlphaImage>(2, {255, 0, 0, 7, 255, 255, 255, 51});
    rgba->SetUrl("a.png");
    EXPECT_EQ(SamplesOf(*rgba->MakeConverted<TGrayscaleAlphaImage>()), (TSamples{53, 7, 255, 51}));
    // White is 255 / 256 when the gray is computed in floats, but a full 255 in bytes.
    EXPECT_EQ(rgba->MakeConverted<TGrayscaleAlphaFloatImage>()->Pixels()[1], TVector2(255 / 256.0, 0.2));
    EXPECT_EQ(rgba->MakeConverted<TRGBImage>()->Url(), "a.png[Assigned to TRGBImage]");
    EXPECT_EQ(SamplesOf(*ImageOf<TGrayscaleImage>(1, {9})->MakeConverted<TRGBAlphaImage>()), (TSamples{9, 9, 9, 255}));

    TRGBFloatImage floats(1, 1);
    floats.Clear(TVector3(1.5, -0.2, 0.5));
    // Bytes clamp 1.5 and -0.2 to the ends, and 127.5 becomes 128. The gray 63 is that of the
    // clamped colour. Float classes keep such values as they are.
    EXPECT_EQ(SamplesOf(*floats.MakeConverted<TRGBImage>()), (TSamples{255, 0, 128}));
    EXPECT_EQ(SamplesOf(*floats.MakeConverted<TGrayscaleImage>()), TSamples{63});
    EXPECT_EQ(floats.MakeConverted<TRGBAlphaFloatImage>()->Pixels()[0], TVector4(1.5, -0.2, 0.5, 1));

    EXPECT_ERROR(rgba->Assign(TGrayscaleFloatImage(5, 5)), EImageAssignmentError,
                 "from TGrayscaleFloatImage to TRGBAlphaImage");
    // The width is still 2, not 5, so the pair of classes is refused before anything is resized.
    EXPECT_EQ(rgba->Width(), 2u);
}

TEST(Image, AnAlphaMaskConvertsToItsColour)
{
    const auto mask = ImageOf<TGrayscaleImage>(1, {51});
    mask->SetTreatAsAlpha(true);
    mask->SetColorWhenTreatedAsAlpha({255, 0, 0});

    // A class without alpha gets the bare colour, and the mask's 51 is lost.
    EXPECT_EQ(SamplesOf(*mask->MakeConverted<TRGBImage>()), (TSamples{255, 0, 0}));
    EXPECT_EQ(SamplesOf(*mask->MakeConverted<TRGBAlphaImage>()), (TSamples{255, 0, 0, 51}));
    EXPECT_EQ(SamplesOf(*mask->MakeConverted<TGrayscaleAlphaImage>()), (TSamples{53, 51}));
    // The float class receives the gray of the mask's colour in all three channels, not the red.
    const float gray = 53 / 255.0f;
    EXPECT_EQ(mask->MakeConverted<TRGBAlphaFloatImage>()->Pixels()[0], TVector4(gray, gray, gray, 0.2));
}

TEST(Image, SetsClearsAndInvertsColours)
{
    TGrayscaleImage gray(1, 1);
    gray.SetColorRGB(0, 0, {1, 0, 0});
    // Red set as floats rounds to 54, while red cleared as bytes is cut down to 53. The two ways
    // to gray are not interchangeable.
    EXPECT_TRUE(gray.IsClear(54));
    gray.Clear(TVector4Byte(255, 0, 0, 255));
    EXPECT_TRUE(gray.IsClear(53));

    TRGBAlphaImage rgba(2, 2, 3);
    rgba.Clear(TVector4Byte(0, 100, 255, 7));
    rgba.InvertColors();
    // Alpha 7 is left out of the inversion.
    EXPECT_TRUE(rgba.IsClear({255, 155, 0, 7}));
    rgba.SetColors(1, 1, 2, {0.5, 1.2, -0.1, 1});
    EXPECT_FALSE(rgba.IsClear({255, 155, 0, 7}));
    EXPECT_EQ(rgba.GetColors(1, 1, 2), TVector4(128 / 255.0f, 1, 0, 1));

    TGrayscaleFloatImage floats(1, 1);
    floats.Pixels()[0] = 1.5;
    floats.InvertColors();
    // 1 - 1.5 is negative and stops at 0.
    EXPECT_EQ(floats.Pixels()[0], 0);
    EXPECT_ERROR(floats.Clear(Black), EInternalError,
                 "Clear method not implemented for the image class TGrayscaleFloat");
}

TEST(Image, ChangesColoursButNotAlpha)
{
    const auto image = ImageOf<TRGBAlphaImage>(1, {200, 100, 50, 128});
    image->PremultiplyAlpha();
    // The second call must do nothing; otherwise 100 would be halved again.
    image->PremultiplyAlpha();
    EXPECT_EQ(SamplesOf(*image), (TSamples{100, 50, 25, 128}));

    TMatrix3 redToGreen{};
    // Data[0] says what red contributes: 3 times itself to green, so 300 stops at 255, and half to
    // blue. The other entries are 0, so the old green and blue vanish.
    redToGreen.Data[0] = {0, 3, 0.5};
    image->TransformRGB(redToGreen);
    EXPECT_EQ(SamplesOf(*image), (TSamples{0, 255, 50, 128}));

    // Stripping clears the channels other than green. The blue 50 would otherwise raise the gray
    // of 182 that the next call puts into blue.
    image->StripToChannelRGB(1);
    image->ConvertToChannelRGB(2);
    EXPECT_EQ(SamplesOf(*image), (TSamples{0, 0, 182, 128}));
    EXPECT_ERROR(image->StripToChannelRGB(3), EInternalError, "Channel must be 0, 1 or 2");
}

TEST(Image, InterpolatesOnlyMatchingImages)
{
    const auto image = ImageOf<TRGBImage>(1, {0, 0, 200});
    image->LerpWith(0.5, *ImageOf<TRGBImage>(1, {255, 1, 100}));
    // Halves round to the even neighbour: 127.5 becomes 128, but 0.5 becomes 0.
    EXPECT_EQ(SamplesOf(*image), (TSamples{128, 0, 150}));

    EXPECT_THROW(image->LerpWith(0.5, TRGBImage(2, 1)), EImageLerpDifferentSizes);
    EXPECT_THROW(TRGBImage(1, 1, 2).LerpWith(0.5, *image), EImageLerpDifferentSizes);
    EXPECT_THROW(image->LerpWith(0.5, TRGBAlphaImage(1, 1)), EImageLerpInvalidClasses);
}

TEST(Image, CombinesImages)
{
    // The first image is the map. White takes the second image whole, while pure red averages to a
    // third over its channels: 30 / 3 = 10 red and 20 blue. The single-pixel images serve both
    // pixels of the map.
    const auto combined =
        TRGBImage::CreateCombined(*ImageOf<TRGBImage>(2, {255, 255, 255, 255, 0, 0}),
                                  *ImageOf<TRGBImage>(1, {30, 0, 0}), *ImageOf<TRGBImage>(1, {0, 0, 30}));
    EXPECT_EQ(SamplesOf(*combined), (TSamples{30, 0, 0, 10, 0, 20}));

    TRGBAlphaImage composed;
    // The alpha image must match the colours in size.
    EXPECT_THROW(composed.Compose(*combined, TGrayscaleImage(1, 1)), ECheckFailed);
    composed.Compose(*combined, *ImageOf<TGrayscaleImage>(2, {1, 2}));
    EXPECT_EQ(SamplesOf(composed), (TSamples{30, 0, 0, 1, 10, 0, 20, 2}));
    // (30, 0, 0) differs from the given colour by 2, 2 and 0. The tolerance includes its limit, so
    // this pixel gets alpha 0 and the other 255.
    composed.AlphaDecide({28, 2, 0}, 2, 0, 255);
    EXPECT_EQ(SamplesOf(composed), (TSamples{30, 0, 0, 0, 10, 0, 20, 255}));
}

} // namespace
} // namespace tarn
