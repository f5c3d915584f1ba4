/*
 * Splits a data URI into header and payload without copying, and builds such URIs from bytes.
 * ParseDataURI consumes the text from the front, one header part at a time, and fills a TDataURI
 * with views into it, so the caller must keep the URI alive. The payload is decoded only when
 * Bytes is called.
 */
#include "base/url/DataUri.h"

#include "base/Log.h"
#include "base/stream/Base64.h"
#include "base/url/Uri.h"

namespace tarn {
namespace {

constexpr std::string_view Category = "Data URI";

/// Removes from `text` all before the next delimiter of a header, and returns it.
std::string_view NextHeaderPart(std::string_view& text)
{
    // The delimiter itself stays at the front of `text`, where the caller tests which one it was.
    const std::string_view part = text.substr(0, CharsPos(";, ", text));
    text.remove_prefix(part.size());
    return part;
}

void ReadParameter(std::string_view part, TDataURI& data)
{
    constexpr std::string_view CharsetKey = "charset=";
    if (part == "base64")
        data.Base64 = true;
    else if (IsPrefix(CharsetKey, part, TCase::Ignore))
        data.Charset = part.substr(CharsetKey.size());
    else
        WritelnWarning(Category, "Invalid part \"{}\" (expected \"base64\" or \"charset=...\")", part);
}

} // namespace

std::string TDataURI::Bytes() const
{
    return Base64 ? DecodeBase64(Payload) : std::string(Payload);
}

bool IsDataURI(std::string_view uri)
{
    return UriProtocolIs(uri, "data");
}

std::optional<TDataURI> ParseDataURI(std::string_view uri)
{
    if (!IsDataURI(uri)) {
        WritelnWarning(Category, "Not a data URI scheme");
        return std::nullopt;
    }

    TDataURI data;
    std::string_view rest = UriDeleteProtocol(uri);
    // An empty type, as in "data:,abc", keeps the default.
    if (const std::string_view mimeType = NextHeaderPart(rest); !mimeType.empty())
        data.MimeType = mimeType;
    while (rest.starts_with(';')) {
        rest.remove_prefix(1);
        ReadParameter(NextHeaderPart(rest), data);
    }

    if (rest.empty()) {
        WritelnWarning(Category, "Unexpected end (expected \",\")");
        return std::nullopt;
    }
    if (rest.starts_with(' '))
        WritelnWarning(Category, "Header terminated by space, which is invalid (you should terminate with a comma)");

    // `rest` still begins with the delimiter: of the 27 characters of
    // "data:text/plain;base64,QUJD" it holds 5, so the prefix is the first 22 and the payload is
    // "QUJD".
    data.URIPrefix = uri.substr(0, uri.size() - rest.size());
    data.Payload = rest.substr(1);
    return data;
}

std::string StreamToDataUri(std::string_view bytes, std::string_view mimeType)
{
    return FormatDot("data:{};base64,", mimeType) + EncodeBase64(bytes, TBase64Layout::Lines);
}

} // namespace tarn
