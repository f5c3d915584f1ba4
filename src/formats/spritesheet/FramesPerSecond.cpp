/*
 * Swaps an unusable animation rate for the current one and logs a warning.
 */
#include "formats/spritesheet/FramesPerSecond.h"

#include "base/Log.h"

#include <cmath>

namespace tarn {

float CheckedFramesPerSecond(float value, float current, std::string_view category, std::string_view displayUrl)
{
    // NaN already fails the comparison; isfinite is needed for positive infinity.
    if (value > 0 && std::isfinite(value))
        return value;
    WritelnWarning(category, "Invalid frames per second ({}) in \"{}\", using {}", value, displayUrl, current);
    return current;
}

} // namespace tarn
