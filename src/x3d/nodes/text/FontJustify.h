#pragma once

#include <cstdint>

namespace tarn {

/// Which part of a text lies at the origin. Across the lines, `fjFirst` is the baseline of the first and `fjBegin` its
/// top; along a line the two are the same.
enum class TX3DFontJustify : uint8_t { fjFirst, fjBegin, fjMiddle, fjEnd };

} // namespace tarn
