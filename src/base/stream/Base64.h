#pragma once

#include <string>
#include <string_view>

namespace tarn {

enum class TBase64Layout {
    OneLine,
    /// Lines of 76 characters, with CR LF between them.
    Lines
};

std::string EncodeBase64(std::string_view bytes, TBase64Layout layout = TBase64Layout::OneLine);

/// Skips every character that is not of the alphabet.
std::string DecodeBase64(std::string_view text);

} // namespace tarn
