#pragma once

#include "base/json/JsonItem.h"
#include "base/text/CharSet.h"

namespace tarn {

/// Departures from the standard grammar, for the reader and the writer alike.
enum class TJsonModeFlag {
    UnquotedKeys,
    /// As in C++.
    Comments,
    /// The document is the members of an object, without its braces.
    ImplicitRootObject,
    OptionalCommas,
    EqualsForColon,
    /// Strings may hold control characters as they are.
    MultilineStrings,
    HexadecimalNumbers,
};
using TJsonModeFlags = TEnumSet<TJsonModeFlag>;

/// AutomaticDetection goes by the byte order mark, and takes a text without one for UTF-8.
enum class TJsonEncoding { AutomaticDetection, Latin1, UTF8, UTF16LE, UTF16BE, UTF32LE, UTF32BE };

struct EJsonSyntaxError : EJsonError {
    /// The line and column, from 1, are those of the offending character, for the reader of a text that has lines.
    /// `problem`, when given, says what is wrong there where the grammar alone would not.
    EJsonSyntaxError(int64_t position, int64_t line, int64_t column, std::string_view problem = {})
        : EJsonError(problem.empty()
                         ? FormatDot("Parser error at byte position {} (line {} column {})", position, line, column)
                         : FormatDot("Parser error at byte position {} (line {} column {}): {}", position, line, column,
                                     problem)),
          Position(position)
    {}

    /// Of the byte after the offending character, counted from 1.
    int64_t Position;
};

/// JSON text to and from items.
struct TJson {
    /// Arrays and objects that are nested deeper are a syntax error, which says so.
    static constexpr int MaxDepth = 1000;

    static constexpr TCharSet UnquotedKeyChars = AsciiLetters + DecimalDigits + '_';

    /// Raises EJsonSyntaxError. Strings come out as valid UTF-8; a stray byte in UTF-8 input is read as Latin-1.
    static TJsonItem Parse(std::string_view text, TJsonModeFlags flags = {},
                           TJsonEncoding encoding = TJsonEncoding::AutomaticDetection);

    /// Like Parse, but a text with no value in it gives nothing, and is no error.
    static std::optional<TJsonItem> ParseOptional(std::string_view text, TJsonModeFlags flags = {},
                                                  TJsonEncoding encoding = TJsonEncoding::AutomaticDetection);

    /// The text is ASCII, and numbers that are not finite become strings. When `formatted`, each member has a line
    /// (ended by CR LF), and closing brackets are indented like the members; `level` is the indentation to begin with.
    static std::string Stringify(const TJsonItem& item, bool formatted = false, TJsonModeFlags flags = {},
                                 int level = 0);

    /// The usual formatted layout: two spaces a level, a closing bracket under the line that opened it, "[]" and "{}".
    static std::string StringifyPlain(const TJsonItem& item);

    static std::string StringQuote(std::string_view text);

    /// These convert among Booleans, numbers and strings; no item, or one that does not convert, gives the default.
    static bool GetBoolean(const TJsonItem* item, bool defaultValue);
    static double GetNumber(const TJsonItem* item, double defaultValue);
    static int64_t GetInt64(const TJsonItem* item, int64_t defaultValue);
    static std::string GetString(const TJsonItem* item, std::string_view defaultValue);
};

} // namespace tarn
