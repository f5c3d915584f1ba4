/*
 * Reads and writes the whole contents of URLs through the handlers registered for their protocols.
 * A read calls the protocol's ReadEvent at once through TUrlReading, or runs a TTarnDownload and
 * waits for it; a write gets its stream from WriteEvent. Existence is asked of ExistsEvent, and
 * the search for a free file name is built on that answer.
 */
#include "base/url/Download.h"

#include "base/stream/Gzip.h"
#include "base/url/AsynchronousDownload.h"
#include "base/url/DataDirectories.h"
#include "base/url/Uri.h"
#include "base/url/UrlReading.h"

namespace tarn {

std::string BlockingDownloadsRefusal =
    "Downloading network resources (from \"http\" or \"https\" protocols) synchronously is not enabled. Set the "
    "global EnableBlockingDownloads to true, or use an asynchronous TTarnDownload.";

namespace {

// Turns an asynchronous download into a blocking call. ForceSynchronous has to be set before
// Start, and an error status becomes an exception, so a caller never gets the contents of a failed
// download.
TUrlContents WaitForDownload(std::string_view url, TStreamOptions options)
{
    TTarnDownload download;
    download.SetUrl(std::string(url));
    download.SetOptions(options);
    download.ForceSynchronous = true;
    download.Start();
    download.WaitForFinish();

    if (download.Status() == TDownloadStatus::dsError)
        throw EDownloadError(download.ErrorMessage());
    return {download.TakeContents(), download.MimeType()};
}

} // namespace

std::string Download(std::string_view url, TStreamOptions options)
{
    return DownloadWithMimeType(url, options).Bytes;
}

TUrlContents DownloadWithMimeType(std::string_view url, TStreamOptions options)
{
    const TRegisteredProtocol* protocol = FindRegisteredUrlProtocol(UriProtocol(url));
    // Unknown protocols, those without a ReadEvent and those with an AsynchronousReader all go to
    // WaitForDownload.
    if (protocol && protocol->ReadEvent && !protocol->AsynchronousReader)
        return TUrlReading(url, options).ReadNow();
    return WaitForDownload(url, options);
}

std::unique_ptr<TOutputStream> UrlSaveStream(std::string_view url, TStreamOptions options)
{
    const std::string resolved = ResolveTarnUrl(url);
    // Taken from the resolved URL, as resolving may change the protocol; WriteEvent gets the
    // resolved URL too.
    const std::string name = UriProtocol(resolved);

    const TRegisteredProtocol* protocol = FindRegisteredUrlProtocol(name);
    if (!protocol)
        throw ESaveError("Saving of URL with protocol \"{}\" not possible", name);
    if (!protocol->WriteEvent)
        throw EDownloadError("Cannot write URLs with protocol \"{}\"", name);
    if (options.Contains(TStreamOption::soGzip))
        throw EZlibError("Writing gzip data is not implemented");
    return protocol->WriteEvent(resolved);
}

void StreamSaveToFile(std::string_view bytes, std::string_view url)
{
    const std::unique_ptr<TOutputStream> stream = UrlSaveStream(url);
    stream->Write(bytes);
    // Closing is what puts the content at the URL; when Write raises, this is not reached.
    stream->Close();
}

TUriExists UriExists(std::string_view url)
{
    const TRegisteredProtocol* protocol = FindRegisteredUrlProtocol(UriProtocol(url));
    if (url.empty() || !protocol)
        return TUriExists::ueNotExists;
    return protocol->ExistsEvent ? protocol->ExistsEvent(url) : TUriExists::ueUnknown;
}

bool UriFileExists(std::string_view url)
{
    const TUriExists exists = UriExists(url);
    return exists == TUriExists::ueFile || exists == TUriExists::ueUnknown;
}

std::string FileNameAutoInc(std::string_view prefix, std::string_view suffixWithPattern)
{
    // The pattern often holds a model's name, in which any other "%" is just a character.
    constexpr std::string_view Counter = "%d";
    // Only the last "%d" of the suffix counts: "a%d_%d.png" gives "a%d_0.png", then "a%d_1.png".
    const size_t at = suffixWithPattern.rfind(Counter);
    if (at == std::string_view::npos)
        throw EInternalError("No counter in the file name pattern \"{}\"", suffixWithPattern);

    for (uint64_t number = 0;; ++number) {
        std::string name = FormatDot("{}{}{}{}", prefix, suffixWithPattern.substr(0, at), number,
                                     suffixWithPattern.substr(at + Counter.size()));
        const TUriExists exists = UriExists(name);
        // Unknown counts as free, or the loop would never end for a protocol without ExistsEvent.
        // A directory of that name counts as taken.
        if (exists == TUriExists::ueNotExists || exists == TUriExists::ueUnknown)
            return name;
    }
}

std::string FileNameAutoInc(std::string_view pattern)
{
    return FileNameAutoInc({}, pattern);
}

} // namespace tarn
