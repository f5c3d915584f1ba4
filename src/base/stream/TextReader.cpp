/*
 * Sets up a reader over the caller's text, or over a download that it owns.
 */
#include "base/stream/TextReader.h"

#include "base/text/Unicode.h"
#include "base/url/Download.h"

namespace tarn {

TTarnTextReader::TTarnTextReader(std::string_view text) : FRest(PrefixRemove(Utf8ByteOrderMark, text)) {}

TTarnTextReader TTarnTextReader::FromUrl(std::string_view url)
{
    auto text = std::make_unique<const std::string>(Download(url));
    // The reader's view points into the heap string, which stays in place when its pointer is
    // moved.
    TTarnTextReader reader(*text);
    reader.FDownloaded = std::move(text);
    return reader;
}

} // namespace tarn
