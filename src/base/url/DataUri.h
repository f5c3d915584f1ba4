#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarn {

/// The header of a "data:" URI. The views point into the URI, which may be many megabytes long.
struct TDataURI {
    std::string_view MimeType = "text/plain";
    /// Only recorded: the payload is not converted.
    std::string_view Charset = "US-ASCII";
    bool Base64 = false;
    /// All that precedes the header's ",".
    std::string_view URIPrefix;
    /// As it is written.
    std::string_view Payload;

    /// The payload, decoded if it is Base64.
    std::string Bytes() const;
};

bool IsDataURI(std::string_view uri);

/// Warns of whatever is wrong; gives nothing when the header has no end.
std::optional<TDataURI> ParseDataURI(std::string_view uri);

/// A Base64 data URI, broken into lines.
std::string StreamToDataUri(std::string_view bytes, std::string_view mimeType);

} // namespace tarn
