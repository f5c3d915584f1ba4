#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarn {

/// Converts text from a character set such as "UTF-16LE" or "ISO-8859-9", of which one code takes `unitSize` bytes.
/// Codes that stand for nothing become the replacement character. None when the system does not know the set.
std::optional<std::string> TryConvertToUtf8(std::string_view bytes, const std::string& charset, size_t unitSize);

/// Text that begins with the byte-order mark of UTF-16 or UTF-32, in either byte order, as UTF-8 that begins with the
/// mark of UTF-8. None for other text, which is left as it is.
std::optional<std::string> TryMarkedUnicodeToUtf8(std::string_view bytes);

/// Text from a file that does not tell its character set. What is not UTF-8 already is taken to be in the Turkish code
/// page of Windows, which has nearly all West European letters too.
std::string EightBitToUtf8(std::string_view bytes);

} // namespace tarn
