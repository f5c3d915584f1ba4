#pragma once

#include "base/EnumSet.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarn {

struct TFileInfo {
    /// Without any path.
    std::string Name;
    /// Empty unless the entry is a local file.
    std::string AbsoluteName;
    std::string Url;
    bool Directory = false;
    bool Symlink = false;
    /// In bytes; 0 for a directory and where it is not known.
    uint64_t Size = 0;
};

using TFileInfoList = std::vector<TFileInfo>;

void SortUrls(TFileInfoList& files);

enum class TFindFilesOption {
    /// Searches the subdirectories too, whatever their names, but not linked ones.
    ffRecursive,
    /// A directory's own entries come after those of its subdirectories.
    ffDirContentsLast,
    /// The whole search is done before the first entry is reported.
    ffReadAllFirst
};
using TFindFilesOptions = TEnumSet<TFindFilesOption>;

/// Setting `stopSearch` ends the whole search.
using TFoundFileMethod = std::function<void(const TFileInfo& file, bool& stopSearch)>;

/// Reports the entries of a directory (a URL; empty for the current one) whose names match a mask with "*" and "?",
/// and returns their number. `onFound` may be empty. Local names match ignoring case. A directory that cannot be listed
/// has no entries.
size_t FindFiles(std::string_view path, std::string_view mask, bool findDirectories, const TFoundFileMethod& onFound,
                 TFindFilesOptions options = {});

/// The mask is the last segment of the URL.
size_t FindFiles(std::string_view pathAndMask, bool findDirectories, const TFoundFileMethod& onFound,
                 TFindFilesOptions options = {});

/// How a file's name is really spelt in the directory `baseUrl`, which ends with "/", allowing a difference in case.
/// Only local files can be looked for: under other protocols the name counts as found.
std::optional<std::string> SearchFileHard(std::string_view baseUrl, std::string_view name);

} // namespace tarn
