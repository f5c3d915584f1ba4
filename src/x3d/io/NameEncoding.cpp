#include "x3d/io/NameEncoding.h"

#include "base/Log.h"
#include "base/text/Numbers.h"
#include "base/text/Strings.h"
#include "base/text/Unicode.h"
#include "x3d/io/Token.h"

#include <algorithm>
#include <span>

namespace tarn {

namespace {

constexpr std::string_view EncodedPrefix = "TarnEncoded_";
constexpr TCharSet Unsafe = TCharSet::Range(0, ' ') + "\"#'(),.:[\\]{|}";
constexpr TCharSet UnsafeFirst = Unsafe + DecimalDigits + "+-";

/// Stands around the code of a character in each encoding. Neither is ever a character of the other's encoded names,
/// so a reader tells them apart.
constexpr char ClassicMark = '$';
constexpr char XmlMark = '.';

constexpr TCharSet XmlAsciiNameStart = TCharSet::Range('a', 'z') + TCharSet::Range('A', 'Z') + "_";
constexpr TCharSet XmlAsciiNameChars = XmlAsciiNameStart + DecimalDigits + "-.";

struct TCodeRange {
    char32_t First, Last;
};

/// The letters that XML allows to begin a name above ASCII. Beyond the basic plane, older XML processors refuse
/// what newer ones allow, so such a character is always encoded.
constexpr TCodeRange XmlNameStartRanges[] = {
    {0xC0, 0xD6},     {0xD8, 0xF6},     {0xF8, 0x2FF},    {0x370, 0x37D},   {0x37F, 0x1FFF},  {0x200C, 0x200D},
    {0x2070, 0x218F}, {0x2C00, 0x2FEF}, {0x3001, 0xD7FF}, {0xF900, 0xFDCF}, {0xFDF0, 0xFFFD},
};
constexpr TCodeRange XmlNameLaterRanges[] = {{0xB7, 0xB7}, {0x300, 0x36F}, {0x203F, 0x2040}};

bool InRanges(char32_t c, std::span<const TCodeRange> ranges)
{
    return std::ranges::any_of(ranges, [c](const TCodeRange& range) { return c >= range.First && c <= range.Last; });
}

bool IsXmlNameChar(char32_t c, bool first)
{
    if (c < 128)
        return (first ? XmlAsciiNameStart : XmlAsciiNameChars).Contains(static_cast<char>(c));
    return InRanges(c, XmlNameStartRanges) || (!first && InRanges(c, XmlNameLaterRanges));
}

bool IsSafe(std::string_view name)
{
    return !SCharIs(name, 0, UnsafeFirst) && CharsPos(Unsafe, name) == std::string_view::npos && IsValidUtf8(name);
}

/// An NCName when `asId`, else an NMTOKEN that holds no colon. The empty name passes: it is written as it is.
bool IsXmlSafe(std::string_view name, bool asId)
{
    if (!IsValidUtf8(name))
        return false;
    for (bool first = asId; !name.empty(); first = false)
        if (!IsXmlNameChar(UnicodeStringNextChar(name), first))
            return false;
    return true;
}

/// Warns when the name begins like an encoded one: left as it is, it would be read back without its prefix.
bool NeedsEncoding(std::string_view name, bool isSafe)
{
    if (name.starts_with(EncodedPrefix)) {
        WritelnWarning("", "Encoding X3D name \"{}\", it seems like you encode it twice (EncodeX3DName)", name);
        return true;
    }
    return !isSafe;
}

template <class TIsLiteral>
std::string Encoded(std::string_view name, char mark, TIsLiteral isLiteral)
{
    std::string encoded(EncodedPrefix);
    while (!name.empty()) {
        const char32_t c = UnicodeStringNextChar(name);
        if (c != static_cast<char32_t>(mark) && isLiteral(c))
            AppendUtf8(encoded, c);
        else
            encoded += FormatDot("{}{}{}", mark, uint32_t{c}, mark);
    }
    return encoded;
}

std::string XmlEncoded(std::string_view name, bool asId)
{
    if (!NeedsEncoding(name, IsXmlSafe(name, asId)))
        return std::string(name);
    // After the prefix, any name character may come first.
    return Encoded(name, XmlMark, [](char32_t c) { return IsXmlNameChar(c, false); });
}

std::string LeftUndecoded(std::string_view problem, std::string_view name)
{
    WritelnWarning("", "{} in encoded X3D name {}. Invalid encoding of X3D name, assuming not encoded at all.", problem,
                   name);
    return std::string(name);
}

} // namespace

std::string EncodeX3DName(std::string_view name)
{
    if (!NeedsEncoding(name, IsSafe(name)))
        return std::string(name);
    return Encoded(name, ClassicMark, [](char32_t c) { return c < 128 && !Unsafe.Contains(static_cast<char>(c)); });
}

std::string EncodeX3DIdentifier(std::string_view name, const TX3DVersion& version)
{
    return FindKeyword(name, version) ? std::string(EncodedPrefix).append(name) : EncodeX3DName(name);
}

std::string EncodeX3DXmlName(std::string_view name)
{
    return XmlEncoded(name, true);
}

std::string EncodeX3DXmlToken(std::string_view name)
{
    return XmlEncoded(name, false);
}

std::string DecodeX3DName(std::string_view name)
{
    if (!name.starts_with(EncodedPrefix))
        return std::string(name);
    name.remove_prefix(EncodedPrefix.size());

    // Plain text and character codes take turns.
    const char mark = name.find(ClassicMark) != std::string_view::npos ? ClassicMark : XmlMark;
    const std::vector<std::string_view> pieces = SplitString(name, mark);
    std::string decoded(pieces.front());
    for (size_t i = 1; i < pieces.size(); i += 2) {
        if (i + 1 == pieces.size())
            return LeftUndecoded(FormatDot("No matching {} found", mark), name);
        const auto code = TryStrToInt(pieces[i]);
        if (!code)
            return LeftUndecoded("Invalid UTF-8 code", name);
        AppendUtf8(decoded, static_cast<char32_t>(*code));
        decoded += pieces[i + 1];
    }
    return decoded;
}

} // namespace tarn
