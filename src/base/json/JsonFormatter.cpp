/*
 * Turns a tree of TJsonItem into JSON text. The functions at the end pick a layout and hand the
 * root to a TJsonFormatter, which walks the tree recursively, appends to one string and passes the
 * depth down as `level`. Strings and numbers go through the free functions ahead of the class. A
 * formatter serves for a single call, as Format moves its text out.
 */
#include "base/json/DoubleText.h"
#include "base/json/Json.h"
#include "base/stream/OutputStream.h"
#include "base/text/Strings.h"
#include "base/text/Unicode.h"

#include <cmath>

namespace tarn {
namespace {

using enum TJsonModeFlag;

void AppendCodeUnit(std::string& out, char32_t unit)
{
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += "0123456789abcdef"[(unit >> shift) % 16];
}

void AppendEscaped(std::string& out, char32_t c)
{
    constexpr std::u32string_view Meanings = U"\"\\\b\f\n\r\t";
    constexpr std::string_view Letters = "\"\\bfnrt";

    if (const size_t index = Meanings.find(c); index != std::u32string_view::npos) {
        out += {'\\', Letters[index]};
    } else if (c > 0xFFFF) {
        AppendCodeUnit(out, 0xD800 + (c - 0x10000) / 0x400);
        AppendCodeUnit(out, 0xDC00 + (c - 0x10000) % 0x400);
    } else {
        // U+FFFE and U+FFFF lie above the replacement character, U+FFFD, and are written as it.
        AppendCodeUnit(out, std::min(c, ReplacementCharacter));
    }
}

void AppendQuoted(std::string& out, std::string_view text)
{
    // Besides the quote and the backslash this takes in control characters, the tilde, DEL and the
    // bytes of multi-byte UTF-8, so a quoted string is pure ASCII.
    static constexpr TCharSet NeedEscape = ~TCharSet::Range(' ', '}') + "\"\\";

    out += '"';
    for (size_t plain; (plain = CharsPos(NeedEscape, text)) != std::string_view::npos;) {
        out += text.substr(0, plain);
        text.remove_prefix(plain);
        // Takes a whole character off the front of `text`, however many bytes it has, so that the
        // next search starts behind it.
        AppendEscaped(out, UnicodeStringNextChar(text));
    }
    out += text;
    out += '"';
}

void AppendNumber(std::string& out, double value)
{
    // JSON has no such numbers, so they become strings: "NaN", "Infinity", "-Infinity".
    if (!std::isfinite(value)) {
        out.append(std::signbit(value) ? "\"-" : "\"").append(std::isnan(value) ? "NaN\"" : "Infinity\"");
    } else if (value >= -0x1p63 && value < 0x1p63 && value == std::trunc(value)) {
        // 2^63 does not fit an int64_t, hence the exclusive upper bound. 1e15 becomes
        // 1000000000000000, and the longest result, -9223372036854775808, has 20 characters.
        char buffer[24];
        out.append(buffer, std::to_chars(buffer, std::end(buffer), static_cast<int64_t>(value)).ptr);
    } else {
        AppendDouble(out, value);
    }
}

// IndentedClosers puts a closing bracket as deep as the members before it, and breaks the line
// even in an empty container. Plain puts it at the depth of the container's own line and writes an
// empty one as {} or [].
enum class TLayout { Compact, IndentedClosers, Plain };

class TJsonFormatter {
public:
    TJsonFormatter(TLayout layout, TJsonModeFlags flags) : FLayout(layout), FFlags(flags) {}

    std::string Format(const TJsonItem& root, int level) &&
    {
        if (FFlags.Contains(ImplicitRootObject) && level == 0 && root.IsObject())
            WriteMembers(root.AsObject(), 0);
        else
            Write(root, level);
        // The text is empty only for an implicit root object without members.
        return FText.empty() ? "null" : std::move(FText);
    }

private:
    bool IsFormatted() const { return FLayout != TLayout::Compact; }

    void Write(const TJsonItem& item, int level)
    {
        switch (item.ItemType()) {
        case TJsonItemType::Null: FText += "null"; break;
        case TJsonItemType::Boolean_: FText += item.AsBoolean() ? "true" : "false"; break;
        case TJsonItemType::Number: AppendNumber(FText, item.AsNumber()); break;
        case TJsonItemType::String_: AppendQuoted(FText, item.AsString()); break;
        case TJsonItemType::Object_: WriteContainer('{', item.AsObject(), '}', level); break;
        case TJsonItemType::Array_: WriteContainer('[', item.AsArray(), ']', level); break;
        }
    }

    void Write(const TJsonItemObjectProperty& property, int level)
    {
        const std::string& key = property.Key;
        // An empty key needs its quotes, or nothing would stand before the separator.
        if (FFlags.Contains(UnquotedKeys) && !key.empty() && SCharsCount(key, TJson::UnquotedKeyChars) == key.size())
            FText += key;
        else
            AppendQuoted(FText, key);

        if (FFlags.Contains(EqualsForColon))
            FText += IsFormatted() ? " = " : "=";
        else
            FText += IsFormatted() ? ": " : ":";
        Write(property.Value, level);
    }

    template <class TContainer>
    void WriteContainer(char opener, const TContainer& members, char closer, int level)
    {
        FText += opener;
        if (FLayout != TLayout::Plain || members.begin() != members.end()) {
            EndLine();
            WriteMembers(members, level + 1);
            Indent(FLayout == TLayout::Plain ? level : level + 1);
        }
        FText += closer;
    }

    template <class TContainer>
    void WriteMembers(const TContainer& members, int level)
    {
        // For an object, begin() marks every member taken, so formatting a tree hides it from
        // WarnOfUntakenMembers.
        for (auto member = members.begin(); member != members.end();) {
            Indent(level);
            Write(*member, level);
            if (++member != members.end())
                Separate();
            EndLine();
        }
    }

    void Separate()
    {
        // With neither a comma nor a line end, 1 and 2 would read back as 12.
        if (!FFlags.Contains(OptionalCommas))
            FText += ',';
        else if (!IsFormatted())
            FText += ' ';
    }

    void Indent(int level)
    {
        // A negative level would turn into a huge count in append.
        if (IsFormatted() && level > 0)
            FText.append(2 * level, ' ');
    }

    void EndLine()
    {
        if (IsFormatted())
            FText += FileLineEnding;
    }

    TLayout FLayout;
    TJsonModeFlags FFlags;
    std::string FText;
};

} // namespace

// `level` is the depth at which the text will be inserted: it indents the lines after the first,
// and above 0 it keeps the root's braces even with ImplicitRootObject.
std::string TJson::Stringify(const TJsonItem& item, bool formatted, TJsonModeFlags flags, int level)
{
    return TJsonFormatter(formatted ? TLayout::IndentedClosers : TLayout::Compact, flags).Format(item, level);
}

std::string TJson::StringifyPlain(const TJsonItem& item)
{
    return TJsonFormatter(TLayout::Plain, {}).Format(item, 0);
}

std::string TJson::StringQuote(std::string_view text)
{
    std::string quoted;
    AppendQuoted(quoted, text);
    return quoted;
}

} // namespace tarn
