#include "base/url/UrlReading.h"

#include "base/ApplicationProperties.h"
#include "base/Log.h"
#include "base/PlainMessage.h"
#include "base/stream/Gzip.h"
#include "base/url/DataDirectories.h"
#include "base/url/Uri.h"

namespace tarn {

TUrlReading::TUrlReading(std::string_view url, TStreamOptions options) : FUrl(url), FOptions(options)
{
    if (UriProtocolIs(url, "tarn-data") || UriProtocolIs(url, "tarn-config"))
        FResolvedUrl = ResolveTarnUrl(url);
    if (LogAllLoading)
        WritelnLog("Loading", "\"{}\"", UriDisplay(FinalUrl()));

    const std::string name = UriProtocol(FinalUrl());
    FProtocol = FindRegisteredUrlProtocol(name);
    if (!FProtocol)
        throw EDownloadError("Downloading from protocol \"{}\" is not supported", name);
    if (!FProtocol->AsynchronousReader && !FProtocol->ReadEvent)
        throw EDownloadError("Cannot read URLs with protocol \"{}\"", name);
}

TUrlContents TUrlReading::ReadNow() const
{
    try {
        TUrlContents contents = FProtocol->ReadEvent(FinalUrl());
        contents.Bytes = ApplyStreamOptions(std::move(contents.Bytes), FOptions);
        return contents;
    } catch (const std::exception& error) {
        throw EDownloadError(DownloadErrorMessage(FUrl, error));
    }
}

std::string ApplyStreamOptions(std::string bytes, TStreamOptions options)
{
    if (options.Contains(TStreamOption::soGzip))
        return GzipDecompress(bytes);
    return bytes;
}

std::string DownloadErrorMessage(std::string_view url, const std::exception& cause)
{
    // A file is not downloaded, and what failed to open or read it says which it is.
    if (const std::string protocol = UriProtocol(url); protocol.empty() || protocol == "file")
        return PlainMessage(cause);
    return FormatDot("Error when downloading \"{}\": {}", UriDisplay(url), PlainMessage(cause));
}

void CheckFileAccessSafe(std::string_view url)
{
    if (!ApplicationProperties().FileAccessSafe)
        WritelnWarning("",
                       "Using \"{}\" before the application's initialize event was called. This is not reliable on "
                       "mobile platforms (Android, iOS). It usually happens when a file is opened while a module is "
                       "being started; do it in the application's initialize event instead.",
                       url);
}

} // namespace tarn
