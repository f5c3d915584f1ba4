/*
 * Paints a background in one colour or with a tinted theme image, and can swallow input so that it
 * goes no further.
 */
#include "ui/controls/RectangleControl.h"

#include "glbase/Primitives2D.h"
#include "math/persistent/ValueProperties.h"

namespace tarn {

const TComponentClass& TTarnRectangleControl::StaticClass()
{
    using T = TTarnRectangleControl;
    static const auto description = DescribeComponent<T, TTarnUserInterface>({
        ColorProperty<&T::Color, &T::SetColor>("ColorPersistent", White).Basic(),
    });
    return description;
}

bool TTarnRectangleControl::Press(const TInputPressRelease& event)
{
    // The base class is asked first, so its own handling runs even when input is intercepted; in
    // the other order, || would skip it.
    return TTarnUserInterface::Press(event) || FInterceptInput;
}

bool TTarnRectangleControl::Release(const TInputPressRelease& event)
{
    return TTarnUserInterface::Release(event) || FInterceptInput;
}

bool TTarnRectangleControl::Motion(const TInputMotion& event)
{
    return TTarnUserInterface::Motion(event) || FInterceptInput;
}

void TTarnRectangleControl::Render()
{
    TTarnUserInterface::Render();
    const TFloatRectangle rect = RenderRect();
    if (rect.IsEmpty())
        return;

    // FColor serves both ways, as the tint of the image or as the fill itself.
    if (FUseThemeImage)
        Theme().Draw(rect, FThemeImage, UIScale(), FColor);
    else
        DrawRectangle(rect, FColor);
}

} // namespace tarn
