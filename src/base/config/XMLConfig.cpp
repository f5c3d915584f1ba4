/*
 * Keeps settings in an XML document held in memory and writes them back to the file at FUrl when
 * they have changed. A path is cut into XML names; those names are then walked down from the root
 * element, and the last one is used as an attribute, except in DeletePath. New documents come in
 * through Attach, which checks the root and resets FModified. Edits set FModified, and Flush
 * writes when it is set and there is a URL. Whatever replaces the document from a new source must
 * therefore flush first, as SetUrl and LoadFromStream do.
 */
#include "base/config/XMLConfig.h"

#include "base/Log.h"
#include "base/component/Property.h"
#include "base/text/Format.h"
#include "base/text/Unicode.h"
#include "base/url/DataDirectories.h"
#include "base/url/Download.h"
#include "base/url/Uri.h"

namespace tarn {
namespace {

// The underscore is missing on purpose: it introduces a code in an escaped name, so it must itself
// be escaped there.
constexpr TCharSet PlainNameChars = AsciiLetters + DecimalDigits + "-.";

/// Cuts the next part, which may be empty, off the path.
std::string_view NextPathPart(std::string_view& path)
{
    // A slash between quotes does not separate: 'a/b'/c gives the parts 'a/b' and c. The quotes
    // stay in the part and are escaped later. Without a closing quote, the search for a separator
    // starts at 0 as usual.
    const size_t closingQuote = SCharIs(path, 0, "\"'") ? path.find(path[0], 1) : path.npos;
    const std::string_view part = path.substr(0, CharsPos("/\r\n", path, closingQuote == path.npos ? 0 : closingQuote));
    // Drops the separator too; the last part has none, hence the minimum.
    path.remove_prefix(std::min(part.size() + 1, path.size()));
    return part;
}

bool IsXMLName(std::string_view part)
{
    // An empty part fails here as well, since it has no first character.
    return SCharIs(part, 0, AsciiLetters + '_') && CharsPos(~(PlainNameChars + '_'), part) == part.npos;
}

/// The codes in stored names are those of UTF-16.
std::string EscapeCharacter(char32_t c)
{
    // U+1F600 gives 0xD83D and 0xDE00. The low half needs no subtraction, because the lowest ten
    // bits of 0x10000 are zero. Both halves are below 0x10000, so the recursion ends after one
    // step.
    if (c >= 0x10000)
        return EscapeCharacter(0xD800 + ((c - 0x10000) >> 10)) + EscapeCharacter(0xDC00 + (c & 0x3FF));
    if (c < 0x80 && PlainNameChars.Contains(static_cast<char>(c)))
        return UnicodeCharToString(c);
    return FormatDot("_{}", IntToStr16(c, 2));
}

std::string Escape(std::string_view part)
{
    // The leading underscore makes a valid start for a name whose first character could not be
    // one, such as a digit. "line width" becomes "_line_20width".
    std::string name = "_";
    while (!part.empty())
        name += EscapeCharacter(UnicodeStringNextChar(part));
    return name;
}

std::optional<TDOMElement> FirstChildElement(TDOMElement parent, std::string_view name)
{
    // Among several children of the same name the first one counts, for reading and writing alike.
    const TXMLElementIterator children = parent.ChildrenIterator(name);
    return children.IsEmpty() ? std::nullopt : std::optional(*children);
}

std::optional<TDOMElement> FindElement(TDOMElement root, std::span<const std::string> names)
{
    std::optional<TDOMElement> element = root;
    // Stops at the first name that is not found. With no names at all the result is the root
    // itself.
    for (size_t i = 0; element && i < names.size(); ++i)
        element = FirstChildElement(*element, names[i]);
    return element;
}

/// The element of which the last name is an attribute.
std::optional<TDOMElement> FindValueOwner(TDOMElement root, std::span<const std::string> names)
{
    // Nothing for an empty list, so a caller that got an element may use names.back().
    return names.empty() ? std::nullopt : FindElement(root, names.first(names.size() - 1));
}

} // namespace

const TComponentClass& TXMLConfig::StaticClass()
{
    using T = TXMLConfig;
    // The default given for UseEscaping must agree with the initial value of FUseEscaping.
    static const auto description = DescribeComponent<T, TTarnComponent>({
        Property<&T::Url, &T::SetUrl>("Url"),
        Property<&T::StartEmpty, &T::SetStartEmpty>("StartEmpty"),
        Property<&T::UseEscaping, &T::SetUseEscaping>("UseEscaping").WithDefault(true),
        Property<&T::RootName, &T::SetRootName>("RootName"),
    });
    return description;
}

TXMLConfig::TXMLConfig()
{
    // Gives the document its root element from the start; SetValue and SetRootName use the root
    // without a check.
    Attach({}, "");
}

TXMLConfig::~TXMLConfig()
{
    // An exception must not leave a destructor, so this is not a plain Flush.
    FlushOrWarn();
}

void TXMLConfig::SetUrl(std::string url)
{
    if (url == FUrl)
        return;

    // The pending changes belong to the old file, so they are written before FUrl changes. If that
    // raises, FUrl and the document stay.
    Flush();
    // During loading the URL is merely stored, since StartEmpty or RootName may be set after it;
    // Loaded then reads the file.
    if (IsLoading())
        FUrl = std::move(url);
    else
        ReadUrl(std::move(url));
}

void TXMLConfig::SetStartEmpty(bool startEmpty)
{
    // Only a switch from true to false reads the file that was ignored before, and not over
    // unsaved changes. During loading, Loaded does the reading.
    if (std::exchange(FStartEmpty, startEmpty) && !startEmpty && !FModified && !IsLoading())
        ReadUrl(FUrl);
}

void TXMLConfig::SetRootName(std::string rootName)
{
    if (rootName == FRootName)
        return;

    // An element cannot simply be renamed here, so a new root takes over the attributes and
    // children of the old one.
    const TDOMElement oldRoot = FDocument.DocumentElement();
    const TDOMElement newRoot = FDocument.CreateElement(rootName);
    for (const auto [name, value] : oldRoot.Attributes())
        newRoot.AttributeSet(name, value);
    // Appending a child to the new root takes it away from the old one, which is what ends the
    // loop.
    while (const auto child = oldRoot.FirstChild())
        newRoot.AppendChild(*child);
    FDocument.ReplaceDocumentElement(newRoot);

    FRootName = std::move(rootName);
    // While a design is read the file is not, yet: a flush would put an empty document in its place.
    FModified = !IsLoading();
}

void TXMLConfig::Loaded()
{
    // By now the properties of the design are set, so the file is read with the right root name
    // and StartEmpty.
    TTarnComponent::Loaded();
    if (!FUrl.empty())
        ReadUrl(FUrl);
}

void TXMLConfig::ReadUrl(std::string url)
{
    // A file that does not exist is no error: the empty document gets its root in Attach. If
    // reading raises, no member has been touched yet.
    TXMLDocument document = !url.empty() && !FStartEmpty && UriFileExists(url) ? UrlReadXML(url) : TXMLDocument();
    Attach(std::move(document), std::move(url));
}

void TXMLConfig::Attach(TXMLDocument document, std::string url)
{
    // The checks come before the assignments, so a wrong root leaves the current document, URL and
    // FModified as they were.
    if (!document.HasDocumentElement())
        document.AppendChild(document.CreateElement(FRootName));
    else if (document.DocumentElement().TagName() != FRootName)
        throw EXMLConfigError("XML file has wrong root element name");

    FDocument = std::move(document);
    FUrl = std::move(url);
    FModified = false;
}

std::vector<std::string> TXMLConfig::PathNames(std::string_view path) const
{
    std::vector<std::string> names;
    while (!path.empty()) {
        const std::string_view part = NextPathPart(path);
        // Extra slashes do not count: "a//b/" names the same as "a/b".
        if (part.empty())
            continue;

        if (IsXMLName(part))
            names.emplace_back(part);
        else if (FUseEscaping)
            names.push_back(Escape(part));
        else
            throw EXMLConfigError("Invalid pathname, escaping must be enabled");
    }
    return names;
}

std::optional<std::string_view> TXMLConfig::TryGetValue(std::string_view path) const
{
    const auto names = PathNames(path);
    const auto element = FindValueOwner(FDocument.DocumentElement(), names);
    // An element implies at least one name, so back() is valid.
    return element ? element->TryAttributeString(names.back()) : std::nullopt;
}

std::string TXMLConfig::GetValue(std::string_view path, std::string_view fallback) const
{
    // The fallback stands in for a missing attribute, not for one that is there but empty.
    return std::string(TryGetValue(path).value_or(fallback));
}

void TXMLConfig::SetValue(std::string_view path, std::string_view value)
{
    const auto names = PathNames(path);
    // A path such as "/" names nothing, and setting it has no effect.
    if (names.empty())
        return;

    TDOMElement element = FDocument.DocumentElement();
    // Missing elements are created on the way down, while existing ones are reused.
    for (const std::string& name : std::span(names).first(names.size() - 1)) {
        const auto existing = FirstChildElement(element, name);
        element = existing ? *existing : element.CreateChild(name);
    }

    // A missing attribute differs even from an empty value, so an empty string is stored. Setting
    // the value that is already there does not cause a write.
    if (element.TryAttributeString(names.back()) != value) {
        element.AttributeSet(names.back(), value);
        FModified = true;
    }
}

void TXMLConfig::SetDeleteValue(std::string_view path, std::string_view value, std::string_view defaultValue)
{
    // A reader must pass the same default to GetValue to get the deleted value back.
    if (value == defaultValue)
        DeleteValue(path);
    else
        SetValue(path, value);
}

void TXMLConfig::DeleteValue(std::string_view path)
{
    const auto names = PathNames(path);
    const auto element = FindValueOwner(FDocument.DocumentElement(), names);
    // The elements around the attribute remain, even if they are now empty.
    if (element && element->RemoveAttribute(names.back()))
        FModified = true;
}

void TXMLConfig::DeletePath(std::string_view path)
{
    // Here the last name is an element too, unlike in the methods for values.
    const auto element = FindElement(FDocument.DocumentElement(), PathNames(path));
    if (const auto parent = element ? element->ParentNode() : std::nullopt) {
        parent->RemoveChild(*element);
        FModified = true;
    }
}

void TXMLConfig::Clear()
{
    // The new root keeps the invariant that there is one; the next flush empties the file.
    FDocument.ReplaceDocumentElement(FDocument.CreateElement(FRootName));
    FModified = true;
}

bool TXMLConfig::Flush()
{
    // Without a URL, FModified stays set.
    if (FUrl.empty() || !FModified)
        return false;

    try {
        UrlWriteXML(FDocument, FUrl);
    } catch (EError& error) {
        // Said once: the same changes are not tried again, as at exit.
        FModified = false;
        // The error is caught by reference and thrown on, so the caller sees the new message with
        // the original type.
        error.SetMessage(
            FormatDot("Cannot save configuration to \"{}\": {}", UriDisplay(ResolveTarnUrl(FUrl)), error.Message()));
        throw;
    }
    FModified = false;
    return true;
}

void TXMLConfig::FlushOrWarn()
{
    try {
        Flush();
    } catch (const EError& error) {
        // Flush has already cleared FModified and put the URL into the message. For other
        // exceptions both are done below.
        WritelnWarning("Config", error.Message());
    } catch (const std::exception& error) {
        FModified = false;
        WritelnWarning("Config", "Cannot save configuration to \"{}\": {}", UriDisplay(FUrl), error.what());
    }
}

void TXMLConfig::LoadFromStream(std::string bytes, std::string pretendUrl)
{
    // Once attached, the new content counts as unmodified, so it is not written to pretendUrl
    // until something changes.
    Flush();
    Attach(ReadXMLFile(std::move(bytes)), std::move(pretendUrl));
}

void TXMLConfig::SaveToStream(TOutputStream& out) const
{
    // FModified is left alone, as the file at FUrl still lacks the changes.
    WriteXMLFile(FDocument, out);
}

} // namespace tarn
