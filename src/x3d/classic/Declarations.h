#pragma once

#include "x3d/fields/FieldOrEvent.h"

// What the classic encoding says of fields and events besides their values.

namespace tarn {

class TX3DLexer;

/// The kind of member that the current token starts to declare, if any.
std::optional<TX3DAccessType> DeclaredAccessType(const TX3DLexer& lexer);

/// A member declared, or the name of one left out.
struct TClassicDeclaration {
    std::unique_ptr<TX3DFieldOrEvent> Member;
    std::string LeftOutName;
};

/// Reads the kind, type and name of a member, and stops before its value or IS clause. A member of a type that this
/// program does not know is skipped with a warning, and with its IS clause or, when `withValue`, its value.
TClassicDeclaration ParseDeclaration(TX3DLexer& lexer, bool withValue);

/// Moves past an IS clause, or a value that cannot be read: a list by its brackets, or else the numbers, strings and
/// words of one value.
void SkipUnknownValue(TX3DLexer& lexer);

/// False when no IS clause stands here.
bool ParseIsClause(TX3DFieldOrEvent& member, TX3DLexer& lexer);

/// Moves past the value of "fields", with which an Inventor or VRML 1.0 node describes itself to programs that do not
/// know it.
void SkipFieldDescriptions(TX3DLexer& lexer);

} // namespace tarn
