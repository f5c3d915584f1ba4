/*
 * Keeps an archive as a map from path to content, where content is either the index of an entry
 * still packed in the reader or bytes that were written. Opening fills the map with indexes, so an
 * entry is unpacked when Read asks for it; writing fills it with bytes, which Save packs in one
 * go. A registered URL protocol leads to the same map through handlers bound to the object.
 * Streams handed out by WriteUrl point back to the archive, and the archive lists them, so that
 * either side may end first.
 */
#include "base/zip/Zip.h"

#include "base/Log.h"
#include "base/os/Files.h"
#include "base/text/Paths.h"
#include "base/url/Protocols.h"
#include "base/url/Uri.h"

#include <utility>

namespace tarn {
namespace {

/// Some archivers store the separators of Windows.
std::string NormalPath(std::string_view path)
{
    return SReplaceChars(path, '\\', '/');
}

} // namespace

/// A stream that becomes a file of the archive when it is closed.
class TTarnZip::TPendingFile : public TMemoryStream {
public:
    TPendingFile(TTarnZip& zip, std::string pathInZip) : FZip(&zip), FPathInZip(std::move(pathInZip))
    {
        zip.FPendingFiles.push_back(this);
    }

    ~TPendingFile() override { Detach(); }

    void Abandon()
    {
        WritelnWarning("", "Unfinished writing to ZIP file \"{}\", aborting because TTarnZip is destroyed", FPathInZip);
        Detach();
    }

protected:
    void Commit() override
    {
        // FZip is null once the archive was destroyed or this stream has committed. Closing the
        // archive alone does not reset it, and then Write does the refusing.
        if (!FZip)
            throw EZipNotOpen("Cannot write to ZIP, it is not open for writing");
        FZip->Write(FPathInZip, TakeContents());
        Detach();
    }

private:
    void Detach()
    {
        // FZip is cleared in the same step that removes the list entry, so a second call, such as
        // the destructor's after Commit, does nothing.
        if (FZip)
            std::erase(std::exchange(FZip, nullptr)->FPendingFiles, this);
    }

    TTarnZip* FZip;
    std::string FPathInZip;
};

TTarnZip::~TTarnZip()
{
    // Abandon removes the stream from the list, which is what ends this loop; iterating over the
    // list would break as it shrinks.
    while (!FPendingFiles.empty())
        FPendingFiles.front()->Abandon();
    UnregisterUrlProtocol();
}

void TTarnZip::Open(std::string_view url)
{
    if (const std::string fileName = UriToFilenameSafe(url); RegularFileExists(fileName))
        OpenReader(TZipReader::FromFile(fileName));
    else
        OpenBytes(Download(url));
}

void TTarnZip::OpenBytes(std::string bytes)
{
    OpenReader(TZipReader::FromBytes(std::move(bytes)));
}

void TTarnZip::OpenReader(std::unique_ptr<TZipReader> reader)
{
    // The new reader was built before this call, so an archive that cannot be opened throws while
    // the former content is still in place.
    Close();
    FReader = std::move(reader);
    FIsOpenRead = true;

    const std::vector<std::string>& names = FReader->Names();
    for (size_t i = 0; i < names.size(); ++i)
        if (!NormalPath(names[i]).ends_with('/'))
            AddFile(names[i], i);
}

void TTarnZip::OpenEmpty()
{
    Close();
    FIsOpenWrite = true;
}

void TTarnZip::Close()
{
    FIsOpenRead = FIsOpenWrite = false;
    FReader.reset();
    FFiles.clear();
    FContents.clear();
    FSpellings.clear();
    FDirectories.clear();
}

void TTarnZip::AddFile(std::string_view pathInZip, TContent content)
{
    const std::string path = NormalPath(pathInZip);
    // A path met again gets the new content but keeps its place in FFiles, so no path is listed
    // twice. Among entries with equal paths, the last one is the one that is read.
    if (!FContents.insert_or_assign(path, std::move(content)).second)
        return;

    FFiles.push_back(path);
    FSpellings.emplace(path, path);
    // Each slash yields the directory before it: "a/b/c.png" adds "a" and "a/b".
    for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1))
        FDirectories.emplace(path, 0, slash);
}

