#pragma once

#include "x3d/Errors.h"

namespace tarn {

class TPeekCharStream;
class TX3DLexer;

/// Base of the errors in text of the classic encoding. The message starts with the line and column.
struct EX3DClassicReadError : EX3DError {
    EX3DClassicReadError(const TPeekCharStream& stream, std::string_view message);
    EX3DClassicReadError(const TX3DLexer& lexer, std::string_view message);

    /// Where in the lexer's text the error was found, in bytes, and what it is, without the place.
    size_t Offset() const { return FOffset; }
    const std::string& Problem() const { return FProblem; }

private:
    size_t FOffset;
    std::string FProblem;
};

/// Bytes that make no token, or a bad signature line.
struct EX3DLexerError : EX3DClassicReadError {
    using EX3DClassicReadError::EX3DClassicReadError;
};

/// A valid token in the wrong place.
struct EX3DParserError : EX3DClassicReadError {
    using EX3DClassicReadError::EX3DClassicReadError;
};

/// The file must be unpacked before it is read.
struct EGzipCompressed : EError {
    EGzipCompressed() : EError("Stream is compressed by gzip") {}
};

} // namespace tarn
