#pragma once

#include "base/Errors.h"

namespace tarn {

struct ETarScriptError : EError {
    using EError::EError;
};

/// An assignment between kinds that do not go together.
struct ETarScriptAssignError : ETarScriptError {
    using ETarScriptError::ETarScriptError;
};

/// An arithmetic failure, or a result that is not finite.
struct ETarScriptAnyMathError : ETarScriptError {
    using ETarScriptError::ETarScriptError;
};

/// An argument that must be writeable is not.
struct ETarScriptFunctionArgumentsError : ETarScriptError {
    using ETarScriptError::ETarScriptError;
};

/// A function is not defined for the kinds of its arguments.
struct ETarScriptFunctionNoHandler : ETarScriptError {
    using ETarScriptError::ETarScriptError;
};

struct ETarScriptMissingFunction : ETarScriptError {
    using ETarScriptError::ETarScriptError;
};

struct ETarScriptSyntaxError : ETarScriptError {
    ETarScriptSyntaxError(std::string message, std::string_view text, size_t textPos)
        : ETarScriptError(std::move(message)), LexerText(text), LexerTextPos(textPos)
    {}

    std::string LexerText;
    /// How many characters of the text had been read.
    size_t LexerTextPos;
};

struct ETarScriptLexerError : ETarScriptSyntaxError {
    using ETarScriptSyntaxError::ETarScriptSyntaxError;
};

struct ETarScriptParserError : ETarScriptSyntaxError {
    using ETarScriptSyntaxError::ETarScriptSyntaxError;
};

} // namespace tarn
