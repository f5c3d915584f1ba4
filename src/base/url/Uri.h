#pragma once

#include "base/text/StringMap.h"
#include "base/url/UriParser.h"

#include <string>
#include <string_view>

// URLs as text. A plain file name is accepted wherever a URL is. A view that is returned points into the URL that was
// given.

namespace tarn {

/// The text after the last "#". A data URI has no anchor.
std::string_view UriGetAnchor(std::string_view url);
std::string_view UriDeleteAnchor(std::string_view url);
/// Cuts the anchor off `url`, and returns it.
std::string UriExtractAnchor(std::string& url);

/// The settings of an anchor such as "#name:value,other:2". Raises EListError for a name that is given twice.
TStringStringMap UriGetSettingsFromAnchor(std::string_view url);

/// Whether the text may be the name of a protocol.
bool UriValidProtocol(std::string_view protocol);
/// In lower case; empty when there is none. White space may precede it, and a drive letter is no protocol.
std::string UriProtocol(std::string_view url);
bool UriProtocolIs(std::string_view url, std::string_view protocol);
/// The text after the protocol's ":".
std::string_view UriDeleteProtocol(std::string_view url);

/// A file name becomes its absolute "file" URL; a URL stays.
std::string AbsoluteUri(std::string_view url);
/// Whether the text is an absolute file name rather than a URL.
bool AbsoluteFileUri(std::string_view url);

/// The URL that `relative` means in a document found at `base`.
std::string CombineUri(std::string_view base, std::string_view relative);

/// Empty when the URL names no local file.
std::string UriToFilenameSafe(std::string_view url);
/// The absolute "file" URL; for an empty name, that of the current directory.
std::string FilenameToUriSafe(std::string_view fileName);
/// A relative name becomes a relative URL, an absolute name a "file" URL.
std::string RelativeFilenameToUriSafe(std::string_view fileName);

/// The decoded path without its leading "/": "a/b c.png" for "pack:/a/b%20c.png".
std::string UrlToRelativePath(std::string_view url);

/// The URL for a message: one line, and without the payload of a data URI. The short form is its document alone.
std::string UriDisplay(std::string_view url, bool shortForm = false);
std::string UriCaption(std::string_view url);

/// These two keep the anchor. An extension is given with its dot.
std::string ChangeUriExt(std::string_view url, std::string_view newExtension);
std::string DeleteUriExt(std::string_view url);

/// What follows the last "/", and what goes up to and with it. Both drop the anchor, and give the whole of a URL that
/// has no "/".
std::string_view ExtractUriName(std::string_view url);
std::string_view ExtractUriPath(std::string_view url);

/// An empty URL stays empty.
std::string UriIncludeSlash(std::string_view url);
std::string_view UriExcludeSlash(std::string_view url);

} // namespace tarn
