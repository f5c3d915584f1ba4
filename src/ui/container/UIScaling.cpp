/*
 * Works out how many pixels a unit takes, from the reference size, the dots per inch or an
 * explicit factor.
 */
#include "ui/container/UIScaling.h"

#include "base/Log.h"

#include <algorithm>

namespace tarn {
namespace {

double ScaleToReference(TUIScaling scaling, double referenceWidth, double referenceHeight, double width, double height)
{
    // Turns the reference when one size is wide and the other tall: 1600 x 900 on a 900 x 1600
    // surface becomes 900 x 1600, and the scale is 1. Square sizes give a product of 0 and are
    // left alone.
    if (scaling == TUIScaling::usEncloseReferenceSizeAutoOrientation &&
        std::min({width, height, referenceWidth, referenceHeight}) > 0 &&
        (width - height) * (referenceWidth - referenceHeight) < 0)
        std::swap(referenceWidth, referenceHeight);

    const bool byWidth = referenceWidth != 0 && width > 0;
    const bool byHeight = referenceHeight != 0 && height > 0;
    // With one usable direction, that one decides; with none, the scale is 1.
    if (!byWidth)
        return byHeight ? height / referenceHeight : 1;
    if (!byHeight)
        return width / referenceWidth;

    // For a reference of 1600 x 900 on 800 x 900 the ratios are 0.5 and 1: enclosing takes 0.5,
    // fitting takes 1. The braces matter, as minmax of two plain arguments would return references
    // to temporaries.
    const auto [smaller, larger] = std::minmax({width / referenceWidth, height / referenceHeight});
    return scaling == TUIScaling::usFitReferenceSize ? larger : smaller;
}

} // namespace

float InternalCalculateUIScale(TUIScaling scaling, float referenceWidth, float referenceHeight, float explicitScale,
                               float dpi, float width, float height)
{
    if (UsesReferenceSize(scaling))
        return ScaleToReference(scaling, referenceWidth, referenceHeight, width, height);

    if (scaling == TUIScaling::usDpiScale) {
        WritelnLog("UI scaling", "Using dots (pixels) per inch {:.2f} ({:.2f} * default {:.2f})", dpi, dpi / DefaultDpi,
                   DefaultDpi);
        return dpi / DefaultDpi;
    }
    return scaling == TUIScaling::usExplicitScale ? explicitScale : 1;
}

} // namespace tarn
