#include "x3d/io/Lexer.h"

#include "base/Log.h"
#include "base/Parallel.h"
#include "base/text/Numbers.h"
#include "x3d/io/NameEncoding.h"
#include "x3d/io/Signature.h"

#include <array>
#include <atomic>
#include <limits>
#include <memory>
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

/// The low 64 bits, in two's complement, of the integer that `text` writes with an optional sign and decimal digits.
int64_t LowBitsOfInteger(std::string_view text)
{
    uint64_t bits = 0;
    for (const char c : text)
        if (IsDigit(c))
            bits = bits * 10 + static_cast<uint64_t>(c - '0');
    return static_cast<int64_t>(text.starts_with('-') ? 0 - bits : bits);
}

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

/// A plain number, as a bulk read takes it: it is followed by white space or by the end of the text.
template <class T>
struct TPlainWord {
    /// Null where the word is none.
    const char* End = nullptr;
    T Value = 0;
};

/// A decimal integer of up to nine digits, with or without a minus sign.
inline TPlainWord<int32_t> ReadPlainInteger(const char* const from, const char* const end, const TCharSet& whitespace)
{
    constexpr ptrdiff_t MaxPlainDigits = 9;
    const bool negative = from != end && *from == '-';
    const char* const start = from + negative;
    uint64_t digits = 0;
    const char* const at = AccumulateDigits(start, end, digits);
    if (at == start || at - start > MaxPlainDigits || (at != end && !whitespace.Contains(*at)))
        return {};
    const auto value = static_cast<int32_t>(digits);
    return {at, negative ? -value : value};
}

inline TPlainWord<double> ReadPlainFloat(const char* const from, const char* const end, const TCharSet& whitespace)
{
    const TPlainNumber number = ReadPlainNumber(from, end);
    if (!number.End || (number.End != end && !whitespace.Contains(*number.End)))
        return {};
    // As a token, an integer holds the same value as a float.
    return {number.End, number.HasPoint ? number.Float : static_cast<double>(number.Whole)};
}

/// A long list is cut into pieces of about this much text, each read on one core. Their number bounds the text and
/// values held beside the list while it is read.
constexpr size_t ChunkBytes = size_t{64} << 10;
/// A shorter rest of a list is read on the calling thread alone, as starting threads would cost more than they save.
constexpr size_t ParallelListBytes = size_t{1} << 20;

/// How many chunks are read before the one that is taken; those after a chunk that stops the bulk read are wasted.
size_t ChunksAhead()
{
    return ProcessorCount() + 1;
}

/// Where the words that `read` took, from the start of some text on, end, and how many there are.
struct TPlainWordsEnd {
    const char* Stop = nullptr;
    size_t Count = 0;
};

/// Writes the words between `from` and `to`, which is white space or the end of the list, to `values` while `read`
/// takes them and there is room. Stops at `to` when all were taken.
template <class T, class TRead>
TPlainWordsEnd ReadPlainWords(const char* from, const char* to, const TCharSet& whitespace, std::span<T> values,
                              const TRead& read)
{
    size_t count = 0;
    for (const char* taken = from;;) {
        const char* at = taken;
        while (at != to && whitespace.Contains(*at))
            ++at;
        if (at == to)
            return {to, count};
        const TPlainWord<T> word = read(at);
        if (!word.End || count == values.size())
            return {taken, count};
        values[count++] = word.Value;
        taken = word.End;
    }
}

