/*
 * Puts text in quotes one character at a time, with the escapes of the target encoding given as a
 * template argument of `Quoted`.
 */
#include "x3d/io/StringLiterals.h"

#include "base/text/Unicode.h"

namespace tarn {

namespace {

// Each of these gives what stands for a character, or nothing when it stands for itself.

std::string_view ClassicEscape(char32_t c)
{
    return c == '"' ? "\\\"" : c == '\\' ? "\\\\" : "";
}

std::string_view XmlEscape(char32_t c)
{
    switch (c) {
    case '&': return "&amp;";
    case '"': return "&quot;";
    case '\'': return "&apos;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    // An XML parser turns a plain tab or line break in an attribute into a space, so these are
    // written as character references.
    case '\t': return "&#x9;";
    case '\n': return "&#xA;";
    case '\r': return "&#xD;";
    default: return c < ' ' || c == 0xFFFE || c == 0xFFFF ? "\uFFFD" : "";
    }
}

std::string_view XmlItemEscape(char32_t c)
{
    // Such an item is unescaped twice, by the XML parser and then by the lexer: a quote is written
    // as \&quot; and reaches the lexer as \".
    return c == '"' ? "\\&quot;" : c == '\\' ? "\\\\" : XmlEscape(c);
}

template <auto Escape>
std::string Quoted(std::string_view text)
{
    std::string quoted = "\"";
    // Room for text without escapes; the string grows when there are some.
    quoted.reserve(text.size() + 2);
    while (!text.empty()) {
        const char32_t c = UnicodeStringNextChar(text);
        if (const std::string_view escape = Escape(c); !escape.empty())
            quoted += escape;
        else
            AppendUtf8(quoted, c);
    }
    quoted += '"';
    return quoted;
}

} // namespace

std::string StringToX3DClassic(std::string_view text)
{
    return Quoted<ClassicEscape>(text);
}

std::string StringToX3DXml(std::string_view text)
{
    return Quoted<XmlEscape>(text);
}

std::string StringToX3DXmlMulti(std::string_view text)
{
    return Quoted<XmlItemEscape>(text);
}

} // namespace tarn
