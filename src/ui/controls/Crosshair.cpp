/*
 * Draws one theme image, picked by shape and tinted with the control's colour, over its whole
 * rectangle. The constructor centres the control in its parent and gives it a starting size, and
 * StaticClass declares the same values as defaults. Render asks ImageType on each call, so a
 * changed shape shows at the next drawing.
 */
#include "ui/controls/Crosshair.h"

#include "math/persistent/ValueProperties.h"

namespace tarn {

using enum THorizontalPosition;
using enum TVerticalPosition;

const TComponentClass& TTarnCrosshair::StaticClass()
{
    using T = TTarnCrosshair;
    // The size and anchor defaults have to match what the constructor sets; otherwise a new
    // crosshair would differ from its declared defaults.
    static const auto description = DescribeComponent<T, TTarnUserInterface>({
        Property<&T::Shape, &T::SetShape>("Shape").WithDefault(TTarnCrosshairShape::csCross).Basic(),
        Property<&T::Width, &T::SetWidth>("Width").WithDefault(DefaultSize).Layout(),
        Property<&T::Height, &T::SetHeight>("Height").WithDefault(DefaultSize).Layout(),
        Property<&T::HorizontalAnchorSelf, &T::SetHorizontalAnchorSelf>("HorizontalAnchorSelf")
            .WithDefault(hpMiddle)
            .Layout(),
        Property<&T::HorizontalAnchorParent, &T::SetHorizontalAnchorParent>("HorizontalAnchorParent")
            .WithDefault(hpMiddle)
            .Layout(),
        Property<&T::VerticalAnchorSelf, &T::SetVerticalAnchorSelf>("VerticalAnchorSelf")
            .WithDefault(vpMiddle)
            .Layout(),
        Property<&T::VerticalAnchorParent, &T::SetVerticalAnchorParent>("VerticalAnchorParent")
            .WithDefault(vpMiddle)
            .Layout(),
        ColorProperty<&T::Color, &T::SetColor>("ColorPersistent", White).Basic(),
    });
    return description;
}

TTarnCrosshair::TTarnCrosshair()
{
    Anchor(hpMiddle);
    Anchor(vpMiddle);
    SetWidth(DefaultSize);
    SetHeight(DefaultSize);
}

TThemeImage TTarnCrosshair::ImageType() const
{
    // Any shape other than csCrossRect gets tiCrosshair1.
    return FShape == TTarnCrosshairShape::csCrossRect ? TThemeImage::tiCrosshair2 : TThemeImage::tiCrosshair1;
}

void TTarnCrosshair::Render()
{
    TTarnUserInterface::Render();
    Theme().Draw(RenderRect(), ImageType(), UIScale(), FColor);
}

} // namespace tarn
