/*
 * Cuts a script into tokens by taking characters off the front of FRest. NextToken skips blanks
 * and comments, then the first characters decide between string, number, symbol and name. The
 * value of a token goes into the member for its type, while the other members keep what earlier
 * tokens left there, so check the token before reading a value. An error carries the position
 * reached, which follows from the length of what remains.
 */
#include "script/ScriptLexer.h"

#include "base/Scalar.h"
#include "base/text/Numbers.h"
#include "base/text/Strings.h"
#include "base/text/Unicode.h"
#include "script/library/FunctionHandlers.h"

namespace tarn {
namespace {

using TToken = TTarScriptLexer::TToken;
using enum TTarScriptLexer::TToken;

constexpr TCharSet NameStartChars = AsciiLetters + '_';

// clang-format off
constexpr std::string_view TokenNames[] = {
    "end of stream", "integer", "float", "boolean", "string", "identifier", "built-in function", "function",
    "-", "+", "*", "/", "div", "^", "%", ">", "<", ">=", "<=", "=", "<>", "(", ")", "[", "]", ",", ";", ":=",
};
// clang-format on
static_assert(std::size(TokenNames) == static_cast<size_t>(tokAssignment) + 1);

/// The keys of X3D's KeySensor, which counts them from 1.
constexpr std::string_view ActionKeyPrefix = "ACTION_KEY_";
// The order fixes the values, as a key's number is its index plus 1: F1 gives 1, HOME 13 and RIGHT
// 20.
constexpr std::string_view ActionKeys[] = {"F1",  "F2",  "F3",   "F4",  "F5",   "F6",   "F7", "F8",   "F9",   "F10",
                                           "F11", "F12", "HOME", "END", "PGUP", "PGDN", "UP", "DOWN", "LEFT", "RIGHT"};

/// The language's own value of e, which has only these digits.
constexpr double Enat = 2.71828182845905;

std::string_view Take(std::string_view& text, size_t size)
{
    // substr cuts the size to what is there, so npos takes all the rest; removing the taken length
    // instead of size stays within the text.
    const std::string_view taken = text.substr(0, size);
    text.remove_prefix(taken.size());
    return taken;
}

/// The longest operator or punctuation mark that `text` begins with.
std::optional<TToken> FindSymbol(std::string_view text)
{
    std::optional<TToken> found;
    size_t foundSize = 0;
    // The names before tokMinus are descriptions for messages and must not match script text.
    for (size_t i = static_cast<size_t>(tokMinus); i < std::size(TokenNames); ++i) {
        // Only a longer match replaces an earlier one: for "<=", first "<" is found and then "<=".
        if (TokenNames[i].size() > foundSize && text.starts_with(TokenNames[i])) {
            found = static_cast<TToken>(i);
            foundSize = TokenNames[i].size();
        }
    }

    // The one symbol made of letters must not cut a name in two: "divide" is a name. A digit does
    // not begin a name, so "div2" is read as div and 2.
    const bool beginsName = found == tokIntDivide && SCharIs(text, foundSize, NameStartChars);
    return beginsName ? std::nullopt : found;
}

std::optional<size_t> FindActionKey(std::string_view name)
{
    if (!IsPrefix(ActionKeyPrefix, name, TCase::Ignore))
        return std::nullopt;
    return ArrayPosText(name.substr(ActionKeyPrefix.size()), ActionKeys, TCase::Ignore);
}

} // namespace

std::string_view TTarScriptLexer::TokenName(TToken token)
{
    return TokenNames[static_cast<size_t>(token)];
}

TTarScriptLexer::TTarScriptLexer(std::string_view text) : FText(text), FRest(text)
{
    // A bad first token therefore raises its error from the constructor.
    NextToken();
}

TToken TTarScriptLexer::NextToken()
{
    SkipBlanks();
    FToken = ReadToken();
    return FToken;
}

std::string TTarScriptLexer::TokenDescription() const
{
    const std::string_view name = TokenName(FToken);
    switch (FToken) {
    case tokInteger: return FormatDot("{} {}", name, FInteger);
    case tokFloat: return FormatDot("{} {}", name, FFloat);
    case tokBoolean: return FormatDot("{} {}", name, FBoolean ? "True" : "False");
    case tokString: return FormatDot("{} '{}'", name, FString);
    case tokIdentifier: return FormatDot("{} {}", name, FString);
    case tokFuncName: return FormatDot("{} {}", name, FFunctionClass->Name);
    default: return std::string(name);
    }
}

void TTarScriptLexer::CheckTokenIs(TToken expected) const
{
    if (FToken != expected)
        Fail<ETarScriptParserError>(
            FormatDot("Expected \"{}\", but got \"{}\"", TokenName(expected), TokenDescription()));
}

TToken TTarScriptLexer::ReadToken()
{
    if (FRest.empty())
        return tokEnd;
    if (FRest.front() == '\'')
        return ReadString();
    // A sign is no part of a number: "-5" gives tokMinus and then the integer 5.
    if (IsDigit(FRest.front()))
        return ReadNumber();

    if (const std::optional<TToken> symbol = FindSymbol(FRest)) {
        FRest.remove_prefix(TokenName(*symbol).size());
        return *symbol;
    }
    return ReadName();
}

void TTarScriptLexer::SkipBlanks()
{
    for (Take(FRest, CharsPos(~WhiteSpaces, FRest)); FRest.starts_with('{');) {
        // Stops before the closing brace, or takes everything if there is none. The search below
        // starts at 1 to step over that brace. Comments do not nest: "{ a { b }" ends at the first
        // closing brace.
        Take(FRest, FRest.find('}'));
        if (FRest.empty())
            Fail<ETarScriptLexerError>("Unfinished comment");
        Take(FRest, CharsPos(~WhiteSpaces, FRest, 1));
    }
}

TToken TTarScriptLexer::ReadString()
{
    FString.clear();
    while (true) {
        // FRest begins with a quote in every round, so the search starts behind it.
        const size_t close = FRest.find('\'', 1);
        if (close == std::string_view::npos)
            Fail<ETarScriptLexerError>("Unfinished string");

        // Two quotes in a row stand for one. For 'it''s' the first round takes 'it' and sees
        // another quote, which it adds; the second takes 's', and FString is it's.
        FString += Take(FRest, close + 1).substr(1, close - 1);
        if (!FRest.starts_with('\''))
            return tokString;
        FString += '\'';
    }
}

TToken TTarScriptLexer::ReadNumber()
{
    const size_t point = CharsPos(~DecimalDigits, FRest);
    const bool isFloat = SCharIs(FRest, point, '.');
    const std::string_view digits = Take(FRest, isFloat ? CharsPos(~DecimalDigits, FRest, point + 1) : point);
    // A point needs a digit after it, so "2." is an error. Exponents are not read: "1e5" gives the
    // integer 1 and then the name e5.
    if (digits.ends_with('.'))
        Fail<ETarScriptLexerError>("Digit expected");

    if (const std::optional<int64_t> value = TryStrToInt64(digits)) {
        FInteger = *value;
        return tokInteger;
    }
    // Without a point, a number beyond 64 bits is refused instead of becoming a float:
    // 9223372036854775808 is an error.
    if (const std::optional<double> value = TryStrToFloatDot(digits); value && isFloat) {
        FFloat = *value;
        return tokFloat;
    }
    Fail<ETarScriptLexerError>(FormatDot("Number {} is too large", digits));
}

TToken TTarScriptLexer::ReadName()
{
    if (!NameStartChars.Contains(FRest.front()))
        Fail<ETarScriptLexerError>(
            FormatDot("Invalid character \"{}\" not allowed in TarnScript", StringCopy(FRest, 0, 1)));

    FString = Take(FRest, CharsPos(~(NameStartChars + DecimalDigits), FRest));
    return ClassifyName();
}

// The order decides, and case is ignored: the keyword, functions, constants and keys come before
// identifiers, so a variable cannot be called pi or True. FString keeps the name as written.
TToken TTarScriptLexer::ClassifyName()
{
    if (SameText(FString, TokenName(tokFunctionKeyword)))
        return tokFunctionKeyword;

    // Every name but the keyword overwrites this, with null if it is no function, so
    // TokenFunctionClass may be called only while the token is tokFuncName.
    FFunctionClass = FunctionHandlers().SearchFunctionShortName(FString);
    if (FFunctionClass)
        return tokFuncName;

    if (const bool isPi = SameText(FString, "pi"); isPi || SameText(FString, "enat")) {
        FFloat = isPi ? Pi : Enat;
        return tokFloat;
    }
    if (const bool isTrue = SameText(FString, "true"); isTrue || SameText(FString, "false")) {
        FBoolean = isTrue;
        return tokBoolean;
    }
    if (const std::optional<size_t> key = FindActionKey(FString)) {
        FInteger = static_cast<int64_t>(*key) + 1;
        return tokInteger;
    }
    return tokIdentifier;
}

} // namespace tarn
