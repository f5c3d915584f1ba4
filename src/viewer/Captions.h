#pragma once

#include <string>
#include <string_view>

namespace tarn {

/// At most `maxLength` characters, each run of white space made its first character: a longer text is cut, and ends
/// in "...".
std::string SForCaption(std::string_view text, size_t maxLength);

} // namespace tarn
