#pragma once

#include "base/text/Unicode.h"
#include "script/ScriptErrors.h"

#include <cstdint>

namespace tarn {

struct TTarScriptFunctionClass;

/// Cuts a script, which it does not own, into tokens. After an ETarScriptLexerError it cannot go on.
class TTarScriptLexer {
public:
    enum class TToken {
        tokEnd,
        tokInteger,
        tokFloat,
        tokBoolean,
        tokString,
        tokIdentifier,
        tokFuncName,
        tokFunctionKeyword,
        // From here on, the name of a token is its text.
        tokMinus,
        tokPlus,
        tokMultiply,
        tokFloatDivide,
        tokIntDivide,
        tokPower,
        tokModulo,
        tokGreater,
        tokLesser,
        tokGreaterEqual,
        tokLesserEqual,
        tokEqual,
        tokNotEqual,
        tokLParen,
        tokRParen,
        tokLQaren,
        tokRQaren,
        tokComma,
        tokSemicolon,
        tokAssignment,
    };

    static std::string_view TokenName(TToken token);

    /// Reads the first token.
    explicit TTarScriptLexer(std::string_view text);

    TToken NextToken();
    TToken Token() const { return FToken; }

    /// The value of a literal or of a named constant.
    int64_t TokenInteger() const { return FInteger; }
    double TokenFloat() const { return FFloat; }
    bool TokenBoolean() const { return FBoolean; }
    /// The content of a string, or a name as it is written.
    const std::string& TokenString() const { return FString; }
    const TTarScriptFunctionClass& TokenFunctionClass() const { return *FFunctionClass; }

    std::string_view Text() const { return FText; }
    /// Where the next token is looked for, in bytes.
    size_t TextPos() const { return FText.size() - FRest.size(); }

    /// The token and its value, for messages.
    std::string TokenDescription() const;

    /// Raises ETarScriptParserError for any other token.
    void CheckTokenIs(TToken expected) const;

    template <class TError>
    [[noreturn]] void Fail(std::string message) const
    {
        throw TError(std::move(message), FText, StringLength(FText.substr(0, TextPos())));
    }

private:
    TToken ReadToken();
    void SkipBlanks();
    TToken ReadString();
    TToken ReadNumber();
    TToken ReadName();
    TToken ClassifyName();

    std::string_view FText;
    std::string_view FRest;

    TToken FToken = TToken::tokEnd;
    int64_t FInteger = 0;
    double FFloat = 0;
    bool FBoolean = false;
    std::string FString;
    const TTarScriptFunctionClass* FFunctionClass = nullptr;
};

} // namespace tarn
