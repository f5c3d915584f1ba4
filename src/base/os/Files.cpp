/*
 * Tests, lists, finds, creates and removes local files and directories by name, and makes
 * temporary ones. The existence tests go through StatusOf and the directory walks through
 * ForEachEntry, neither of which throws for a name that is missing or unreadable. The checks that
 * raise an error are layered on top of these. Temporary folders share one static
 * TPrivateDirectories, whose lock orders their making against a stop signal that deletes them.
 */
#include "base/os/Files.h"

#include "base/ApplicationProperties.h"
#include "base/Log.h"
#include "base/os/FileStreams.h"
#include "base/os/Platform.h"
#include "base/os/StopSignals.h"
#include "base/text/Paths.h"
#include "base/text/Strings.h"
#include "base/text/Unicode.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cwctype>
#include <filesystem>
#include <mutex>
#include <thread>

namespace tarn {
namespace {

namespace fs = std::filesystem;

/// The system would take such a name only up to the zero, and so act on another file.
bool HasZero(std::string_view name)
{
    return name.find('\0') != std::string_view::npos;
}

// Follows links, so a link whose target is gone counts as not found.
fs::file_status StatusOf(const std::string& name)
{
    std::error_code ignored;
    return HasZero(name) ? fs::file_status(fs::file_type::not_found) : fs::status(name, ignored);
}

template <class TVisitor>
void ForEachEntry(const std::string& directory, TVisitor visit)
{
    // An error ends the walk quietly: a directory that cannot be opened gives no visits, and one
    // that fails midway keeps those already made.
    if (HasZero(directory))
        return;
    std::error_code error;
    for (fs::directory_iterator entry(directory, error); !error && entry != end(entry); entry.increment(error))
        visit(*entry);
}

/// Folds the letters of all alphabets, whatever the user's locale. Going through upper case joins the four Turkish i's.
std::u32string FoldCase(std::string_view name)
{
    // Made once and kept. Where the system lacks this locale it is null, and LowerCase alone does
    // the folding.
    static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);

    std::u32string folded = Utf8ToCodePoints(LowerCase(name));
    // The final sigma "ς", for example, becomes "Σ" and then "σ", and so equals the sigma inside a
    // word.
    if (unicode)
        for (char32_t& c : folded)
            c = towlower_l(towupper_l(c, unicode), unicode);
    return folded;
}

/// Of several spellings, always the same one is chosen.
std::optional<std::string> FindEntryIgnoringCase(const std::string& directory, std::string_view name)
{
    // An exact match wins over other spellings and spares reading the directory. The name is
    // appended as it is, so `directory` must be empty or end in "/".
    if (exists(StatusOf(directory + std::string(name))))
        return std::string(name);

    const std::u32string wanted = FoldCase(name);
    std::optional<std::string> found;
    ForEachEntry(directory.empty() ? "." : directory, [&](const fs::directory_entry& entry) {
        const std::string_view candidate = ExtractFileName(entry.path().native());
        // The system lists entries in no fixed order, so the smallest by bytes is kept: "README"
        // wins over "Readme".
        if (FoldCase(candidate) == wanted && (!found || candidate < *found))
            found = candidate;
    });
    return found;
}

template <class TPredicate>
std::string SearchPath(std::string_view name, TPredicate accept)
{
    const std::string path = GetEnvironmentVariable("PATH");
    // The first match in the order of PATH wins. CombinePaths leaves an absolute name alone, so
    // such a name is tested as it stands.
    for (const std::string_view directory : CreateTokens(path, ':'))
        if (std::string fileName = CombinePaths(directory, name); RegularFileExists(fileName) && accept(fileName))
            return ExpandFileNameFixed(fileName);
    return {};
}

/// The desktop keeps the folders in lines such as XDG_PICTURES_DIR="$HOME/Pictures".
std::optional<std::string> ConfiguredUserPath(std::string_view folderId)
{
    std::string settings;
    try {
        settings = ReadFileBytes(SystemConfigDirectory(false) + "user-dirs.dirs");
    } catch (const EStreamError&) {
        // Without readable settings GetUserPath falls back to its default folder.
        return std::nullopt;
    }

    const std::string start = FormatDot("XDG_{}_DIR=\"", folderId);
    for (std::string_view rest = settings; !rest.empty();) {
        const std::string_view line = Trim(NextLine(rest));
        if (!IsPrefixSuffix(start, "\"", line))
            continue;

        constexpr std::string_view Home = "$HOME/";
        // The delimiter is added before the test for "$HOME/", so that a bare "$HOME" matches too.
        // "$HOME/Pictures" becomes "$HOME/Pictures/", and then the home directory followed by
        // "Pictures/".
        const std::string path = InclPathDelim(PrefixSuffixRemove(start, "\"", line));
        return path.starts_with(Home) ? HomeDirectory() + path.substr(Home.size()) : path;
    }
    return std::nullopt;
}

/// A name whose end mkstemp or mkdtemp is to make unique.
std::string TemporaryNamePattern(std::string_view prefix)
{
    // An unset TMPDIR, or one that names no directory, gives "/tmp". A relative one is made
    // absolute, so that the name still holds after the current directory changes.
    const std::string chosen = GetEnvironmentVariable("TMPDIR");
    return FormatDot("{}{}-XXXXXX", InclPathDelim(DirectoryExists(chosen) ? ExpandFileNameFixed(chosen) : "/tmp"),
                     ExtractFileName(prefix));
}

/// The folders that the program made for its own files. Those left empty go when it ends; those that hold what the
/// user is told of stay. A stop signal takes them all with what they hold, as nothing is left to use it then.
struct TPrivateDirectories {
    std::mutex Mutex;
    std::vector<std::string> Names;
    bool Stopped = false;
    // Declared last, so it is made after the members that its action uses and destroyed before
    // them.
    TStopAction RemoveOnStop{[this] {
        const std::lock_guard lock(Mutex);
        Stopped = true;
        for (const std::string& name : Names) {
            // Moved away first, so that no file that another thread is writing by its name comes in meanwhile.
            const std::string removed = name + "-stopped";
            std::error_code error;
            fs::rename(name, removed, error);
            fs::remove_all(error ? name : removed, error);
        }
    }};

