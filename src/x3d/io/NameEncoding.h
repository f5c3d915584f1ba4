#pragma once

#include <string>
#include <string_view>

// Other formats allow names that X3D does not. Encoded, they survive saving and loading.

namespace tarn {

/// A name that every version can read. One that is such already stays as it is.
std::string EncodeX3DName(std::string_view name);

/// The name that `EncodeX3DName` was given.
std::string DecodeX3DName(std::string_view name);

} // namespace tarn
