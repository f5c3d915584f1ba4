/*
 * Takes URLs apart and puts them together as text, and converts between them and file names.
 * Nearly everything rests on finding the protocol: without one the text counts as a plain file
 * name, and only the forms that need it are expanded or encoded. Conversions that meet an
 * unparsable URL log a warning and fall back to a plain result instead of raising. Display forms
 * shorten a URL and mask its password.
 */
#include "base/url/Uri.h"

#include "base/Errors.h"
#include "base/Log.h"
#include "base/os/Files.h"
#include "base/text/Paths.h"
#include "base/url/DataDirectories.h"
#include "base/url/DataUri.h"

namespace tarn {
namespace {

constexpr size_t NotFound = std::string_view::npos;

/// The protocol as it is written. Looks no further than its end, since the rest may be megabytes long.
std::string_view FindProtocol(std::string_view url)
{
    const size_t first = CharsPos(~WhiteSpaces, url);
    if (!SCharIs(url, first, AsciiLetters))
        return {};

    const size_t colon = CharsPos(~UriSchemeChars, url, first);
    // In "C:\a.wrl" the colon is at index 1, so "C" is a drive; in "http:" it is at index 4.
    const bool driveLetter = colon == 1;
    return SCharIs(url, colon, ':') && !driveLetter ? url.substr(first, colon - first) : std::string_view();
}

size_t AnchorMark(std::string_view url)
{
    // A "#" in a data URI is part of its payload.
    return IsDataURI(url) ? NotFound : url.rfind('#');
}

void WarnOfUnparsable(std::string_view kind, std::string_view url)
{
    WritelnWarning("URL",
                   "Error when parsing {}. This usually indicates an incorrect Windows \"file:\" URL (it should have "
                   "*three* slashes, like \"file:///c:/blah...\"): \"{}\"",
                   kind, url);
}

std::string FileUrlToFilename(std::string_view url)
{
    try {
        // The protocol search skips leading white space, so it has to be cut off before parsing
        // too.
        return UriToFilename(TrimLeft(url)).value_or("");
    } catch (const EConvertError&) {
        WarnOfUnparsable("URL", url);
        return {};
    }
}

std::string ResolvedUrlToFilename(std::string_view resolved, std::string_view protocol, std::string_view resolver,
                                  std::string_view overrideName, std::string_view overrideValue)
{
    // UriToFilenameSafe would bring a URL of the same protocol straight back here, without end.
    if (UriProtocolIs(resolved, protocol))
        throw EInternalError("{0} cannot return URL with {1} protocol. This probably indicates that {2} ({3}) contains "
                             "{1} protocol, which it should not.",
                             resolver, protocol, overrideName, overrideValue);
    return UriToFilenameSafe(resolved);
}

/// A model that was named as "parts\wheel.wrl" was found in "parts/", so its own references start there.
std::string LocationAsFound(std::string url)
{
    constexpr std::string_view Backslash = "%5C";
    if (!UriProtocolIs(url, "file") || url.find(Backslash) == NotFound)
        return url;

    const std::string directory = UriToFilenameSafe(ExtractUriPath(url));
    const bool backslashInName = ExtractUriName(url).find(Backslash) != NotFound;
    if (backslashInName ? FileExists(UriToFilenameSafe(url)) : DirectoryExists(directory))
        return url;
    return StringReplaceAll(url, Backslash, "/");
}

/// The parser would take the start of a name such as "12:30.png" for a scheme.
std::string UnambiguousReference(std::string_view relative)
{
    // A real protocol starts with a letter, so "12:30.png" can only be a name and becomes
    // "./12:30.png".
    const bool falseScheme = IsAbsoluteURI(relative) && !SCharIs(relative, 0, AsciiLetters);
    return std::string(falseScheme ? "./" : "").append(relative);
}

std::string DocumentOf(std::string_view url)
{
    try {
        return ParseURI(url).Document;
    } catch (const EConvertError&) {
        WarnOfUnparsable("Uri", url);
        // The fallback is the raw text after the last slash, still percent-encoded.
        return std::string(ExtractUriName(url));
    }
}

/// What is displayed also goes to the log, which people pass on.
std::string HidePassword(std::string_view url)
{
    const std::string_view rest = UriDeleteProtocol(url);
    // Equal sizes mean that no protocol was removed. Without "//" there is no place for a user and
    // password.
    if (rest.size() == url.size() || !rest.starts_with("//"))
        return std::string(url);

    const size_t start = url.size() - rest.size() + 2;
    const size_t colon = url.find(':', start);
    const size_t at = url.rfind('@', CharsPos("/?#", url, start));
    if (at == NotFound || colon > at)
        return std::string(url);
    return FormatDot("{}:***{}", url.substr(0, colon), url.substr(at));
}

} // namespace

std::string_view UriGetAnchor(std::string_view url)
{
    const size_t mark = AnchorMark(url);
    return mark == NotFound ? std::string_view() : url.substr(mark + 1);
}

std::string_view UriDeleteAnchor(std::string_view url)
{
    return url.substr(0, AnchorMark(url));
}

std::string UriExtractAnchor(std::string& url)
{
    // Copied before the resize, because the view points into the text that is being cut.
    std::string anchor(UriGetAnchor(url));
    url.resize(UriDeleteAnchor(url).size());
    return anchor;
}

TStringStringMap UriGetSettingsFromAnchor(std::string_view url)
{
    TStringStringMap settings;
    // "#a:1,b" gives "a" the value "1" and, with a warning, "b" an empty one. Only the first colon
    // divides, so "t:x:y" sets "t" to "x:y".
    for (const std::string_view setting : CreateTokens(UriGetAnchor(url), ',')) {
        const size_t colon = setting.find(':');
        if (colon == NotFound)
            WritelnWarning("", "Empty setting ({}) in anchor of \"{}\"", setting, UriDisplay(url));

        const std::string_view name = setting.substr(0, colon);
        if (!settings.emplace(name, colon == NotFound ? "" : setting.substr(colon + 1)).second)
            throw EListError("Duplicate setting ({}) in anchor of \"{}\"", name, UriDisplay(url));
    }
    return settings;
}

bool UriValidProtocol(std::string_view protocol)
{
    return SCharIs(protocol, 0, AsciiLetters) && CharsPos(~UriSchemeChars, protocol) == NotFound;
}

std::string UriProtocol(std::string_view url)
{
    return LowerCase(FindProtocol(url));
}

bool UriProtocolIs(std::string_view url, std::string_view protocol)
{
    // An empty protocol matches nothing, so this cannot be used to ask whether a URL is a plain
    // file name.
    return !protocol.empty() && SameText(FindProtocol(url), protocol);
}

std::string_view UriDeleteProtocol(std::string_view url)
{
    // The first colon is the protocol's own, since a colon cannot be part of its name.
    return FindProtocol(url).empty() ? url : url.substr(url.find(':') + 1);
}

std::string AbsoluteUri(std::string_view url)
{
    return FindProtocol(url).empty() ? FilenameToUriSafe(url) : std::string(url);
}

bool AbsoluteFileUri(std::string_view url)
{
    return IsPathAbsolute(url);
}

std::string CombineUri(std::string_view base, std::string_view relative)
{
    // A reference with its own protocol is complete, and the base plays no part.
    if (!FindProtocol(relative).empty())
        return std::string(relative);

    try {
        // Only from the real location can ".." climb out of the data.
        const std::string start = relative.starts_with("../") ? ResolveTarnDataUrl(base) : std::string(base);
        const std::string location = LocationAsFound(AbsoluteUri(start));
        if (std::optional<std::string> url = ResolveRelativeURI(TrimLeft(location), UnambiguousReference(relative)))
            return std::move(*url);
    } catch (const EConvertError&) {
        // A malformed URL gives the reference back unchanged, whereas one that parses but cannot
        // be resolved raises below.
        WarnOfUnparsable("URL", relative);
        return std::string(relative);
    }
    throw EInternalError("Failed to resolve relative URI \"{}\" with base \"{}\"", relative, base);
}

std::string UriToFilenameSafe(std::string_view url)
{
    const std::string protocol = UriProtocol(url);
    // A plain name is returned as it stands, neither expanded nor checked for existence.
    if (protocol.empty())
        return std::string(url);
    if (protocol == "file")
        return FileUrlToFilename(url);
    if (protocol == "tarn-data")
        return ResolvedUrlToFilename(ResolveTarnDataUrl(url), protocol, "ResolveTarnDataUrl", "ApplicationDataOverride",
                                     ApplicationDataOverride);
    if (protocol == "tarn-config")
        return ResolvedUrlToFilename(ResolveTarnConfigUrl(url), protocol, "ResolveTarnConfigUrl",
                                     "ApplicationConfigOverride", ApplicationConfigOverride);
    return {};
}

std::string FilenameToUriSafe(std::string_view fileName)
{
    return "file://" + UrlEncode(ExpandFileNameFixed(fileName));
}

std::string RelativeFilenameToUriSafe(std::string_view fileName)
{
    // Backslashes are turned before encoding, so that they stay separators instead of becoming
    // escaped characters of a name.
    return IsPathAbsolute(fileName) ? FilenameToUriSafe(fileName) : UrlEncode(SReplaceChars(fileName, '\\', '/'));
}

std::string UrlToRelativePath(std::string_view url)
{
    return std::string(PrefixRemove("/", ParseURI(TrimLeft(url)).PathAndDocument()));
}

std::string UriDisplay(std::string_view url, bool shortForm)
{
    url = Trim(url);
    // Comes first, so that the payload is neither searched for line ends nor parsed for a
    // document.
    if (IsDataURI(url)) {
        const std::optional<TDataURI> data = ParseDataURI(url);
        return data ? std::string(data->URIPrefix) + ",..." : std::string(url);
    }

    // Text with several lines, such as an inline script, is cut to its first line and "...", in
    // the short form too.
    if (const size_t lineEnd = CharsPos("\r\n", url); lineEnd != NotFound)
        return HidePassword(url.substr(0, lineEnd)) + "...";

    const std::string document(shortForm ? Trim(DocumentOf(url)) : "");
    // A URL that ends in "/" has no document, so even the short form shows it whole.
    return document.empty() ? HidePassword(url) : document;
}

std::string UriCaption(std::string_view url)
{
    // An empty URL is kept apart, as AbsoluteUri would turn it into the current directory.
    return url.empty() ? "" : UriDisplay(AbsoluteUri(url), true);
}

std::string ChangeUriExt(std::string_view url, std::string_view newExtension)
{
    std::string_view stem = UriDeleteAnchor(url);
    const size_t dot = BackCharsPos("./\\", stem);
    // "m/a.wrl#V" with ".x3d" becomes "m/a.x3d#V". In "a.b/c" the last mark is the slash, so
    // nothing is cut, and the leading dot of "m/.hidden" starts a name, not an extension.
    if (SCharIs(stem, dot, '.') && dot > 0 && !SCharIs(stem, dot - 1, "/\\"))
        stem = stem.substr(0, dot);

    const std::string_view anchor = UriGetAnchor(url);
    return FormatDot("{}{}{}{}", stem, newExtension, anchor.empty() ? "" : "#", anchor);
}

std::string DeleteUriExt(std::string_view url)
{
    return ChangeUriExt(url, "");
}

std::string_view ExtractUriName(std::string_view url)
{
    return ExtractFileName(UriDeleteAnchor(url));
}

std::string_view ExtractUriPath(std::string_view url)
{
    url = UriDeleteAnchor(url);
    const std::string_view path = ExtractFilePath(url);
    // Without a slash the whole URL comes back, so a bare name is not reduced to an empty path.
    return path.empty() ? url : path;
}

std::string UriIncludeSlash(std::string_view url)
{
    // Removing a final slash first avoids doubling it, and also turns a final backslash into "/".
    return url.empty() ? "" : std::string(UriExcludeSlash(url)) + '/';
}

std::string_view UriExcludeSlash(std::string_view url)
{
    // Takes off one character at most: "a//" becomes "a/".
    return url.ends_with('/') || url.ends_with('\\') ? url.substr(0, url.size() - 1) : url;
}

} // namespace tarn
