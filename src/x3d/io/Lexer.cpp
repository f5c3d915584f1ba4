#include "x3d/io/Lexer.h"

#include "base/Log.h"
#include "base/text/Numbers.h"
#include "x3d/io/NameEncoding.h"
#include "x3d/io/Signature.h"

#include <array>
#include <limits>
#include <utility>

namespace tarn {

using enum TX3DToken;

struct TX3DLexer::TCharClasses {
    TCharSet Whitespace;
    TCharSet NameEnd;
};

namespace {

constexpr TCharSet NumberStart = DecimalDigits + "+-.";
constexpr TCharSet HexDigits = DecimalDigits + "abcdefABCDEF";

/// A whole number of this many digits is exact as a double, and so are these powers of ten. Their quotient is
/// therefore the correctly rounded value of a decimal fraction.
constexpr int MaxExactDigits = 15;
constexpr auto PowersOfTen = [] {
    std::array<double, MaxExactDigits + 1> powers{1};
    for (size_t i = 1; i < powers.size(); ++i)
        powers[i] = powers[i - 1] * 10;
    return powers;
}();

/// Appends the digits at `at` to `number`, and returns where they end.
const char* AccumulateDigits(const char* at, const char* end, uint64_t& number)
{
    for (; at != end && IsDigit(*at); ++at)
        number = number * 10 + (*at - '0');
    return at;
}

/// A decimal number of up to `MaxExactDigits` digits with or without a point among them, and with or without a minus
/// sign, which the exact conversion takes.
struct TPlainNumber {
    /// Null where the text at the start is no such number, or it goes on as an exponent or a hexadecimal number.
    const char* End = nullptr;
    bool HasPoint = false;
    int64_t Whole = 0;
    double Float = 0;
};

inline TPlainNumber ReadPlainNumber(const char* const from, const char* const end)
{
    const bool negative = from != end && *from == '-';
    const char* const start = from + negative;

    uint64_t digits = 0;
    const char* const point = AccumulateDigits(start, end, digits);
    const bool hasPoint = point != end && *point == '.';
    const char* const at = hasPoint ? AccumulateDigits(point + 1, end, digits) : point;

    const ptrdiff_t count = at - start - hasPoint;
    if (count == 0 || count > MaxExactDigits || (at != end && (*at == 'e' || *at == 'E' || *at == 'x')))
        return {};

    const auto whole = static_cast<int64_t>(digits);
    if (!hasPoint)
        return {at, false, negative ? -whole : whole, 0};
    const double magnitude = static_cast<double>(whole) / PowersOfTen[at - point - 1];
    return {at, true, 0, negative ? -magnitude : magnitude};
}

std::optional<double> NonFiniteValue(std::string_view word)
{
    if (SameText(word, "INF"))
        return std::numeric_limits<double>::infinity();
    if (SameText(word, "NAN"))
        return std::numeric_limits<double>::quiet_NaN();
    return std::nullopt;
}

} // namespace

const TX3DLexer::TCharClasses& TX3DLexer::CharClassesFor(const TX3DVersion& version)
{
    static constexpr TCharSet NameEnd = TCharSet::Range(0, ' ') + "\"#',.[\\]{}";
    static constexpr TCharClasses Vrml1{WhiteSpaces, NameEnd + "()|"};
    static constexpr TCharClasses Vrml2{WhiteSpaces + ',', NameEnd};
    static constexpr TCharClasses X3D{WhiteSpaces + ',', NameEnd + ':'};
    return version.Major <= 1 ? Vrml1 : version.Major == 2 ? Vrml2 : X3D;
}

TX3DLexer::TX3DLexer(std::string_view file)
    : FStream(file), FPassed(file), FVersion(ReadSignature(FStream)), FChars(CharClassesFor(FVersion))
{
    NextToken();
}

TX3DLexer::TX3DLexer(std::string_view text, const TX3DVersion& version)
    : FStream(text), FVersion(version), FChars(CharClassesFor(FVersion))
{
    NextToken();
}

inline void TX3DLexer::SkipWhitespace()
{
    std::string_view& rest = FStream.Rest();
    while (!rest.empty()) {
        if (FChars.Whitespace.Contains(rest.front()))
            rest.remove_prefix(1);
        else if (rest.front() == '#')
            rest.remove_prefix(std::min(rest.find_first_of("\r\n"), rest.size()));
        else
            break;
    }
}

inline TX3DToken TX3DLexer::SetInteger(int64_t value, bool hexadecimal)
{
    FTokenInteger = value;
    FTokenFloat = static_cast<double>(value);
    FTokenIsHexadecimal = hexadecimal;
    return vtInteger;
}

inline TX3DToken TX3DLexer::SetFloat(double value)
{
    FTokenFloat = value;
    return vtFloat;
}

/// Most of a large model is short decimal numbers, so these are converted in the one pass that finds their end.
inline TX3DToken TX3DLexer::ReadNumber()
{
    std::string_view& rest = FStream.Rest();
    const TPlainNumber number = ReadPlainNumber(rest.data(), rest.data() + rest.size());
    if (!number.End)
        return ReadUnusualNumber();

    rest = {number.End, rest.data() + rest.size()};
    return number.HasPoint ? SetFloat(number.Float) : SetInteger(number.Whole);
}

TX3DToken TX3DLexer::NextToken()
{
    // Only a long list of numbers knows that no token behind it is looked at again.
    if (!FForgetsText)
        FPassed.Pass(FStream.Rest().data());
    SkipWhitespace();
    const int next = FStream.PeekChar();
    return FToken = IsDigit(static_cast<char>(next)) || next == '-' ? ReadNumber() : ReadToken();
}

void TX3DLexer::ForgetPassedText()
{
    FPassed = TPassedPages::OfOwnBytes(FStream.Rest());
    FForgetsText = true;
}

const char* TX3DLexer::PassAndSkipWhitespace(const char* read)
{
    std::string_view& rest = FStream.Rest();
    const char* const end = rest.data() + rest.size();
    if (FPassed.Due(read)) {
        rest = {read, end};
        // Errors further on tell their line from what is counted here, as the text behind is gone.
        if (FForgetsText)
            FStream.TextPosition();
        FPassed.Pass(read);
    }
    while (read != end && FChars.Whitespace.Contains(*read))
        ++read;
    return read;
}

void TX3DLexer::AppendPlainIntegers(std::vector<int32_t>& items)
{
    if (FToken != vtInteger || FTokenIsHexadecimal || !std::in_range<int32_t>(FTokenInteger))
        return;
    items.push_back(static_cast<int32_t>(FTokenInteger));

    constexpr ptrdiff_t MaxPlainDigits = 9;
    std::string_view& rest = FStream.Rest();
    const char* const end = rest.data() + rest.size();
    const char* read = rest.data();
    for (;;) {
        const char* at = PassAndSkipWhitespace(read);
        const bool negative = at != end && *at == '-';
        const char* const start = at + negative;
        uint64_t digits = 0;
        at = AccumulateDigits(start, end, digits);
        if (at == start || at - start > MaxPlainDigits || (at != end && !FChars.Whitespace.Contains(*at)))
            break;
        const auto value = static_cast<int32_t>(digits);
        items.push_back(negative ? -value : value);
        read = at;
    }
    rest = {read, end};
    NextToken();
}

size_t TX3DLexer::TakePlainNumbers(std::span<double> values)
{
    if (!TokenNumbers.Contains(FToken) || values.empty())
        return 0;
    values[0] = FTokenFloat;

    size_t count = 1;
    std::string_view& rest = FStream.Rest();
    const char* const end = rest.data() + rest.size();
    const char* read = rest.data();
    while (count != values.size()) {
        const char* at = PassAndSkipWhitespace(read);
        const TPlainNumber number = ReadPlainNumber(at, end);
        if (!number.End || (number.End != end && !FChars.Whitespace.Contains(*number.End)))
            break;
        // As a token, an integer holds the same value as a float.
        values[count++] = number.HasPoint ? number.Float : static_cast<double>(number.Whole);
        read = number.End;
    }
    rest = {read, end};
    return count;
}

TX3DToken TX3DLexer::ReadToken()
{
    if (FStream.Rest().empty())
        return vtEnd;

    const char c = FStream.Rest().front();
    if (c == '.' && FVersion.Major >= 2 && !SCharIs(FStream.Rest(), 1, DecimalDigits)) {
        FStream.ReadChar();
        return vtPeriod;
    }
    if (NumberStart.Contains(c))
        return ReadNumber();
    if (!FChars.NameEnd.Contains(c))
        return ReadWord();

    FStream.ReadChar();
    if (c == '"')
        return ReadString();
    if (const auto token = Punctuation(c))
        return *token;
    throw EX3DLexerError(*this, FormatDot("Illegal character in stream : {} (#{})", c, int{c}));
}

/// In the versions that lack one of these tokens, its character is white space or part of a name.
std::optional<TX3DToken> TX3DLexer::Punctuation(char c) const
{
    switch (c) {
    case '{': return vtOpenCurlyBracket;
    case '}': return vtCloseCurlyBracket;
    case '[': return vtOpenSqBracket;
    case ']': return vtCloseSqBracket;
    case '(': return vtOpenBracket;
    case ')': return vtCloseBracket;
    case '|': return vtBar;
    case ',': return vtComma;
    case ':': return vtColon;
    default: return std::nullopt;
    }
}

TX3DToken TX3DLexer::ReadWord()
{
    FTokenName = FStream.ReadUpto(FChars.NameEnd);
    const auto keyword = FindKeyword(FTokenName, FVersion);
    if (!keyword)
        return vtName;
    FTokenKeyword = *keyword;
    return vtKeyword;
}

TX3DToken TX3DLexer::ReadString()
{
    static constexpr TCharSet Special = "\"\\";

    FTokenString = FStream.ReadUpto(Special);
    if (FStream.PeekChar() == '\\') {
        FUnescaped = FTokenString;
        while (FStream.PeekChar() == '\\') {
            ReadEscape();
            FUnescaped += FStream.ReadUpto(Special);
        }
        FTokenString = FUnescaped;
    }

    if (FStream.ReadChar() == TPeekCharStream::EndOfText)
        throw EX3DLexerError(*this, "Unexpected end of file in the middle of string token");
    return vtString;
}

void TX3DLexer::ReadEscape()
{
    FStream.ReadChar();
    const std::string_view escaped = FStream.Read(1);
    if (escaped != "\"" && escaped != "\\" && !escaped.empty()) {
        WritelnWarning("X3D",
                       "Invalid X3D file: Invalid sequence in a string: \"\\{}\". Backslash must be followed by "
                       "another backslash or double quote, for SFString and MFString (in X3D classic (VRML) encoding) "
                       "and for MFString (in X3D XML encoding).",
                       escaped);
        FUnescaped += '\\';
    }
    FUnescaped += escaped;
}

/// A sign, digits, a fraction and an exponent, any of which may be missing.
std::string_view TX3DLexer::ReadDecimalText()
{
    static constexpr TCharSet NonDigits = ~DecimalDigits;
    const char* const start = FStream.Rest().data();

    FStream.Read(SCharIs(FStream.Rest(), 0, "+-"));
    FStream.ReadUpto(NonDigits);
    if (FStream.PeekChar() == '.') {
        FStream.ReadChar();
        FStream.ReadUpto(NonDigits);
    }
    if (FStream.PeekChar() == 'e' || FStream.PeekChar() == 'E') {
        if (FStream.Read(2).size() < 2)
            throw EX3DLexerError(*this, "Unexpected end of file in the middle of real constant");
        FStream.ReadUpto(NonDigits);
    }
    return {start, FStream.Rest().data()};
}

TX3DToken TX3DLexer::ReadUnusualNumber()
{
    static constexpr TCharSet FloatMarks = ".eE";
    const std::string_view text = ReadDecimalText();
    const bool negative = text.starts_with('-');

    if (text == "-" || text == "+") {
        const std::string_view word = FStream.Rest().substr(0, CharsPos(FChars.NameEnd, FStream.Rest()));
        if (const auto value = NonFiniteValue(word)) {
            FStream.Read(word.size());
            return SetFloat(negative ? -*value : *value);
        }
    }

    try {
        if (FStream.PeekChar() == 'x' && (text == "0" || text == "-0" || text == "+0")) {
            FStream.ReadChar();
            const auto bits = static_cast<uint64_t>(StrHexToInt(FStream.ReadUpto(~HexDigits)));
            return SetInteger(static_cast<int64_t>(negative ? -bits : bits), true);
        }
        if (CharsPos(FloatMarks, text) != std::string_view::npos)
            return SetFloat(StrToFloatDot(text));
    } catch (const EConvertError& error) {
        throw EX3DLexerError(*this, error.Message());
    }

    if (const auto integer = TryStrToInt64(text))
        return SetInteger(*integer);
    if (const auto large = TryStrToFloatDot(text))
        return SetFloat(*large);
    throw EX3DLexerError(*this, FormatDot("Trying to treat \"{0}\" as 64-bit integer failed (\"{0}\" is an invalid "
                                          "integer), trying to treat it as a float also failed (\"{0}\" is an invalid "
                                          "float)",
                                          text));
}

void TX3DLexer::NextTokenForceVTName()
{
    SkipWhitespace();
    const std::string_view first = FStream.Read(1);
    const std::string_view others = FStream.ReadUpto(FChars.Whitespace + "[]{}");

    FTokenName = {first.data(), first.size() + others.size()};
    FToken = first.empty() ? vtEnd : vtName;
    CheckTokenIs(vtName);
}

void TX3DLexer::NextTokenForceVTString()
{
    SkipWhitespace();
    if (FStream.Rest().empty() || FStream.PeekChar() == '"') {
        NextToken();
    } else {
        FTokenString = FStream.ReadUpto(FChars.Whitespace);
        FToken = vtString;
    }
    CheckTokenIs(vtString);
}

std::string TX3DLexer::TokenX3DName() const
{
    return DecodeX3DName(FTokenName);
}

std::string TX3DLexer::DescribeToken() const
{
    switch (FToken) {
    case vtKeyword: return FormatDot("keyword \"{}\"", KeywordText(FTokenKeyword));
    case vtName: return FormatDot("identifier (unquoted in X3D file) \"{}\"", FTokenName);
    case vtFloat: return FormatDot("float {}", FTokenFloat);
    case vtInteger: return FormatDot("integer {}", FTokenInteger);
    case vtString: return FormatDot("string \"{}\"", FTokenString);
    default: return std::string(TokenDescription(FToken));
    }
}

void TX3DLexer::CheckTokenIsKeyword(TX3DKeyword keyword) const
{
    if (!TokenIsKeyword(keyword))
        RaiseExpected(FormatDot("keyword \"{}\"", KeywordText(keyword)));
}

void TX3DLexer::RaiseExpected(std::string_view description) const
{
    throw EX3DParserError(*this, FormatDot("Expected {}, got {}", description, DescribeToken()));
}

double detail::ParseFloatWord(const TX3DLexer& lexer)
{
    if (lexer.Token() == vtName)
        if (const auto value = NonFiniteValue(lexer.TokenName()))
            return *value;
    lexer.RaiseExpected("float number");
}

uint32_t ParseUInt32(TX3DLexer& lexer)
{
    lexer.CheckTokenIs(vtInteger);
    const int64_t value = lexer.TokenInteger();
    if (!std::in_range<uint32_t>(value))
        WritelnWarning("X3D", "Expected unsigned 32-bit integer, but got {}", value);
    lexer.NextToken();
    return static_cast<uint32_t>(value);
}

} // namespace tarn