/// The bulk read of a list's plain numbers from `from` on, up to `listEnd` at the most, on all cores: the text, which
/// starts at `text`, is cut into chunks at the first white space from each multiple of ChunkBytes on, each chunk is
/// read into storage of its own, and `take` is given the values of each in turn, with where they end. Reading stops
/// at the end of the first chunk that holds anything else, and the values after it are dropped, so that the caller
/// reads on from there as it always would. Where the cuts fall, and so the values, does not depend on the number of
/// threads. Returns where the values taken end.
template <class T, class TRead>
const char* ReadPlainWordsInChunks(const char* const text, const char* const from, const char* const listEnd,
                                   const TCharSet& whitespace, const TRead& read,
                                   TFunctionRef<void(std::span<const T>, const char*)> take)
{
    // The cuts are all found first, on this thread, as `take` may give back the pages of the text it has passed.
    std::vector<const char*> cuts{from};
    const auto listSize = static_cast<size_t>(listEnd - text);
    for (size_t nominal = (static_cast<size_t>(from - text) / ChunkBytes + 1) * ChunkBytes; nominal < listSize;
         nominal += ChunkBytes) {
        const char* cut = std::max(text + nominal, cuts.back());
        while (cut != listEnd && !whitespace.Contains(*cut))
            ++cut;
        if (cut != cuts.back())
            cuts.push_back(cut);
    }
    if (cuts.back() != listEnd)
        cuts.push_back(listEnd);

    const size_t count = cuts.size() - 1;
    const size_t ahead = std::min(count, ChunksAhead());
    // A word takes a byte and its separator another. A chunk that the cut made longer may hold more, and is then read
    // as any other text that stops the bulk read.
    constexpr size_t ChunkValues = ChunkBytes / 2 + 1;
    const auto values = std::make_unique_for_overwrite<T[]>(ahead * ChunkValues);
    std::vector<TPlainWordsEnd> ends(ahead);
    std::atomic<bool> stopped = false;
    const char* taken = from;
    ParallelInOrder(
        count, ahead,
        [&](size_t index) {
            if (stopped.load(std::memory_order_relaxed))
                return;
            const std::span<T> room(&values[index % ahead * ChunkValues], ChunkValues);
            ends[index % ahead] = ReadPlainWords(cuts[index], cuts[index + 1], whitespace, room, read);
        },
        [&](size_t index) {
            if (stopped.load(std::memory_order_relaxed))
                return;
            const TPlainWordsEnd& chunk = ends[index % ahead];
            take({&values[index % ahead * ChunkValues], chunk.Count}, chunk.Stop);
            taken = chunk.Stop;
            if (chunk.Stop != cuts[index + 1])
                stopped = true;
        });
    return taken;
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
    FTokenIsWideInteger = false;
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

void TX3DLexer::PassTaken(const char* read)
{
    if (!FPassed.Due(read))
        return;
    std::string_view& rest = FStream.Rest();
    rest = {read, rest.data() + rest.size()};
    // Errors further on tell their line from what is counted here, as the text behind is gone.
    if (FForgetsText)
        FStream.TextPosition();
    FPassed.Pass(read);
}

const char* TX3DLexer::PassAndSkipWhitespace(const char* read)
{
    PassTaken(read);
    const char* const end = FStream.Rest().data() + FStream.Rest().size();
    while (read != end && FChars.Whitespace.Contains(*read))
        ++read;
    return read;
}

template <class T>
bool TX3DLexer::ReadPlainInParallel(size_t listEnd, TFunctionRef<void(std::span<const T>)> take)
{
    std::string_view& rest = FStream.Rest();
    const size_t restBytes = listEnd - std::min(listEnd, FStream.Position());
    if (std::min(restBytes, rest.size()) < ParallelListBytes)
        return false;

    const char* const end = rest.data() + rest.size();
    const TCharSet& whitespace = FChars.Whitespace;
    const auto read = [end, &whitespace](const char* at) {
        if constexpr (std::is_same_v<T, int32_t>)
            return ReadPlainInteger(at, end, whitespace);
        else
            return ReadPlainFloat(at, end, whitespace);
    };
    const char* const from = rest.data();
    const char* const text = from - FStream.Position();
    const char* const stop = ReadPlainWordsInChunks<T>(text, from, from + restBytes, whitespace, read,
                                                       [&](std::span<const T> values, const char* to) {
                                                           take(values);
                                                           PassTaken(to);
                                                       });
    rest = {stop, end};
    // Only a read that went on for longer than the chunks it may waste is worth starting again after the token that
    // stopped it.
    return static_cast<size_t>(stop - from) >= ChunksAhead() * ChunkBytes;
}

void TX3DLexer::AppendPlainIntegers(std::vector<int32_t>& items, size_t listEnd)
{
    if (FToken != vtInteger || FTokenIsHexadecimal || !std::in_range<int32_t>(FTokenInteger))
        return;
    items.push_back(static_cast<int32_t>(FTokenInteger));

    ReadPlainInParallel<int32_t>(
        listEnd, [&](std::span<const int32_t> values) { items.insert(items.end(), values.begin(), values.end()); });

    std::string_view& rest = FStream.Rest();
    const char* const end = rest.data() + rest.size();
    const char* read = rest.data();
    for (;;) {
        const TPlainWord<int32_t> word = ReadPlainInteger(PassAndSkipWhitespace(read), end, FChars.Whitespace);
        if (!word.End)
            break;
        items.push_back(word.Value);
        read = word.End;
    }
    rest = {read, end};
    // Read token by token, the last number is lost with the token after it when that does not read.
    try {
        NextToken();
    } catch (...) {
        items.pop_back();
        throw;
    }
}

size_t TX3DLexer::TakePlainNumbers(std::span<double> values)
{
    if (!TokenNumbers.Contains(FToken) || values.empty())
        return 0;
    // Only the current token may be far: a plain number has at most 15 digits before its point.
    values[0] = NoteTaken(FTokenFloat);

    size_t count = 1;
    std::string_view& rest = FStream.Rest();
    const char* const end = rest.data() + rest.size();
    const char* read = rest.data();
    while (count != values.size()) {
        const TPlainWord<double> word = ReadPlainFloat(PassAndSkipWhitespace(read), end, FChars.Whitespace);
        if (!word.End)
            break;
        values[count++] = word.Value;
        read = word.End;
    }
    rest = {read, end};
    return count;
}

bool TX3DLexer::TakeMorePlainNumbers(size_t listEnd, TFunctionRef<void(std::span<const double>)> take)
{
    return ReadPlainInParallel<double>(listEnd, take);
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
    } catch (const EConvertError& error) {
        throw EX3DLexerError(*this, error.Message());
    }
    if (CharsPos(FloatMarks, text) != std::string_view::npos) {
        // A number too large for a double is an error of the field that it is given to, not of the text.
        if (const auto value = TryStrToFloatDotOrInfinity(text))
            return SetFloat(*value);
        throw EX3DLexerError(*this, FormatDot("\"{}\" is an invalid float", text));
    }

    if (const auto integer = TryStrToInt64(text))
        return SetInteger(*integer);
    if (const auto large = TryStrToFloatDotOrInfinity(text)) {
        SetFloat(*large);
        FTokenIsWideInteger = true;
        FTokenInteger = LowBitsOfInteger(text);
        return vtFloat;
    }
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

double TX3DLexer::FloatWordValue()
{
    if (FToken == vtName)
        if (const auto value = NonFiniteValue(FTokenName))
            return *value;
    RaiseExpected("float number");
}

uint32_t ParseUInt32(TX3DLexer& lexer)
{
    // An integer that 64 bits cannot hold is out of range as one that 32 bits cannot, and keeps its low bits too.
    const bool wide = lexer.Token() == vtFloat && lexer.TokenIsWideInteger();
    if (!wide)
        lexer.CheckTokenIs(vtInteger);
    const int64_t value = lexer.TokenInteger();
    if (wide || !std::in_range<uint32_t>(value))
        lexer.NoteIntegerPastRange();
    lexer.NextToken();
    return static_cast<uint32_t>(value);
}

} // namespace tarn
