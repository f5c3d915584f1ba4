#pragma once

#include <exception>
#include <string>
#include <string_view>

// What nodes say about the entries of their "url" fields.

namespace tarn {

/// `subject` is what was being loaded: "texture", "shader source".
std::string UrlLoadErrorText(const std::exception& error, std::string_view subject, std::string_view url);

/// Warns when the entry, as the file has it, is an absolute file name.
void WarnIfAbsoluteFileName(std::string_view entry);

} // namespace tarn
