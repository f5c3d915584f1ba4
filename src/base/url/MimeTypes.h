#pragma once

#include "base/text/StringMap.h"

#include <string>
#include <string_view>

namespace tarn {

struct TMimeType {
    /// Empty when the type cannot be told.
    std::string Name;
    /// The content has to be read with soGzip.
    bool Gzipped = false;
};

/// From an extension, in lower case and with its dot, to a MIME type. Formats add their own rows.
TStringStringMap& UriMimeExtensions();

/// What the URL's protocol says of the content, without reading it.
TMimeType UriMimeTypeInfo(std::string_view url);
std::string UriMimeType(std::string_view url);

/// The rule of most protocols: UriMimeExtensions decides, looking through a final ".gz".
TMimeType MimeTypeFromExtension(std::string_view url);

/// "text/html" for "text/html; charset=UTF-8".
std::string_view ContentTypeToMimeType(std::string_view contentType);

} // namespace tarn
