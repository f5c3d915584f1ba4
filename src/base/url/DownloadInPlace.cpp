/*
 * Gives a URL's bytes as a mapped file where the file protocol can map it, and as a copy in memory
 * otherwise.
 */
#include "base/url/DownloadInPlace.h"

#include "base/url/Download.h"
#include "base/url/FileProtocol.h"
#include "base/url/Uri.h"
#include "base/url/UrlReading.h"

namespace tarn {

TUrlBytes DownloadInPlace(std::string_view url)
{
    const TRegisteredProtocol* protocol = FindRegisteredUrlProtocol(UriProtocol(url));
    if (protocol && protocol->ReadEvent && !protocol->AsynchronousReader) {
        const TUrlReading reading(url, {});
        // Null for a file below 1048576 bytes, among other cases; the same reading then loads the
        // bytes.
        std::optional<TMappedFile> file = MapFileOfUrl(reading.Protocol(), reading.FinalUrl(), MinimumMappedFileSize);
        if (file)
            return TUrlBytes(std::move(*file));
        return TUrlBytes(reading.ReadNow().Bytes);
    }
    return TUrlBytes(Download(url));
}

} // namespace tarn
