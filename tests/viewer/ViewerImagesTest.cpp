/*
 * Checks the images built into the viewer against a table of their class and size, and checks that
 * a second request returns the same object. Images are asked for by their enumerator, with a flag
 * for the version of double size. The second test looks at single pixels of the light gizmo,
 * because the lights editor depends on where the light is in that picture. Both tests register the
 * base and the images before the first request.
 */
#include "viewer/ViewerImages.h"

#include "base/EnumNames.h"
#include "base/Register.h"
#include "images/Image.h"
#include "images/Register.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

using enum TViewerImage;
using enum TEncodedImageClass;

TEST(ViewerImages, EachHasItsClassSizeAndNameAndIsReadOnce)
{
    RegisterBase();
    RegisterImages();
    struct TCase {
        TViewerImage Name;
        TTarnImageClass Class;
        uint32_t Width, Height;
    };
    const TCase cases[] = {
        {ButtonDisabled, GrayscaleAlpha, 8, 256},
        {ButtonFocused, GrayscaleAlpha, 8, 256},
        {ButtonNormal, GrayscaleAlpha, 8, 256},
        {ButtonPressed, GrayscaleAlpha, 8, 256},
        {Panel, GrayscaleAlpha, 4, 256},
        {TooltipArrow, RGBAlpha, 48, 24},
        {Animations, RGBAlpha, 22, 22},
        {Tarn_game_engine_icon, RGBAlpha, 38, 38},
        {Donate_heart, RGBAlpha, 256, 243},
        {Examine, RGBAlpha, 26, 22},
        {Fly, RGBAlpha, 19, 22},
        {Light_gizmo, RGBAlpha, 256, 256},
        {Nav2d, RGBAlpha, 26, 22},
        {Open, RGBAlpha, 25, 22},
        {Screenshot, RGBAlpha, 25, 22},
        {Walk, RGBAlpha, 16, 22},
        {Warning_icon, RGBAlpha, 25, 22},
        {Examine_tooltip, RGB, 638, 286},
        {Walk_fly_tooltip, RGB, 738, 419},
        {Icon, RGBAlpha, 256, 256},
    };
    // A new enumerator fails here until the table has a row for it.
    ASSERT_EQ(std::size(cases), EnumCount<TViewerImage>);
    for (const TCase& c : cases) {
        SCOPED_TRACE(EnumName(c.Name));
        const TTarnImage& image = ViewerImage(c.Name);
        EXPECT_EQ(image.Class(), c.Class);
        EXPECT_EQ(image.Width(), c.Width);
        EXPECT_EQ(image.Height(), c.Height);
        EXPECT_EQ(image.Url(), "embedded-image:/" + std::string(EnumName(c.Name)));
        // Compares addresses: the second request must return the same object, not an equal copy.
        EXPECT_EQ(&ViewerImage(c.Name), &image);
        // Depends on the order of the enumerators: those after Panel have a version of double
        // size. Examine, 26 by 22, becomes 52 by 44.
        if (c.Name > Panel) {
            const TTarnImage& doubled = ViewerImage(c.Name, true);
            EXPECT_EQ(doubled.Class(), c.Class);
            EXPECT_EQ(doubled.Width(), 2 * c.Width);
            EXPECT_EQ(doubled.Height(), 2 * c.Height);
        }
    }
}

TEST(ViewerImages, TheLightOfTheGizmoIsAtItsHotSpot)
{
    RegisterBase();
    RegisterImages();
    // The lights editor puts the pixel (58.5, 87.5), counted from the bottom left, at the light.
    for (const bool doubled : {false, true}) {
        const TTarnImage& gizmo = ViewerImage(Light_gizmo, doubled);
        const int scale = doubled ? 2 : 1;
        const auto at = [&](float x, float y) {
            // The cast drops the fraction: (58.5, 87.5) is read at pixel (58, 87), and at (117,
            // 175) in the doubled image.
            const uint8_t* pixel = gizmo.PixelPtr(int(x * scale), int(y * scale));
            return TVector4Byte(pixel[0], pixel[1], pixel[2], pixel[3]);
        };
        const TVector4Byte light = at(58.5f, 87.5f);
        EXPECT_EQ(light, TVector4Byte(245, 166, 35, 255)) << doubled;
        // Amber all round it, and not where the picture is upside down.
        for (const TVector2 offset : {TVector2(4, 0), TVector2(-4, 0), TVector2(0, 4), TVector2(0, -4)})
            EXPECT_EQ(at(58.5f + offset.X, 87.5f + offset.Y), light) << doubled;
        // The mirrored height is 168.5. A flipped picture would have its amber light there, where
        // this one is fully transparent.
        EXPECT_EQ(at(58.5f, 256 - 87.5f).W, 0) << doubled;
    }
}

} // namespace
} // namespace tarn
