#pragma once

#include <string>
#include <string_view>

// File names as text; nothing here looks at the disk. A view that is returned points into the name that was given.

namespace tarn {

/// The part after the last "/".
std::string_view ExtractFileName(std::string_view path);

/// The part up to and with the last "/".
std::string_view ExtractFilePath(std::string_view path);

/// The last extension, with its dot; empty when the name has none.
std::string_view ExtractFileExt(std::string_view path);

std::string_view DeleteFileExt(std::string_view path);

/// The name without its directory and its extension.
std::string_view ExtractOnlyFilename(std::string_view path);

/// With, and without, a final "/".
std::string InclPathDelim(std::string_view path);
std::string_view ExclPathDelim(std::string_view path);

constexpr bool IsPathAbsolute(std::string_view path)
{
    return path.starts_with('/');
}

constexpr bool SpecialDirName(std::string_view name)
{
    return name == "." || name == "..";
}

} // namespace tarn
