#include "base/url/UriParser.h"

#include "base/text/Numbers.h"
#include "base/text/Paths.h"
#include "base/text/Strings.h"

#include <algorithm>

namespace tarn {
namespace {

constexpr size_t NotFound = std::string_view::npos;
constexpr TCharSet PathChars = AsciiLetters + DecimalDigits + "!$&'()*+,-./:;=@_~";
constexpr TCharSet LegalChars = PathChars + "?#[]";

/// The byte that an escape at that position stands for.
std::optional<char> EscapeAt(std::string_view text, size_t at)
{
    if (text[at] != '%' || at + 2 >= text.size())
        return std::nullopt;

    const std::optional<int> high = HexDigitValue(text[at + 1]);
    const std::optional<int> low = HexDigitValue(text[at + 2]);
    if (!high || !low)
        return std::nullopt;
    return static_cast<char>(*high * 16 + *low);
}

void AppendEscaped(std::string& text, char c)
{
    text.append("%").append(IntToStr16(static_cast<unsigned char>(c), 2));
}

size_t SchemeColon(std::string_view uri)
{
    const size_t end = CharsPos(~UriSchemeChars, uri);
    return SCharIs(uri, end, ':') ? end : NotFound;
}

/// Removes the last `delimiter` and what follows it from `text`, and returns the latter.
std::string_view CutTail(std::string_view& text, char delimiter)
{
    const size_t at = text.rfind(delimiter);
    if (at == NotFound)
        return {};

    const std::string_view tail = text.substr(at + 1);
    text = text.substr(0, at);
    return tail;
}

void ParseAuthority(std::string_view authority, TURI& uri)
{
    const size_t beforePort = BackCharsPos(~DecimalDigits, authority);
    if (SCharIs(authority, beforePort, ':') && beforePort + 1 < authority.size())
        uri.Port = static_cast<uint16_t>(StrToInt(CutTail(authority, ':')));

    if (const size_t at = authority.find('@'); at != NotFound) {
        const std::string_view user = authority.substr(0, at);
        const size_t colon = user.find(':');
        uri.Username = user.substr(0, colon);
        if (colon != NotFound)
            uri.Password = user.substr(colon + 1);
        authority.remove_prefix(at + 1);
    }
    uri.Host = authority;
}

std::string JoinAuthority(const TURI& uri)
{
    std::string text;
    if (uri.HasAuthority) {
        text = "//";
        if (!uri.Username.empty())
            text += uri.Username + (uri.Password.empty() ? "" : ':' + uri.Password) + '@';
        text += uri.Host;
    }
    return uri.Port == 0 ? text : text + ':' + std::to_string(uri.Port);
}

/// The query is given apart, already escaped.
std::string Join(const TURI& uri, std::string_view query)
{
    std::string text = uri.Protocol.empty() ? "" : LowerCase(uri.Protocol) + ':';
    text += JoinAuthority(uri) + UrlEncode(uri.Path);

    if (!uri.Document.empty()) {
        if ((!uri.Path.empty() || uri.HasAuthority) && !uri.Path.ends_with('/'))
            text += '/';
        text += UrlEncode(uri.Document);
    }
    if (!query.empty())
        text.append("?").append(query);
    if (!uri.Bookmark.empty())
        text += '#' + UrlEncode(uri.Bookmark);
    return text;
}

/// Decoding a query and escaping it again would turn a "%26" inside a value into a separator.
std::string EscapedQuery(std::string_view uri)
{
    return EscapeIllegalUriChars(ParseURI(uri, false).Params);
}

} // namespace

TURI ParseURI(std::string_view uri, bool decode)
{
    return ParseURI(uri, {}, 0, decode);
}

TURI ParseURI(std::string_view uri, std::string_view defaultProtocol, uint16_t defaultPort, bool decode)
{
    const auto decoded = [decode](std::string_view part) { return decode ? UrlDecode(part) : std::string(part); };
    TURI parts{.Protocol = LowerCase(defaultProtocol), .Port = defaultPort};

    if (const size_t colon = SchemeColon(uri); colon != NotFound) {
        parts.Protocol = uri.substr(0, colon);
        uri.remove_prefix(colon + 1);
    }
    parts.Bookmark = decoded(CutTail(uri, '#'));
    parts.Params = decoded(CutTail(uri, '?'));

    parts.HasAuthority = uri.starts_with("//");
    if (parts.HasAuthority) {
        const size_t end = std::min(uri.find('/', 2), uri.size());
        ParseAuthority(uri.substr(2, end - 2), parts);
        uri.remove_prefix(end);
    }

    if (std::string document = decoded(ExtractFileName(uri)); !SpecialDirName(document)) {
        parts.Document = std::move(document);
        uri = ExtractFilePath(uri);
    }
    parts.Path = decoded(uri);
    return parts;
}

std::string EncodeURI(const TURI& uri)
{
    return Join(uri, UrlEncode(uri.Params));
}

std::optional<std::string> ResolveRelativeURI(std::string_view baseUri, std::string_view relativeUri)
{
    TURI base = ParseURI(baseUri);
    const TURI relative = ParseURI(relativeUri);
    if (!relative.Protocol.empty())
        return std::string(relativeUri);
    if (base.Protocol.empty())
        return std::nullopt;

    if (!relative.Host.empty()) {
        TURI onOtherHost = relative;
        onOtherHost.Protocol = base.Protocol;
        return Join(onOtherHost, EscapedQuery(relativeUri));
    }

    base.Bookmark = relative.Bookmark;
    if (relative.Path.empty() && relative.Document.empty())
        return Join(base, EscapedQuery(relative.Params.empty() ? baseUri : relativeUri));

    if (base.HasAuthority && base.Path.empty())
        base.Path = "/";
    base.Path = RemoveDotSegments(IsPathAbsolute(relative.Path) ? relative.Path : base.Path + relative.Path);
    base.Document = relative.Document;
    return Join(base, EscapedQuery(relativeUri));
}

std::string RemoveDotSegments(std::string_view path)
{
    std::string result = IsPathAbsolute(path) ? "/" : "";
    const size_t rootSize = result.size();

    for (path.remove_prefix(rootSize); !path.empty();) {
        const std::string_view segment = path.substr(0, std::min(path.find('/'), path.size() - 1) + 1);
        path.remove_prefix(segment.size());

        const std::string_view name = ExclPathDelim(segment);
        if (!SpecialDirName(name))
            result += segment;
        else if (name == ".." && result.size() > rootSize)
            result.resize(ExtractFilePath(ExclPathDelim(result)).size());
    }
    return result;
}

std::optional<std::string> UriToFilename(std::string_view uri)
{
    const TURI parts = ParseURI(uri);
    if (!parts.Protocol.empty() && !SameText(parts.Protocol, "file"))
        return std::nullopt;

    std::string fileName = parts.PathAndDocument();
    if (fileName.find('\0') != NotFound)
        return std::nullopt;
    return fileName;
}

bool IsAbsoluteURI(std::string_view uriReference)
{
    return SchemeColon(uriReference) != NotFound;
}

std::string UrlEncode(std::string_view text)
{
    std::string encoded;
    encoded.reserve(text.size());
    for (const char c : text) {
        if (PathChars.Contains(c))
            encoded += c;
        else
            AppendEscaped(encoded, c);
    }
    return encoded;
}

std::string EscapeIllegalUriChars(std::string_view uri)
{
    std::string escaped;
    for (size_t i = 0; i < uri.size(); ++i) {
        if (LegalChars.Contains(uri[i]) || EscapeAt(uri, i))
            escaped += uri[i];
        else
            AppendEscaped(escaped, uri[i]);
    }
    return escaped;
}

std::string UrlDecode(std::string_view text)
{
    std::string decoded;
    decoded.reserve(text.size());
    for (size_t percent; (percent = text.find('%')) != std::string_view::npos;) {
        decoded += text.substr(0, percent);
        const std::optional<char> escaped = EscapeAt(text, percent);
        decoded += escaped.value_or('%');
        text.remove_prefix(percent + (escaped ? 3 : 1));
    }
    decoded += text;
    return decoded;
}

} // namespace tarn
