#pragma once

#include "x3d/Version.h"

#include <string>
#include <string_view>

// Other formats allow names that X3D does not. Encoded, they survive saving and loading.

namespace tarn {

/// A name that every version can read. One that is such already stays as it is.
std::string EncodeX3DName(std::string_view name);

/// The same for a place in the classic encoding where a keyword would not pass for a name: that of a prototype, a
/// field, a profile or a component.
std::string EncodeX3DIdentifier(std::string_view name, const TX3DVersion& version);

/// The name that either of them was given.
std::string DecodeX3DName(std::string_view name);

} // namespace tarn
