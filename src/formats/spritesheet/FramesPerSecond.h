#pragma once

#include <string_view>

namespace tarn {

/// `value` when it can time an animation, being positive and finite; else `current`, after a warning. Any other rate
/// would make an animation that never ends, or runs backwards.
float CheckedFramesPerSecond(float value, float current, std::string_view category, std::string_view displayUrl);

} // namespace tarn
