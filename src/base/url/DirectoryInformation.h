#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarn {

/// The names and sizes of all that is in a directory, for where listing it is slow or impossible.
class TDirectoryInformation {
public:
    /// A file, or a directory with its content.
    struct TEntry {
        /// Without any path; empty for the root.
        std::string Name;
        bool IsDirectory = false;
        /// Of a file, in bytes.
        uint64_t Size = 0;
        std::vector<TEntry> Directories;
        std::vector<TEntry> Files;
    };

    struct TSum {
        /// The root counts too.
        uint64_t DirsCount = 0;
        uint64_t FilesCount = 0;
        uint64_t FilesSize = 0;

        bool operator==(const TSum&) const = default;
    };

    /// These two replace the tree; when they fail there is none.
    void Generate(std::string_view pathUrl);
    void LoadFromFile(std::string_view url);

    /// Raises when there is no tree.
    void SaveToFile(std::string_view url) const;

    /// The entry at an unescaped path from the root, ignoring case, or null. Raises when there is no tree.
    const TEntry* FindEntry(std::string_view path) const;

    TSum Sum() const;

private:
    std::optional<TEntry> FRootDirectory;
};

/// While this is above 0, the listing of the data directory is not used.
inline int DisableDataDirectoryInformation = 0;

/// The listing that the data directory carries in "auto_generated/TarnDataInformation.xml", or null. It is read on
/// first use; a local one that is damaged raises, every time.
const TDirectoryInformation* DataDirectoryInformation();

/// Whether "tarn-data" URLs are to be searched and tested in that listing.
bool ConsiderDataDirectoryInformation();

} // namespace tarn
