#pragma once

#include "base/Errors.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Local files and directories, by name. Tests follow symbolic links.

namespace tarn {

struct EExeNameNotAvailable : EError {
    using EError::EError;
};

struct ERemoveFailed : EError {
    using EError::EError;
};

/// The full name of the running program's file.
std::string ExeName();

/// Anything but a directory, so also a pipe or a device.
bool FileExists(const std::string& fileName);
bool RegularFileExists(const std::string& fileName);
bool DirectoryExists(const std::string& directory);

struct TDirectoryEntry {
    std::string Name;
    bool Directory = false;
    bool Symlink = false;
    /// In bytes; 0 for a directory.
    uint64_t Size = 0;
};

/// Sorted by name; empty when the directory cannot be listed.
std::vector<TDirectoryEntry> ListDirectory(const std::string& directory);

/// The file or directory that the name would mean on Windows: the name itself if it exists, else one found with "/"
/// for "\" and ignoring case.
std::optional<std::string> FindFileIgnoringCase(const std::string& fileName);

/// A failure raises ERemoveFailed, or with `warning` only warns.
void CheckDeleteFile(const std::string& fileName, bool warning = false);

/// Makes the directory and its missing parents.
bool ForceDirectories(const std::string& directory);
void CheckForceDirectories(const std::string& directory);

/// Makes the directory and its missing parents for a file that is to go there. Unless Keep() is called once the file
/// is whole, those that it made go again with this, each as far as nothing else came into it: a write that fails
/// leaves the folders as they were.
class [[nodiscard]] TDirectoriesForFile {
public:
    /// Raises EError.
    explicit TDirectoriesForFile(const std::string& directory);
    TDirectoriesForFile(const TDirectoriesForFile&) = delete;
    TDirectoriesForFile& operator=(const TDirectoriesForFile&) = delete;
    ~TDirectoriesForFile();

    void Keep() { FMade.clear(); }

private:
    void RemoveMade();

    /// Outermost first.
    std::vector<std::string> FMade;
};

void CheckCopyFile(const std::string& source, const std::string& destination);

/// The absolute name, without "." and ".."; a final "/" stays. An empty name is the current directory, with a "/".
std::string ExpandFileNameFixed(std::string_view fileName);

/// `relativePath` taken from the directory `basePath`.
std::string CombinePaths(std::string_view basePath, std::string_view relativePath);

/// The first file, and the first executable one, of that name in the directories of PATH; empty when there is none.
std::string PathFileSearch(std::string_view name);
std::string FindExe(std::string_view name);

/// One of the user's folders by its XDG name, such as "PICTURES", with a final "/"; empty when it does not exist.
std::string GetUserPath(std::string_view folderId);
/// Where screenshots go; may be empty.
const std::string& SaveScreenPath();

/// Makes a new empty file in the temporary directory, which the caller is to delete, and returns its name.
std::string SystemTempFileName(std::string_view prefix);
std::string GetTempFileNameCheck();

/// The start of the names of any number of temporary files. It lies in a new directory that only this user can enter,
/// so nobody can plant a link under a name that is to come; the directory goes when the program ends, if it is empty.
std::string GetTempFileNamePrefix();

} // namespace tarn
