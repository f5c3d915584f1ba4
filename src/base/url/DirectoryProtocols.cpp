/*
 * Lets tarn-data and tarn-config URLs be tested for existence and listed through the events of a
 * registered protocol. The handlers resolve the URL and ask about the real one, except that
 * tarn-data is answered from the prepared listing when that is to be considered.
 */
#include "base/url/DirectoryProtocols.h"

#include "base/url/DataDirectories.h"
#include "base/url/DirectoryInformation.h"
#include "base/url/Uri.h"

namespace tarn {
namespace {

using TEntry = TDirectoryInformation::TEntry;

/// Empty when an override leads back to the protocol that it stands for.
std::string RealUrl(std::string_view url)
{
    // With the config override set to "tarn-data:/", for example, a config URL resolves to a
    // tarn-data one, and asking about that would lead back to these handlers.
    std::string resolved = ResolveTarnUrl(url);
    return UriProtocolIs(resolved, "tarn-data") || UriProtocolIs(resolved, "tarn-config") ? "" : resolved;
}

TUriExists RealUrlExists(std::string_view url)
{
    return UriExists(RealUrl(url));
}

TFileInfoList ListRealUrl(std::string_view url, std::string_view mask)
{
    TFileInfoList files;
    if (const std::string real = RealUrl(url); !real.empty())
        FindFiles(real, mask, true, [&](const TFileInfo& file, bool&) { files.push_back(file); });
    return files;
}

TUriExists DataExists(std::string_view url)
{
    if (!ConsiderDataDirectoryInformation())
        return RealUrlExists(url);

    // DataDirectoryInformation may return null, so it is used only after the check above.
    const TEntry* entry = DataDirectoryInformation()->FindEntry(UrlToRelativePath(url));
    if (!entry)
        return TUriExists::ueNotExists;
    return entry->IsDirectory ? TUriExists::ueDirectory : TUriExists::ueFile;
}

TFileInfoList ListData(std::string_view url, std::string_view mask)
{
    if (!ConsiderDataDirectoryInformation())
        return ListRealUrl(url, mask);

    // FindEntry ignores case, while the mask below is compared with the exact case of the names.
    const TEntry* directory = DataDirectoryInformation()->FindEntry(UrlToRelativePath(url));
    if (!directory)
        return {};

    TFileInfoList files;
    // Only direct children are listed, directories before files. The names are stored unescaped,
    // hence the UrlEncode, and the URLs stay under `url` instead of showing the real location.
    for (const std::vector<TEntry>* entries : {&directory->Directories, &directory->Files})
        for (const TEntry& entry : *entries)
            if (!entry.Name.empty() && IsWild(entry.Name, mask, TCase::Sensitive))
                files.push_back({.Name = entry.Name,
                                 .Url = UriIncludeSlash(url) + UrlEncode(entry.Name),
                                 .Directory = entry.IsDirectory,
                                 .Size = entry.Size});
    return files;
}

TFileInfoList ListConfig(std::string_view url, std::string_view mask)
{
    TFileInfoList files = ListRealUrl(url, mask);
    // The search ran on real URLs; this puts the results back under the protocol that the caller
    // asked about.
    for (TFileInfo& file : files)
        file.Url = MaybeUseTarnConfigProtocol(file.Url);
    return files;
}

} // namespace

TRegisteredProtocol TarnDataProtocol()
{
    return {.ExistsEvent = DataExists, .FindFilesEvent = ListData};
}

TRegisteredProtocol TarnConfigProtocol()
{
    return {.ExistsEvent = RealUrlExists, .FindFilesEvent = ListConfig};
}

} // namespace tarn
