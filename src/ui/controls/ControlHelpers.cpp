/*
 * Draws a tinted image between a begin and an end call, with a scope guard that makes the end call
 * even when drawing throws.
 */
#include "ui/controls/ControlHelpers.h"

#include "base/Guards.h"
#include "glbase/drawable/ImagePersistent.h"

namespace tarn {

void DrawUiImage(TTarnImagePersistent& image, const TFloatRectangle& rect, float uiScale, const TTarnColor& tint)
{
    image.DrawUiBegin(uiScale);
    const TScopeExit end = [&] { image.DrawUiEnd(); };
    image.SetColor(image.Color() * tint);
    image.Draw(rect);
}

} // namespace tarn
