/*
 * Draws small images and compares exact pixels, mostly on a 64 x 64 screen. The nine colors of a 3
 * x 3 image tell which source pixel reached a place. Batching and rendering into an image are
 * states opened and closed by paired Begin and End calls, and the tests check that nested or
 * finished pairs leave the right target and viewport behind.
 */
#include "glbase/Primitives2D.h"
#include "glbase/drawable/ImagePersistent.h"
#include "glbase/drawable/Sprite.h"
#include "glbase/framebuffer/SaveScreen.h"
#include "images/ImageFiles.h"
#include "images/Register.h"
#include "support/OpenGL.h"
#include "support/TemporaryFolder.h"

namespace tarn {
namespace {

// For x and y from 0 to 2, red and green are 50, 150 or 250. Blue stays 255, so blue alone tells a
// drawn pixel from a black one.
TVector4Byte SliceColor(int x, int y)
{
    return TVector4Byte(50 + 100 * x, 50 + 100 * y, 255, 255);
}

std::unique_ptr<TRGBAlphaImage> NineColors()
{
    auto image = std::make_unique<TRGBAlphaImage>(3, 3);
    for (int i = 0; i < 9; ++i)
        image->Pixels()[i] = SliceColor(i % 3, i / 3);
    return image;
}

class DrawableImage : public TPipelinesTest {
protected:
    TDrawableImage Image{NineColors(), false};
};
TEST_ON_ALL_PIPELINES(DrawableImage);

TEST_P(DrawableImage, NineSlicesKeepTheirCornersAndTurnAsOneInABatch)
{
    TDrawableImage::BatchingBegin();
    // Half a turn about the center brings the bottom left slice to the top right, pixel (29, 29).
    // With borders of 1, the center slice covers 30 - 2 = 28 pixels each way.
    Image.SetRotation(3.14159265f);
    Image.Draw3x3({0, 0, 30, 30}, {1, 1, 1, 1});
    TDrawableImage::BatchingEnd();

    EXPECT_EQ(CountPixels(Context.Rect(), SliceColor(1, 1)), 28u * 28);
    EXPECT_EQ(CountPixels(Context.Rect(), SliceColor(0, 0)), 1u);
    EXPECT_EQ(ReadPixel(29, 29), SliceColor(0, 0));
    EXPECT_EQ(*SaveScreen_NoFlush({29, 29, 1, 1}, TColorBuffer::cbBack)->PixelPtr(0, 0), TVector3Byte(50, 50, 255));
}

TEST_P(DrawableImage, BatchingJoinsConsecutiveDraws)
{
    TDrawableImage other(NineColors());
    const auto drawCalls = [](std::initializer_list<TDrawableImage*> images) {
        TDrawableImage::Statistics = {};
        TDrawableImage::BatchingBegin();
        for (TDrawableImage* image : images)
            image->Draw(0, 0);
        TDrawableImage::BatchingEnd();
        return TDrawableImage::Statistics.DrawCalls;
    };
    EXPECT_EQ(drawCalls({&Image, &Image, &Image}), 1);
    // The other image in between breaks the batch twice. Joining the first and third draw would
    // change what covers what.
    EXPECT_EQ(drawCalls({&Image, &other, &Image}), 3);
    EXPECT_THROW(TDrawableImage::BatchingEnd(), EError);
}

TEST_P(DrawableImage, AnAlphaImageIsDrawnInItsColorIntoAnotherImage)
{
    TGrayscaleImage mask(2, 1);
    mask.SetTreatAsAlpha(true);
    // Pixel 0 has alpha 0 and leaves the target alone, while pixel 1 puts the full red of the
    // color there.
    mask.Pixels()[1] = 255;
    TDrawableImage glyph(&mask, false);
    glyph.SetColor({1, 0, 0, 1});

    Image.DrawFrom(glyph, {0, 0, 2, 1}, glyph.FloatRect());

    const auto expected = NineColors();
    expected->Pixels()[1] = {255, 0, 0, 255};
    EXPECT_TRUE(Image.GetContents(TTarnImageClass::RGBAlpha)->IsEqual(*expected));
    EXPECT_EQ(RenderContext->Viewport(), Context.Rect());
}

TEST_P(DrawableImage, RenderingIntoAnImageNestsAndThenTheWholeScreenIsDrawnOnAgain)
{
    TDrawableImage target(6, 6, TTarnImageClass::RGBAlpha, false);
    target.RenderToImageBegin();
    // DrawFrom targets an image that is already being rendered to. It must leave that outer state
    // in place, or the next rectangle would land elsewhere.
    target.DrawFrom(Image, {0, 0, 3, 3}, Image.FloatRect());
    DrawRectangle(TFloatRectangle(3, 3, 3, 3), White);
    target.RenderToImageEnd();

    const auto contents = target.GetContents(TTarnImageClass::RGBAlpha);
    EXPECT_EQ(*reinterpret_cast<const TVector4Byte*>(contents->PixelPtr(0, 0)), SliceColor(0, 0));
    EXPECT_EQ(*reinterpret_cast<const TVector4Byte*>(contents->PixelPtr(5, 5)), TVector4Byte(255, 255, 255, 255));

    DrawRectangle(FloatRectangle(Context.Rect()), White);
    EXPECT_EQ(CountPixels(Context.Rect(), {255, 255, 255, 255}), 64u * 64);
}

TEST_P(DrawableImage, TheAlphaTestAndTheClipLineLeavePixelsOut)
{
    auto pixels = NineColors();
    pixels->Pixels()[0].W = 100;
    pixels->Pixels()[1].W = 200;
    Image.Load(std::move(pixels));
    Image.SetAlpha(TAutoAlphaChannel::acTest);
    Image.SetClip(true);
    // Keeps points where 0.6 - y is not negative, so row 0 stays and row 2 goes. The
    // fixed-function pipeline draws row 2 all the same.
    Image.SetClipLine({0, -1, 0.6f});
    Image.Draw(0, 0);

    EXPECT_EQ(ReadPixel(0, 0).Z, 0);
    EXPECT_EQ(ReadPixel(1, 0).Z, 255);
    EXPECT_EQ(ReadPixel(1, 2).Z, GLFeatures->EnableFixedFunction ? 255 : 0);
}

TEST_P(DrawableImage, AControlsImageFlipsItsRegionUnlessItsSidesAreProtected)
{
    TTarnImagePersistent image;
    image.SetImage(NineColors());
    image.SetSmoothScaling(false);
    image.SetFlipHorizontal(true);
    // The region holds columns 1 and 2 of the bottom row, each stretched to 10 x 10 pixels.
    // Flipping puts column 2 on the left.
    image.SetRegion({1, 0, 2, 1});
    image.Draw({0, 0, 20, 10});
    EXPECT_EQ(CountPixels({0, 0, 10, 10}, SliceColor(2, 0)), 100u);
    EXPECT_EQ(CountPixels({10, 0, 10, 10}, SliceColor(1, 0)), 100u);

    image.SetRegion(TFloatRectangle::Empty());
    image.ProtectedSides().SetAllSides(1);
    // The scale is 12 / 3 = 4, so corners take 4 x 4 pixels and the center (60 - 8) x (12 - 8).
    // The flip is still set, yet the left corner stays on the left.
    image.SetProtectedSidesScaling(TProtectedSidesScaling::pssMatchHeight);
    image.Draw({0, 20, 60, 12});
    EXPECT_EQ(CountPixels({0, 20, 4, 4}, SliceColor(0, 0)), 16u);
    EXPECT_EQ(CountPixels(Context.Rect(), SliceColor(1, 1)), 52u * 4);
}

TEST_P(DrawableImage, ContentsComeBackInAnyClass)
{
    for (int stored = 0; stored < 8; ++stored) {
        auto pixel = CreateImage(TTarnImageClass(stored), 1, 1);
        pixel->SetColors(0, 0, 0, {0.4f, 0.4f, 0.4f, 1});
        Image.Load(std::move(pixel));

        for (int wanted = 0; wanted < 8; ++wanted) {
            const TTarnColor color = Image.GetContents(TTarnImageClass(wanted))->GetColors(0, 0, 0);
            EXPECT_NEAR(color.Y, 0.4, 0.01) << stored << " as " << wanted;
            EXPECT_EQ(color.W, 1) << stored << " as " << wanted;
        }
    }
}

TEST(ImagePersistent, SharesByUrlAndSurvivesAFailedLoad)
{
    RegisterImages();
    const TTemporaryFolder folder;
    const std::string url = folder.Path("icon@2x.png");
    SaveImage(*NineColors(), url);

    TTarnImagePersistent first, second;
    first.SetUrl(url);
    second.SetUrl(url);
    EXPECT_EQ(&first.DrawableImage(), &second.DrawableImage());

    // The failed load must keep both the old address and the scale of 2 that came from the @2x in
    // its name.
    EXPECT_THROW(first.SetUrl(folder.Path("missing.png")), EError);
    EXPECT_EQ(first.Url(), url);
    EXPECT_EQ(first.ScaleFromUrl(), 2);

    SaveImage(TRGBImage(5, 5), url);
    first.ReloadUrl();
    second.SetImage(NineColors());
    EXPECT_EQ(first.Width(), 5u);
    EXPECT_EQ(second.Width(), 3u);
}

TEST(Sprite, PlaysACustomAnimation)
{
    TDrawableImage sheet(128, 64, TTarnImageClass::RGB, false);
    TSprite sprite = TSprite::CreateFrameSize(&sheet, 8, 4, 32, 32, true, true);
    sprite.SwitchToAnimation(sprite.AddSpriteAnimation({{3, 0.1f}, {5, 0.2f}}));
    // One round lasts 0.1 + 0.2 = 0.3 seconds, so 0.31 wraps to 0.01 and shows frame 3 again.
    for (const auto& [time, frame] : {std::pair(0.05, 3u), {0.15, 5u}, {0.31, 3u}}) {
        sprite.SetTime(time);
        EXPECT_EQ(sprite.Frame(), frame);
    }

    sprite.TimeLoop = false;
    sprite.Update(10);
    EXPECT_FALSE(sprite.Playing());
    // Playback stops on the last frame, 5. That is column 5 % 4 = 1 in the second row from the
    // top, where y is 0.
    EXPECT_EQ(sprite.FrameRect(), TFloatRectangle(32, 0, 32, 32));
}

} // namespace
} // namespace tarn