    ~TPrivateDirectories()
    {
        // rmdir refuses a folder that still holds something, which is what keeps the user's files.
        for (const std::string& name : Names)
            rmdir(name.c_str());
    }
};

} // namespace

std::string ExeName()
{
    std::string name = ExeNameFromGetModule();
    if (name.empty())
        throw EExeNameNotAvailable("ExeName: Cannot obtain FileName of executable of this program");
    return name;
}

bool FileExists(const std::string& fileName)
{
    const fs::file_status status = StatusOf(fileName);
    // A missing name is not a directory either, so both tests are needed.
    return exists(status) && !is_directory(status);
}

bool RegularFileExists(const std::string& fileName)
{
    return is_regular_file(StatusOf(fileName));
}

bool DirectoryExists(const std::string& directory)
{
    return is_directory(StatusOf(directory));
}

std::vector<TDirectoryEntry> ListDirectory(const std::string& directory)
{
    std::vector<TDirectoryEntry> entries;
    ForEachEntry(directory, [&](const fs::directory_entry& entry) {
        // Kept apart from `ignored`: the fields are set in order, so with a shared code
        // is_directory would clear the error of file_size before Size looks at it.
        std::error_code noSize;
        std::error_code ignored;
        const uint64_t size = entry.file_size(noSize);
        entries.push_back({.Name = entry.path().filename(),
                           .Directory = entry.is_directory(ignored),
                           .Symlink = entry.is_symlink(ignored),
                           .Size = noSize ? 0 : size});
    });
    std::ranges::sort(entries, {}, &TDirectoryEntry::Name);
    return entries;
}

std::optional<std::string> FindFileIgnoringCase(const std::string& fileName)
{
    // Tested before the name is split, so a file that really has "\" in its name is found.
    if (exists(StatusOf(fileName)))
        return fileName;

    std::string found = SCharIs(fileName, 0, "/\\") ? "/" : "";
    for (const std::string_view segment : CreateTokens(fileName, "/\\")) {
        // The delimiter goes before the next segment, not after the last, so the result does not
        // end in one.
        if (!found.empty())
            found = InclPathDelim(found);
        const std::optional<std::string> entry = FindEntryIgnoringCase(found, segment);
        if (!entry)
            return std::nullopt;
        found += *entry;
    }

    // A directory lists a link even when its target is gone, so a match may still not exist. A
    // name without segments ends here too.
    if (!exists(StatusOf(found)))
        return std::nullopt;
    return found;
}

void CheckDeleteFile(const std::string& fileName, bool warning)
{
    // unlink also fails for a file that is not there, so deleting a missing file is reported like
    // any other failure.
    if (!HasZero(fileName) && unlink(fileName.c_str()) == 0)
        return;

    const std::string message = FormatDot("Cannot delete file \"{}\"", fileName);
    if (!warning)
        throw ERemoveFailed(message);
    WritelnWarning("File", message);
}

bool ForceDirectories(const std::string& directory)
{
    std::error_code ignored;
    if (!HasZero(directory))
        fs::create_directories(directory, ignored);
    // create_directories returns false for a directory that was there before, so the answer comes
    // from looking afterwards.
    return DirectoryExists(directory);
}

void CheckForceDirectories(const std::string& directory)
{
    if (!ForceDirectories(directory))
        throw EError("Cannot create directory \"{}\"", directory);
}

