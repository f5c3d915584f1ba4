/*
 * Implements reading, writing, existence checks and directory listing for local files, each
 * starting by turning the URL into a file name. Reading and existence checks accept a name that
 * differs in case, while writing takes the name as it is spelt. FileProtocol bundles these
 * handlers, and MapFileOfUrl offers a mapped alternative to the read handler.
 */
#include "base/url/FileProtocol.h"

#include "base/Log.h"
#include "base/os/FileStreams.h"
#include "base/os/Files.h"
#include "base/text/Paths.h"
#include "base/url/Uri.h"
#include "base/url/UrlReading.h"

namespace tarn {
namespace {

/// Empty when the URL names no file.
std::string FileToRead(std::string_view url)
{
    const std::string fileName = UriToFilenameSafe(url);
    // When the search finds nothing, the name asked for is kept, so that the error of the read
    // that follows can name it.
    return fileName.empty() ? fileName : FindFileIgnoringCase(fileName).value_or(fileName);
}

TDirectoriesForFile MakeFoldersFor(const std::string& directory, const std::string& fileName)
{
    try {
        return TDirectoriesForFile(directory);
    } catch (const EError&) {
        throw EError("Cannot create directory \"{}\" for filename \"{}\"", directory, fileName);
    }
}

/// A file in folders that are made for it, which go again when it is not written whole.
class TFileInNewFolders : public TOutputStream {
public:
    // The folders are made before FFile is opened in them, as members are initialised in the order
    // of their declaration.
    TFileInNewFolders(const std::string& directory, const std::string& fileName)
        : FFolders(MakeFoldersFor(directory, fileName)), FFile(fileName)
    {}

protected:
    void Deliver(std::string_view bytes) override
    {
        FFile.Write(bytes);
        FFile.Flush();
    }

    void Commit() override
    {
        FFile.Close();
        // Reached only when Close has succeeded; if that raises, the new folders are not kept.
        FFolders.Keep();
    }

private:
    /// Before the file, which is to be gone when they are removed.
    TDirectoriesForFile FFolders;
    TFileWriter FFile;
};

TUrlContents ReadFile(std::string_view url)
{
    CheckFileAccessSafe(url);
    const std::string fileName = FileToRead(url);
    if (fileName.empty())
        throw EDownloadError("Cannot convert URL \"{}\" to filename", url);
    return {ReadFileBytes(fileName), UriMimeType(url)};
}

std::unique_ptr<TOutputStream> WriteFile(std::string_view url)
{
    const std::string fileName = UriToFilenameSafe(url);
    if (fileName.empty())
        throw ESaveError("Cannot convert URL to a filename: \"{}\"", url);

    const std::string directory(ExtractFilePath(fileName));
    // An empty directory means a bare file name in the current directory, for which there is
    // nothing to make.
    if (directory.empty() || DirectoryExists(directory))
        return std::make_unique<TFileWriter>(fileName);
    return std::make_unique<TFileInNewFolders>(directory, fileName);
}

TUriExists Exists(std::string_view url)
{
    const std::string fileName = UriToFilenameSafe(url);
    if (fileName.empty()) {
        WritelnWarning("UriExists value for empty URL is not defined");
        return TUriExists::ueUnknown;
    }

    const std::optional<std::string> found = FindFileIgnoringCase(fileName);
    if (!found)
        return TUriExists::ueNotExists;
    return DirectoryExists(*found) ? TUriExists::ueDirectory : TUriExists::ueFile;
}

TFileInfoList ListFiles(std::string_view url, std::string_view mask)
{
    const std::string name = UriToFilenameSafe(url);
    // An empty URL stands for the current directory. Another URL that gives no file name must not
    // be taken for it, so it lists nothing.
    if (name.empty() && !url.empty())
        return {};
    // Ends with a delimiter, so an entry's name can simply be appended: "/models/" and "a.png"
    // give "/models/a.png".
    const std::string directory = InclPathDelim(ExpandFileNameFixed(name));

    TFileInfoList files;
    for (const TDirectoryEntry& entry : ListDirectory(directory))
        if (IsWild(entry.Name, mask, TCase::Ignore))
            files.push_back({.Name = entry.Name,
                             .AbsoluteName = directory + entry.Name,
                             .Url = FilenameToUriSafe(directory + entry.Name),
                             .Directory = entry.Directory,
                             .Symlink = entry.Symlink,
                             .Size = entry.Size});
    return files;
}

} // namespace

std::optional<TMappedFile> MapFileOfUrl(const TRegisteredProtocol& protocol, std::string_view url, size_t minimumSize)
{
    using TRead = TUrlContents (*)(std::string_view);
    // Compares the handler itself and not the protocol's name, so a protocol that reads in another
    // way is never bypassed by mapping. The target is null when ReadEvent holds something other
    // than a plain function of this type.
    const TRead* read = protocol.ReadEvent.target<TRead>();
    if (!read || *read != &ReadFile)
        return std::nullopt;
    const std::string fileName = FileToRead(url);
    if (fileName.empty())
        return std::nullopt;
    std::optional<TMappedFile> file = TMappedFile::Open(fileName, minimumSize);
    // Checked only for a file that was mapped: for one that was not, DownloadInPlace goes on to
    // ReadFile, which makes the check itself.
    if (file)
        CheckFileAccessSafe(url);
    return file;
}

TRegisteredProtocol FileProtocol()
{
    return {.ReadEvent = ReadFile, .WriteEvent = WriteFile, .ExistsEvent = Exists, .FindFilesEvent = ListFiles};
}

} // namespace tarn
