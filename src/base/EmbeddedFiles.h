#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace tarn {

struct TEmbeddedFile {
    /// From the embedded folder, with "/" between the levels.
    std::string_view Name;
    const char* Begin;
    const char* End;

    std::string_view Contents() const { return {Begin, End}; }
};

/// Files that the build has put into the program: see tarn_embed in cmake/Embed.cmake.
struct TEmbeddedFiles {
    /// Sorted by name.
    std::span<const TEmbeddedFile> Files;

    std::optional<std::string_view> Find(std::string_view name) const;
    /// The contents of a file that must be there; raises EInternalError if it is not.
    std::string_view operator[](std::string_view name) const;
};

} // namespace tarn
