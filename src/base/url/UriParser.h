#pragma once

#include "base/text/CharSet.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The generic syntax of URIs. Nothing here knows of the engine's own protocols.

namespace tarn {

inline constexpr TCharSet UriSchemeChars = AsciiLetters + DecimalDigits + "+-.";

struct TURI {
    /// Without the ":", as it was written.
    std::string Protocol;
    std::string Username;
    std::string Password;
    std::string Host;
    /// 0 for none.
    uint16_t Port = 0;
    /// The directories, up to and with the last "/" before the document.
    std::string Path;
    /// The last segment; never "." or "..".
    std::string Document;
    /// The query, without its "?".
    std::string Params;
    /// The fragment, without its "#".
    std::string Bookmark;
    bool HasAuthority = false;

    std::string PathAndDocument() const { return Path + Document; }
};

/// `decode` unescapes the path, the document, the query and the fragment. Raises EConvertError for a port that is too
/// long to be a number.
TURI ParseURI(std::string_view uri, bool decode = true);
TURI ParseURI(std::string_view uri, std::string_view defaultProtocol, uint16_t defaultPort, bool decode = true);

/// The reverse of ParseURI.
std::string EncodeURI(const TURI& uri);

/// Nothing when neither has a protocol.
std::optional<std::string> ResolveRelativeURI(std::string_view baseUri, std::string_view relativeUri);

/// The path without its "." and ".." segments; ".." never climbs above the start.
std::string RemoveDotSegments(std::string_view path);

/// The local file that a "file" URI, or one without a protocol, names.
std::optional<std::string> UriToFilename(std::string_view uri);

/// Whether the text begins with a scheme and ":"; a drive letter counts as one.
bool IsAbsoluteURI(std::string_view uriReference);

/// Escapes every byte that may not stand in the path of a URI; "/" and ":" stay.
std::string UrlEncode(std::string_view text);

/// Escapes only what may stand nowhere in a URI, so delimiters and escapes keep their meaning.
std::string EscapeIllegalUriChars(std::string_view uri);

/// A "%" that is not followed by two hexadecimal digits stands for itself.
std::string UrlDecode(std::string_view text);

} // namespace tarn