TDirectoriesForFile::TDirectoriesForFile(const std::string& directory)
{
    if (directory.empty())
        return;
    // Innermost first, as the walk goes upwards. If only "out" exists, "out/a/b" collects
    // "out/a/b" and "out/a", which are then made in reverse.
    std::vector<fs::path> missing;
    fs::path path = fs::path(directory).lexically_normal();
    // A final "/" leaves an empty last part; dropping it keeps the same directory from being
    // listed twice.
    if (!path.has_filename())
        path = path.parent_path();
    for (; !HasZero(directory) && !path.empty() && !exists(StatusOf(path)) && path != path.root_path();
         path = path.parent_path())
        missing.push_back(path);
    // One that another makes meanwhile is not ours to remove.
    for (auto each = missing.rbegin(); each != missing.rend(); ++each) {
        std::error_code error;
        if (fs::create_directory(*each, error))
            FMade.push_back(*each);
    }
    if (!DirectoryExists(directory)) {
        // A constructor that throws gets no destructor call, so what was made so far must go here.
        RemoveMade();
        throw EError("Cannot create directory \"{}\"", directory);
    }
}

TDirectoriesForFile::~TDirectoriesForFile()
{
    RemoveMade();
}

void TDirectoriesForFile::RemoveMade()
{
    // Innermost first, since rmdir takes only empty directories. One that something else came into
    // stays, and so do its parents.
    for (auto made = FMade.rbegin(); made != FMade.rend(); ++made)
        rmdir(made->c_str());
    FMade.clear();
}

void CheckCopyFile(const std::string& source, const std::string& destination)
{
    // The source is read whole before the destination is touched, so a failed read leaves the
    // destination as it was. The contents are copied, not the source's permissions.
    WriteFileBytes(destination, ReadFileBytes(source));
}

std::string ExpandFileNameFixed(std::string_view fileName)
{
    std::error_code noCurrentDirectory;
    // If the current directory is gone, this is empty and the name is taken from the root.
    const fs::path base = IsPathAbsolute(fileName) ? "/" : fs::current_path(noCurrentDirectory);
    // ".." is resolved in the text, without asking the disk: in "/home/u", "a/../b" gives
    // "/home/u/b" even if "a" is a link elsewhere.
    return ("/" / base / fileName).lexically_normal();
}

std::string CombinePaths(std::string_view basePath, std::string_view relativePath)
{
    if (IsPathAbsolute(relativePath))
        return std::string(relativePath);

    std::string base = basePath.empty() ? "" : InclPathDelim(basePath);
    // Only leading "./" and "../" are resolved. From "a/b" and "../c.png", the base "a/b/" loses
    // "b" and its delimiter, 4 - 1 - 1 = 2 characters remain, and the result is "a/c.png". With no
    // ordinary directory left to drop, "../" stays in the result.
    for (;;) {
        const std::string_view lastDirectory = ExtractFileName(ExclPathDelim(base));
        if (relativePath.starts_with("./")) {
            relativePath.remove_prefix(2);
        } else if (relativePath.starts_with("../") && !lastDirectory.empty() && !SpecialDirName(lastDirectory)) {
            relativePath.remove_prefix(3);
            base.resize(base.size() - lastDirectory.size() - 1);
        } else {
            return base.append(relativePath);
        }
    }
}

std::string PathFileSearch(std::string_view name)
{
    return SearchPath(name, [](const std::string&) { return true; });
}

std::string FindExe(std::string_view name)
{
    // A file that may not be executed is passed over, and the search goes on in the next
    // directory.
    return SearchPath(name, [](const std::string& fileName) { return access(fileName.c_str(), X_OK) == 0; });
}

std::string GetUserPath(std::string_view folderId)
{
    // "PICTURES" gives "Pictures", the folder in the home directory that is used when none is
    // configured.
    const std::string usualName = UpperCase(folderId.substr(0, 1)) + LowerCase(StringEnding(folderId, 1));
    const std::string path = ConfiguredUserPath(folderId).value_or(HomeDirectory() + usualName + '/');
    return IsPathAbsolute(path) && DirectoryExists(path) ? path : "";
}

const std::string& SaveScreenPath()
{
    // Looked up once, so a folder made or configured later is not noticed.
    static const std::string path = GetUserPath("PICTURES");
    return path;
}

std::string SystemTempFileName(std::string_view prefix)
{
    std::string name = TemporaryNamePattern(prefix);
    // mkstemp writes the unique ending into `name` and creates the file; the handle closes on
    // return and the file stays.
    const TFileHandle file(mkstemp(name.data()));
    OSCheck(static_cast<bool>(file), name);
    return name;
}

std::string GetTempFileNameCheck()
{
    return SystemTempFileName(ApplicationName());
}

std::string GetTempFileNamePrefix()
{
    static TPrivateDirectories directories;

    std::string name = TemporaryNamePattern(ApplicationName());
    // Held until the new folder is listed, so that a stop either finds it in Names or comes before
    // it is made.
    const std::lock_guard lock(directories.Mutex);
    // A folder made now would outlast the program, which a stop signal is ending.
    while (directories.Stopped)
        std::this_thread::sleep_for(std::chrono::hours(1));
    OSCheck(mkdtemp(name.data()) != nullptr, name);
    directories.Names.push_back(name);
    // Callers append their own endings to this. Each call makes another folder.
    return name + "/temp_";
}

} // namespace tarn
