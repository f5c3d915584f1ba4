/*
 * Lists directories through the FindFilesEvent of their protocol and reports the matching entries
 * to a callback. TSearch carries the mask, the options, the count and the stop flag through the
 * recursion. With ffReadAllFirst a first search only collects, and the callback runs afterwards.
 * SearchFileHard is separate: it finds the real spelling of one file's name.
 */
#include "base/url/FindFiles.h"

#include "base/Log.h"
#include "base/os/Files.h"
#include "base/text/Paths.h"
#include "base/url/Protocols.h"
#include "base/url/Uri.h"

#include <algorithm>

namespace tarn {
namespace {

// A protocol that is unknown or cannot list is logged and gives an empty list, so a search goes on
// with its other directories.
TFileInfoList ListThroughProtocol(std::string_view url, std::string_view mask)
{
    const std::string name = UriProtocol(url);
    const TRegisteredProtocol* protocol = FindRegisteredUrlProtocol(name);
    if (protocol && protocol->FindFilesEvent)
        return protocol->FindFilesEvent(url, mask);

    if (protocol)
        WritelnLog("FindFiles", "Searching inside filesystem with protocol {} not possible, ignoring path \"{}\"", name,
                   UriCaption(url));
    else
        WritelnLog("FindFiles", "URL protocol {} not known, not searching inside \"{}\"", name, UriCaption(url));
    return {};
}

struct TSearch {
    std::string_view Mask;
    bool FindDirectories;
    TFindFilesOptions Options;
    // Only a reference, so the callback has to outlive the search.
    const TFoundFileMethod& OnFound;
    size_t Count = 0;
    bool Stopped = false;

    void Search(std::string_view url)
    {
        const bool recursive = Options.Contains(TFindFilesOption::ffRecursive);
        const bool ownEntriesLast = Options.Contains(TFindFilesOption::ffDirContentsLast);

        if (recursive && ownEntriesLast)
            SearchSubdirectories(url);
        // Lists the directory a second time when recursive, because the mask applies to the
        // reported entries only: "*.png" would hide the subdirectory "textures".
        if (!Stopped)
            Report(ListThroughProtocol(url, Mask));
        if (recursive && !ownEntriesLast && !Stopped)
            SearchSubdirectories(url);
    }

    void SearchSubdirectories(std::string_view url)
    {
        // A link may lead back to where it lies.
        for (const TFileInfo& entry : ListThroughProtocol(url, "*"))
            if (entry.Directory && !entry.Symlink && !Stopped)
                Search(UriIncludeSlash(entry.Url));
    }

    void Report(const TFileInfoList& entries)
    {
        for (const TFileInfo& entry : entries) {
            if (Stopped || (entry.Directory && !FindDirectories))
                continue;
            // Counts the entry before the callback runs, so the one at which the search is stopped
            // is included.
            ++Count;
            if (OnFound)
                OnFound(entry, Stopped);
        }
    }
};

} // namespace

void SortUrls(TFileInfoList& files)
{
    // Compares the characters' codes, so "B" comes before "a".
    std::ranges::sort(files, {}, &TFileInfo::Url);
}

size_t FindFiles(std::string_view path, std::string_view mask, bool findDirectories, const TFoundFileMethod& onFound,
                 TFindFilesOptions options)
{
    TSearch search{mask, findDirectories, options, onFound};
    if (!options.Contains(TFindFilesOption::ffReadAllFirst)) {
        search.Search(path);
        return search.Count;
    }

    TFileInfoList found;
    // Ignores the stop flag, so everything is collected before the callback sees its first entry
    // and may change the directories.
    const auto collect = [&](const TFileInfo& file, bool&) { found.push_back(file); };
    FindFiles(path, mask, findDirectories, collect, options - TFindFilesOption::ffReadAllFirst);
    search.Report(found);
    // Counts all that was found, even when the callback stopped the report early.
    return found.size();
}

size_t FindFiles(std::string_view pathAndMask, bool findDirectories, const TFoundFileMethod& onFound,
                 TFindFilesOptions options)
{
    // Only the mask is decoded, as it is compared with plain names: "img%20*.png" has to match
    // "img 1.png". The path stays a URL.
    return FindFiles(ExtractFilePath(UriDeleteAnchor(pathAndMask)), UrlDecode(ExtractUriName(pathAndMask)),
                     findDirectories, onFound, options);
}

std::optional<std::string> SearchFileHard(std::string_view baseUrl, std::string_view name)
{
    const std::string protocol = UriProtocol(baseUrl);
    // These two protocols can answer that a name is missing. A name that exists, or may exist,
    // goes on to the next test and is returned as it was given.
    if ((protocol == "tarn-nx-contents" || protocol == "tarn-nx-save") &&
        !UriFileExists(std::string(baseUrl).append(name)))
        return std::nullopt;
    if (!protocol.empty() && protocol != "file")
        return std::string(name);

    const std::optional<std::string> found = FindFileIgnoringCase(UriToFilenameSafe(baseUrl).append(name));
    if (!found || !RegularFileExists(*found))
        return std::nullopt;

    // The name may lead through subdirectories.
    const std::vector<std::string_view> segments = SplitString(*found, '/');
    // One segment more than the name has separators. For "Tex/Wood.PNG", found as
    // "/data/tex/wood.png", that is 2, which gives "tex/wood.png".
    const size_t depth = std::min(SCharsCount(name, "/\\") + 1, segments.size());
    return GlueStrings(std::span(segments).last(depth), "/");
}

} // namespace tarn
