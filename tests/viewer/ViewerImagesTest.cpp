#include "viewer/ViewerImages.h"

#include "base/EnumNames.h"
#include "base/Register.h"
#include "images/Image.h"
#include "images/Register.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

using enum TViewerImage;
using enum TTarnImageClass;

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
    ASSERT_EQ(std::size(cases), EnumCount<TViewerImage>);
    for (const TCase& c : cases) {
        SCOPED_TRACE(EnumName(c.Name));
        const TTarnImage& image = ViewerImage(c.Name);
        EXPECT_EQ(image.Class(), c.Class);
        EXPECT_EQ(image.Width(), c.Width);
        EXPECT_EQ(image.Height(), c.Height);
        EXPECT_EQ(image.Url(), "embedded-image:/" + std::string(EnumName(c.Name)));
        EXPECT_EQ(&ViewerImage(c.Name), &image);
        if (c.Name > Panel) {
            const TTarnImage& doubled = ViewerImage(c.Name, true);
            EXPECT_EQ(doubled.Class(), c.Class);
            EXPECT_EQ(doubled.Width(), 2 * c.Width);
            EXPECT_EQ(doubled.Height(), 2 * c.Height);
        }
    }
}

} // namespace
} // namespace tarn
