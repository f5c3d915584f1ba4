#pragma once

#include "x3d/graph/Node.h"
#include "x3d/io/Lexer.h"
#include "x3d/io/NodeReading.h"

#include <exception>
#include <string>

namespace tarn {

class TX3DPrototypeBase;
class TX3DRootNode;

/// Reads the statements of one name scope: a file, or the body of a prototype.
///
/// Each function starts on the first token of what it reads, and leaves the lexer on the token after it.
class TClassicParser {
public:
    TClassicParser(TX3DLexer& lexer, TX3DReaderNames& reader) : FLexer(lexer), FReader(reader) {}

    /// An error in a statement is a warning, and ends the reading.
    TNodePtr<TX3DRootNode> ParseFile();

private:
    // Statements.

    void ParseRootStatements(TX3DRootNode& root, TX3DToken end);
    /// Reads a PROTO, EXTERNPROTO, ROUTE, IMPORT or EXPORT into `parent`; false when none stands here.
    bool ParseStatement(TX3DNode& parent, int position);
    void ParsePrototype(TX3DNode& parent, int position);
    void ParseExternalPrototype(TX3DNode& parent, int position);
    void ParsePrototypeInterface(TX3DPrototypeBase& prototype, bool withValues);
    void ParseRoute(TX3DNode& parent, int position);
    void ParseImport(TX3DNode& parent, int position);
    void ParseExport(TX3DNode& parent, int position);
    std::string NextName(std::string_view description);
    std::optional<std::string> ParseAlias(std::string_view description);
    void SkipLastToken();

    // Nodes and their members.

    /// Null after a warning.
    TNodeRef ParseNode(TBadUse badUse);
    TNodeRef ParseUse(TBadUse badUse);
    TNodeRef ParseNewNode(std::string_view name);
    TNodeRef CreateNode(std::string_view name, std::string_view type) const;
    void ParseBody(TX3DNode& node);
    void SkipUnknownBody(const TX3DNode& node);
    bool ParseBodyElement(TX3DNode& node, int position);
    bool ParseNamedElement(TX3DNode& node, int position);
    void ParseNodeDeclaration(TX3DNode& node, int position);

    void ParseFieldValue(TX3DField& field);
    void ParseSFNode(TSFNode& field);
    void ParseMFNode(TMFNode& field);
    void ParseMFNodeItem(TMFNode& field);

    TX3DLexer& FLexer;
    TX3DReaderNames& FReader;
    bool FInFile = false;
    /// An error in the token after a top-level statement, to be thrown once that statement is in the graph.
    std::exception_ptr FErrorAfterStatement;
    /// How many node bodies and prototype interfaces are open.
    int FDepth = 0;
};

} // namespace tarn
