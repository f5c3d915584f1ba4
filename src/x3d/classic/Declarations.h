#pragma once

#include "x3d/fields/FieldOrEvent.h"

// What the classic encoding says of fields and events besides their values.

namespace tarn {

class TX3DLexer;

/// The kind of member that the current token starts to declare, if any.
std::optional<TX3DAccessType> DeclaredAccessType(const TX3DLexer& lexer);

/// Reads the kind, type and name of a member, and stops before its value or IS clause.
std::unique_ptr<TX3DFieldOrEvent> ParseDeclaration(TX3DLexer& lexer);

/// False when no IS clause stands here.
bool ParseIsClause(TX3DFieldOrEvent& member, TX3DLexer& lexer);

/// Moves past the value of "fields", with which an Inventor or VRML 1.0 node describes itself to programs that do not
/// know it.
void SkipFieldDescriptions(TX3DLexer& lexer);

} // namespace tarn
