#pragma once

#include <string>
#include <string_view>

// What nodes say about the entries of their "url" fields.

namespace tarn {

/// Warns when the entry, as the file has it, is an absolute file name.
void WarnIfAbsoluteFileName(std::string_view entry);

} // namespace tarn
