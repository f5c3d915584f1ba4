/*
 * Looks up embedded files by binary search, so Files must be sorted by name.
 */
#include "base/EmbeddedFiles.h"

#include "base/Errors.h"

#include <algorithm>

namespace tarn {

std::optional<std::string_view> TEmbeddedFiles::Find(std::string_view name) const
{
    const auto found = std::ranges::lower_bound(Files, name, {}, &TEmbeddedFile::Name);
    // The search stops at the first name not less than the one sought: with "a" and "c", looking
    // for "b" yields "c".
    if (found == Files.end() || found->Name != name)
        return std::nullopt;
    return found->Contents();
}

std::string_view TEmbeddedFiles::operator[](std::string_view name) const
{
    if (const auto contents = Find(name))
        return *contents;
    throw EInternalError("The file \"{}\" is not embedded", name);
}

} // namespace tarn
