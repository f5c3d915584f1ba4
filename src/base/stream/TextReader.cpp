#include "base/stream/TextReader.h"

#include "base/text/Unicode.h"
#include "base/url/Download.h"

namespace tarn {

TTarnTextReader::TTarnTextReader(std::string_view text) : FRest(PrefixRemove(Utf8ByteOrderMark, text)) {}

TTarnTextReader TTarnTextReader::FromUrl(std::string_view url)
{
    auto text = std::make_unique<const std::string>(Download(url));
    TTarnTextReader reader(*text);
    reader.FDownloaded = std::move(text);
    return reader;
}

std::string_view TTarnTextReader::Readln()
{
    // Two searches for one character each are quicker than one for either, on the long texts of large models.
    const std::string_view untilNewline = FRest.substr(0, FRest.find('\n'));
    const std::string_view line = untilNewline.substr(0, untilNewline.find('\r'));
    FRest.remove_prefix(line.size());

    if (FRest.starts_with("\r\n") || FRest.starts_with("\n\r"))
        FRest.remove_prefix(2);
    else if (!FRest.empty())
        FRest.remove_prefix(1);
    return line;
}

} // namespace tarn
