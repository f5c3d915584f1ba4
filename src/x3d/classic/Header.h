#pragma once

namespace tarn {

class TX3DLexer;
class TX3DReader;
class TX3DRootNode;

/// Reads the PROFILE, COMPONENT, UNIT and META statements that follow the signature line.
void ParseHeaderStatements(TX3DLexer& lexer, TX3DReader& reader, TX3DRootNode& root);

} // namespace tarn
