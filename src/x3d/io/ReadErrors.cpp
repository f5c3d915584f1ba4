/*
 * Makes the text of an error from the stream's current line and column, and keeps the byte offset
 * and the bare problem so that a caller can place it anew.
 */
#include "x3d/io/ReadErrors.h"

#include "x3d/io/Lexer.h"

namespace tarn {

EX3DClassicReadError::EX3DClassicReadError(const TPeekCharStream& stream, std::string_view message)
    : EX3DError("Error at line {} column {}: {}", stream.TextPosition().ShownLine(),
                stream.TextPosition().ShownColumn(), message),
      FOffset(stream.Position()), FProblem(message)
{}

EX3DClassicReadError::EX3DClassicReadError(const TX3DLexer& lexer, std::string_view message)
    : EX3DClassicReadError(lexer.Stream(), message)
{}

} // namespace tarn