std::string TTarnZip::Read(std::string_view pathInZip)
{
    if (!IsOpenRead())
        throw EZipNotOpen("Cannot read from ZIP, it is not open for reading");

    std::string path = NormalPath(pathInZip);
    // An exact match wins over one in another case, so "A.png" and "a.png" can both be read if
    // both exist.
    if (!FContents.contains(path)) {
        const auto spelling = FSpellings.find(path);
        if (spelling == FSpellings.end())
            throw EZipError("The specified file was not found (path in zip: {})", pathInZip);
        path = spelling->second;
    }

    const TContent& content = FContents.at(path);
    const size_t* index = std::get_if<size_t>(&content);
    return index ? FReader->Read(*index) : std::get<std::string>(content);
}

void TTarnZip::RequireWritable() const
{
    if (!IsOpenWrite())
        throw EZipNotOpen("Cannot write to ZIP, it is not open for writing");
}

void TTarnZip::Write(std::string_view pathInZip, std::string bytes)
{
    RequireWritable();
    AddFile(pathInZip, std::move(bytes));
}

void TTarnZip::WriteFromUrl(std::string_view pathInZip, std::string_view url)
{
    RequireWritable();
    AddFile(pathInZip, Download(url));
}

void TTarnZip::Save(std::string_view url)
{
    if (!IsOpenWrite())
        throw EZipNotOpen("Cannot save ZIP, it is not open for writing");

    std::vector<TZipEntry> entries;
    // The entries only point into FFiles and FContents, which must stay unchanged until WriteZip
    // returns. std::get is sure to find bytes, because indexes come from OpenReader alone, and
    // that leaves the archive closed for writing.
    for (const std::string& path : FFiles)
        entries.push_back({path, std::get<std::string>(FContents.at(path))});
    StreamSaveToFile(WriteZip(entries), url);
    FIsOpenRead = true;
}

void TTarnZip::RegisterUrlProtocol(std::string_view protocol)
{
    if (!FRegisteredUrlProtocol.empty())
        throw EError("Cannot register ZIP as URL protocol \"{}\", already registered \"{}\"", protocol,
                     FRegisteredUrlProtocol);

    TRegisteredProtocol handlers;
    // The handlers hold this object's address, hence the destructor has to unregister them.
    handlers.ReadEvent = [this](auto url) { return TUrlContents{Read(UrlToRelativePath(url)), UriMimeType(url)}; };
    handlers.WriteEvent = std::bind_front(&TTarnZip::WriteUrl, this);
    handlers.ExistsEvent = std::bind_front(&TTarnZip::UrlExists, this);
    handlers.FindFilesEvent = std::bind_front(&TTarnZip::ListUrl, this);
    tarn::RegisterUrlProtocol(protocol, std::move(handlers));
    FRegisteredUrlProtocol = protocol;
}

void TTarnZip::UnregisterUrlProtocol()
{
    if (!FRegisteredUrlProtocol.empty())
        tarn::UnregisterUrlProtocol(std::exchange(FRegisteredUrlProtocol, {}));
}

std::unique_ptr<TOutputStream> TTarnZip::WriteUrl(std::string_view url)
{
    RequireWritable();
    return std::make_unique<TPendingFile>(*this, UrlToRelativePath(url));
}

TUriExists TTarnZip::UrlExists(std::string_view url) const
{
    const std::string path = UrlToRelativePath(url);
    if (FContents.contains(path))
        return TUriExists::ueFile;
    // The empty path is the root, a directory even in an empty archive.
    return path.empty() || FDirectories.contains(ExclPathDelim(path)) ? TUriExists::ueDirectory
                                                                      : TUriExists::ueNotExists;
}

TFileInfoList TTarnZip::ListUrl(std::string_view url, std::string_view mask) const
{
    const std::string base = UriIncludeSlash(url);
    const std::string prefix = UrlToRelativePath(base);

    TFileInfoList entries;
    // These are views into FFiles, which this method does not change. A directory is listed once,
    // however many files it has.
    std::unordered_set<std::string_view> seenDirectories;
    for (const std::string_view path : FFiles) {
        if (!path.starts_with(prefix))
            continue;

        // For the prefix "ui/", the path "ui/icons/a.png" leaves "icons/a.png": the name "icons"
        // is shorter than the rest, so it is a directory. "ui/b.png" leaves "b.png", which is all
        // name and so a file.
        const std::string_view rest = path.substr(prefix.size());
        const std::string_view name = rest.substr(0, rest.find('/'));
        const bool directory = name.size() < rest.size();
        // A directory without a name would have the URL of its parent, and send a search round in circles.
        if (name.empty() || !IsWild(name, mask, TCase::Sensitive) ||
            (directory && !seenDirectories.insert(name).second))
            continue;
        entries.push_back({.Name = std::string(name), .Url = base + UrlEncode(name), .Directory = directory});
    }
    return entries;
}

} // namespace tarn
