#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarn {

/// A name of a "mtllib" line, in which a backslash before a space or a tab makes it one of the name.
std::string UnescapedSpaces(std::string_view text);

/// The names of a "mtllib" line, parted by white space that no backslash escapes.
std::vector<std::string> LibraryNames(std::string_view line);

} // namespace tarn
