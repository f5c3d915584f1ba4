#pragma once

#include "base/FunctionRef.h"
#include "base/os/PassedPages.h"
#include "base/stream/PeekCharStream.h"
#include "x3d/io/ReadErrors.h"
#include "x3d/io/Token.h"

#include <cmath>
#include <limits>
#include <span>
#include <vector>

namespace tarn {

/// Cuts text of the classic encoding into tokens: a whole file, or a value in an XML attribute. There is always a
/// current token. The text must outlive the lexer.
class TX3DLexer {
public:
    /// For a file, whose signature line tells the version.
    explicit TX3DLexer(std::string_view file);
    /// For text without a signature line.
    TX3DLexer(std::string_view text, const TX3DVersion& version);

    TX3DLexer(const TX3DLexer&) = delete;
    TX3DLexer& operator=(const TX3DLexer&) = delete;

    const TX3DVersion& Version() const { return FVersion; }
    /// Stands just after the current token.
    const TPeekCharStream& Stream() const { return FStream; }
    std::string_view TextLeft() const { return FStream.Rest(); }

    TX3DToken NextToken();

    /// Lets a long list of numbers give back the memory of the text it has passed, which must be the reader's own
    /// and read only once: a list whose values are taken never needs it again.
    void ForgetPassedText();

    /// Adds the current token and those after it to `items` while they are decimal integers of up to nine digits
    /// between white space, as the bulk of a large model's indexes are, then reads the next token; all as reading
    /// each with NextToken would. The list does not go past the stream position `listEnd`; a long one is read on all
    /// cores.
    void AppendPlainIntegers(std::vector<int32_t>& items, size_t listEnd);
    /// Puts the value of the current token, when it is a number, and of those after it while they are decimal numbers
    /// without an exponent between white space, into `values` until it is full, and returns how many it took: the
    /// values that ParseFloat would give. The lexer stands after the last of them then, and the caller reads the next
    /// token with NextToken.
    size_t TakePlainNumbers(std::span<double> values);
    /// Where TakePlainNumbers filled its span: when the list, which does not go past the stream position `listEnd`,
    /// is long, reads on in the same way on all cores, and gives `take` the values in order, in several calls. The
    /// lexer stands after the last of them then. Returns whether a later call for the same list may be worth it.
    bool TakeMorePlainNumbers(size_t listEnd, TFunctionRef<void(std::span<const double>)> take);
    /// Reads a name that may hold nearly anything, as those after DEF and USE do.
    void NextTokenForceVTName();
    /// Reads a string whose quotes may be missing, as in VRML 1.0.
    void NextTokenForceVTString();

    TX3DToken Token() const { return FToken; }
    TX3DKeyword TokenKeyword() const { return FTokenKeyword; }
    /// The text of a name or keyword; it points into the lexer's text.
    std::string_view TokenName() const { return FTokenName; }
    /// The name of a node as it was before `EncodeX3DName`.
    std::string TokenX3DName() const;
    /// Of an integer too. A number too large for a double is infinite.
    double TokenFloat() const { return FTokenFloat; }
    /// How many of the numbers that ParseFloat and TakePlainNumbers gave lie beyond what a float holds, or are
    /// infinite or NaN: a field that was given one may hold a value out of its range.
    size_t NumbersPastFloatRange() const { return FNumbersPastFloatRange; }
    /// Counts a number that is given to a reader among those, when it is one of them.
    double NoteTaken(double value)
    {
        FNumbersPastFloatRange += !(std::abs(value) <= std::numeric_limits<float>::max());
        return value;
    }
    /// How many integers were read past what their type holds, as a reader notes them: a field that was given one
    /// says so once, with their count.
    size_t IntegersPastRange() const { return FIntegersPastRange; }
    void NoteIntegerPastRange() { ++FIntegersPastRange; }
    /// The value of the words NAN and INF, which earlier writers used for numbers; other tokens than those throw.
    double FloatWordValue();
    int64_t TokenInteger() const { return FTokenInteger; }
    bool TokenIsHexadecimal() const { return FTokenIsHexadecimal; }
    /// Of a float token: it was written as an integer, which 64 bits cannot hold. TokenInteger is then its low 64
    /// bits.
    bool TokenIsWideInteger() const { return FTokenIsWideInteger; }
    /// With its escapes resolved. Valid until the next token is read.
    std::string_view TokenString() const { return FTokenString; }

    bool TokenIsKeyword(TX3DKeywords keywords) const
    {
        return FToken == TX3DToken::vtKeyword && keywords.Contains(FTokenKeyword);
    }

    /// The current token, for messages.
    std::string DescribeToken() const;

    // These throw `EX3DParserError` when the current token is another.

    void CheckTokenIs(TX3DTokens tokens, std::string_view description) const
    {
        if (!tokens.Contains(FToken))
            RaiseExpected(description);
    }

    void CheckTokenIs(TX3DToken token) const
    {
        if (FToken != token)
            RaiseExpected(TokenDescription(token));
    }

    void CheckTokenIsKeyword(TX3DKeyword keyword) const;

    /// Checks the current token and moves past it.
    void Skip(TX3DToken token)
    {
        CheckTokenIs(token);
        NextToken();
    }

    [[noreturn]] void RaiseExpected(std::string_view description) const;

private:
    struct TCharClasses;
    static const TCharClasses& CharClassesFor(const TX3DVersion& version);

    void SkipWhitespace();
    TX3DToken ReadToken();
    /// In a bulk read of plain numbers that has come to `read`: gives back the text passed when that is due (the
    /// stream's rest then starts at `read`).
    void PassTaken(const char* read);
    /// As PassTaken, and returns where the next word starts.
    const char* PassAndSkipWhitespace(const char* read);
    template <class T>
    bool ReadPlainInParallel(size_t listEnd, TFunctionRef<void(std::span<const T>)> take);
    std::optional<TX3DToken> Punctuation(char c) const;
    TX3DToken ReadWord();
    TX3DToken ReadString();
    void ReadEscape();

    TX3DToken ReadNumber();
    TX3DToken ReadUnusualNumber();
    std::string_view ReadDecimalText();
    TX3DToken SetInteger(int64_t value, bool hexadecimal = false);
    TX3DToken SetFloat(double value);

    TPeekCharStream FStream;
    /// Of a whole file, or of text that the reader forgets.
    TPassedPages FPassed;
    bool FForgetsText = false;
    TX3DVersion FVersion;
    const TCharClasses& FChars;

    TX3DToken FToken = TX3DToken::vtEnd;
    TX3DKeyword FTokenKeyword = TX3DKeyword::vkDEF;
    bool FTokenIsHexadecimal = false;
    bool FTokenIsWideInteger = false;
    double FTokenFloat = 0;
    size_t FNumbersPastFloatRange = 0;
    size_t FIntegersPastRange = 0;
    int64_t FTokenInteger = 0;
    std::string_view FTokenName;
    std::string_view FTokenString;
    /// Holds a string that has escapes; any other is viewed where it stands.
    std::string FUnescaped;
};

/// Takes a float or an integer. The words NAN and INF count as numbers too.
inline double ParseFloat(TX3DLexer& lexer)
{
    const double value =
        lexer.NoteTaken(TokenNumbers.Contains(lexer.Token()) ? lexer.TokenFloat() : lexer.FloatWordValue());
    lexer.NextToken();
    return value;
}

/// Of an integer out of range, notes it and takes the low 32 bits.
uint32_t ParseUInt32(TX3DLexer& lexer);

} // namespace tarn
