/*
 * Turns the tokens of a classic-encoded VRML or X3D file into a graph of nodes and statements by
 * recursive descent. ParseFile creates the root and reads the header, then a loop tries each
 * top-level item as a statement and otherwise reads it as a node, whose fields lead to further
 * nodes. The lexer holds the current token and is shared with the nested parsers of prototype
 * bodies, while such a body gets a reader of its own. FDepth decides whether an error behind a
 * finished item may wait until that item is in the graph.
 */
#include "x3d/classic/Parser.h"

#include "base/Guards.h"
#include "base/Log.h"
#include "x3d/classic/ClassicReader.h"
#include "x3d/classic/Declarations.h"
#include "x3d/classic/Header.h"
#include "x3d/graph/Instancing.h"
#include "x3d/graph/NodesManager.h"
#include "x3d/graph/PrototypeNode.h"
#include "x3d/graph/RootNode.h"
#include "x3d/graph/UnknownNode.h"
#include "x3d/graph/WalkDepth.h"
#include "x3d/graph/statements/Prototype.h"
#include "x3d/graph/statements/Route.h"
#include "x3d/io/NodeReading.h"
#include "x3d/io/ReaderNames.h"
#include "x3d/io/ValueParsing.h"
#include "x3d/io/VersionDefaults.h"

namespace tarn {

using enum TX3DKeyword;
using enum TX3DToken;

namespace {

/// A ROUTE or EXPORT from inside a list of nodes is written after all that it may refer to.
constexpr int LastPosition = 1'000'000'000;

// Describes the current token, so it has to be called before the lexer moves past the one that was
// refused.
[[noreturn]] void RaiseInvalidContent(const TX3DNode& node, const TX3DLexer& lexer)
{
    throw EX3DParserError(lexer, FormatDot("Invalid X3D node content (probably unknown or not allowed field, "
                                           "prototype or VRML 1.0-style children) inside \"{}\": got {}",
                                           node.X3DType(), lexer.DescribeToken()));
}

// Prototypes, routes, imports and exports go to separate lists, so the position is what still
// tells how they were mixed with each other and with the nodes.
template <class TStatement, class TBase>
void AddStatement(std::vector<std::shared_ptr<TBase>>& list, const std::shared_ptr<TStatement>& statement, int position)
{
    statement->SetPositionInParent(position);
    list.push_back(statement);
}

} // namespace

TNodePtr<TX3DRootNode> TClassicParser::ParseFile()
{
    // The parser of a prototype body never runs ParseFile, so its nodes are added to their root
    // with false here.
    FInFile = true;
    TNodePtr<TX3DRootNode> root = CreateRootNode(FReader);
    // Stands outside the try block: an error in the header reaches the caller, while a read error
    // after it keeps what the root has gathered so far.
    ParseHeaderStatements(FLexer, FReader, *root);
    try {
        ParseRootStatements(*root, vtEnd);
    } catch (const EX3DClassicReadError& error) {
        WritelnWarning("VRML/X3D", "{}: {}", SkippedRestWarning, error.Message());
    }
    return root;
}

// Stops on `end` without passing it: vtEnd for a file, the closing curly bracket for a prototype
// body. A USE that gives no node still takes up a position, so positions may have gaps but keep
// the order of the file.
void TClassicParser::ParseRootStatements(TX3DRootNode& root, TX3DToken end)
{
    for (int position = 0; FLexer.Token() != end; ++position) {
        if (!ParseStatement(root, position))
            if (const TNodeRef node = ParseNode(TBadUse::Warning))
                root.AddRootNode(node, FInFile, position);
        // Thrown only now, when the item before the bad token is already in the root. Going on
        // instead would parse from a token that could not be read.
        if (FErrorAfterStatement)
            std::rethrow_exception(FErrorAfterStatement);
    }
}

/// Moves past the token that ends a statement. Stray bytes at the end of a file must not cost its last statement,
/// which is often the whole model.
void TClassicParser::SkipLastToken()
{
    try {
        FLexer.NextToken();
    } catch (const EX3DLexerError&) {
        // Within a body or interface the item around is unfinished, so the error is thrown at
        // once. In `Shape { }` plus a stray byte at top level, the bracket is passed at depth 0,
        // the error is stored, and ParseRootStatements throws it after adding the Shape.
        if (FDepth > 0)
            throw;
        FErrorAfterStatement = std::current_exception();
    }
}

// When it returns false the lexer has not moved, so the caller can try the same token as a node;
// DEF and USE are keywords that take this way.
bool TClassicParser::ParseStatement(TX3DNode& parent, int position)
{
    if (FLexer.Token() != vtKeyword)
        return false;

    switch (FLexer.TokenKeyword()) {
    case vkPROTO: ParsePrototype(parent, position); break;
    case vkEXTERNPROTO: ParseExternalPrototype(parent, position); break;
    case vkROUTE: ParseRoute(parent, position); break;
    case vkIMPORT: ParseImport(parent, position); break;
    case vkEXPORT: ParseExport(parent, position); break;
    default: return false;
    }
    return true;
}

void TClassicParser::ParsePrototypeInterface(TX3DPrototypeBase& prototype, bool withValues)
{
    // A default value can be a node. At depth 0 an error after its closing bracket would be put
    // off, although the prototype around it is still incomplete.
    const TScopedValue depth(FDepth, FDepth + 1);

    FLexer.NextToken();
    FLexer.CheckTokenIs(vtName);
    prototype.X3DName = FLexer.TokenX3DName();
    prototype.BaseUrl = FReader.BaseUrl();
    FLexer.NextToken();

    FLexer.Skip(vtOpenSqBracket);
    while (FLexer.Token() != vtCloseSqBracket) {
        auto [member, leftOut] = ParseDeclaration(FLexer, withValues);
        if (!member) {
            prototype.LeftOutNames.push_back(std::move(leftOut));
            continue;
        }
        TX3DField* field = prototype.InterfaceDeclarations.emplace_back(std::move(member))->AsField();
        // An EXTERNPROTO declares its fields without values, and an event has none to read, so
        // only the fields of a PROTO get here.
        if (field && withValues)
            ParseFieldValue(*field);
    }
    FLexer.NextToken();
}

void TClassicParser::ParsePrototype(TX3DNode& parent, int position)
{
    const TWalkLevel level;
    const auto prototype = std::make_shared<TX3DPrototype>();
    ParsePrototypeInterface(*prototype, true);

    FLexer.Skip(vtOpenCurlyBracket);
    prototype->Node = CreateRootNode(FReader);
    TX3DReaderNames bodyReader = FReader.CreateCopy();
    const TX3DInstancing::TBodyRead nested(bodyReader.Instancing());
    // The nested parser starts at depth 0 and leaves the shared lexer on the closing bracket.
    // SkipLastToken then passes it with the depth and the stored error of this parser, not of the
    // nested one.
    TClassicParser(FLexer, bodyReader).ParseRootStatements(*prototype->Node, vtCloseCurlyBracket);
    SkipLastToken();

    // Bound after the body has been read, so the body cannot create an instance of the prototype
    // that it defines. Nodes further on find it in CreateNode.
    FReader.Prototypes.Bind(prototype);
    AddStatement(parent.EditStatements().Prototypes, prototype, position);
}

void TClassicParser::ParseExternalPrototype(TX3DNode& parent, int position)
{
    const auto prototype = std::make_shared<TX3DExternalPrototype>();
    ParsePrototypeInterface(*prototype, false);
    ParseValue(prototype->UrlList, FLexer, FReader);

    FReader.Prototypes.Bind(prototype);
    AddStatement(parent.EditStatements().Prototypes, prototype, position);
    // Loading needs UrlList and comes after binding and adding, so the prototype has its place in
    // the graph however the loading ends.
    const TX3DReader::TExternalPrototypesRead external(FReader);
    prototype->LoadReferenced(FReader.Version());
}

/// Moves to the next token and takes it for a name. DEF and the XML encoding allow names that are keywords here.
std::string TClassicParser::NextName(std::string_view description)
{
    FLexer.NextToken();
    FLexer.CheckTokenIs({vtName, vtKeyword}, description);
    return FLexer.TokenX3DName();
}

void TClassicParser::ParseRoute(TX3DNode& parent, int position)
{
    // For `ROUTE Timer.fraction_changed TO Mover.set_fraction` the first call starts on ROUTE and
    // gives Timer and fraction_changed. It stays on the member name, hence the NextToken before TO
    // and the SkipLastToken after the second call.
    const auto nextEnding = [&] {
        std::string node = NextName("VRML node name");
        FLexer.NextToken();
        FLexer.CheckTokenIs(vtPeriod);
        return std::pair(std::move(node), NextName("VRML field/event name"));
    };

    const auto [sourceNode, sourceMember] = nextEnding();
    FLexer.NextToken();
    FLexer.CheckTokenIsKeyword(vkTO);
    const auto [destinationNode, destinationMember] = nextEnding();
    SkipLastToken();

    // Tested once the whole statement is consumed, so a dropped route still leaves the lexer on
    // the next item.
    if (FReader.IsLeftOut(sourceNode, sourceMember) || FReader.IsLeftOut(destinationNode, destinationMember))
        return;
    const auto route = std::make_shared<TX3DRoute>();
    route->SetSource(sourceNode, sourceMember, FReader);
    route->SetDestination(destinationNode, destinationMember, FReader);
    AddStatement(parent.EditStatements().Routes, route, position);
}

/// From the name that an alias may follow.
std::optional<std::string> TClassicParser::ParseAlias(std::string_view description)
{
    // The name may be the last token of the statement. If reading past it fails, the current token
    // says nothing about an alias, so AS is not looked for.
    SkipLastToken();
    if (FErrorAfterStatement || !FLexer.TokenIsKeyword(vkAS))
        return std::nullopt;

    std::string alias = NextName(description);
    SkipLastToken();
    return alias;
}

void TClassicParser::ParseImport(TX3DNode& parent, int position)
{
    const auto statement = std::make_shared<TX3DImport>();
    statement->InlineNodeName = NextName("Inline node name");
    FLexer.NextToken();
    FLexer.CheckTokenIs(vtPeriod);
    statement->ImportedNodeName = NextName("imported node name");
    // `IMPORT Car.Wheel` takes Wheel as its alias, and `IMPORT Car.Wheel AS Front` takes Front.
    statement->ImportedNodeAlias = ParseAlias("alias for imported node name").value_or(statement->ImportedNodeName);

    FReader.DoImport(*statement);
    AddStatement(parent.EditStatements().Imports, statement, position);
}

void TClassicParser::ParseExport(TX3DNode& parent, int position)
{
    const auto statement = std::make_shared<TX3DExport>();
    const std::string name = NextName("exported node name");
    statement->ExportedAlias = ParseAlias("alias for exported node name").value_or("");

    FReader.DoExport(statement, name);
    AddStatement(parent.EditStatements().Exports, statement, position);
}

TNodeRef TClassicParser::ParseNode(TBadUse badUse)
{
    if (FLexer.TokenIsKeyword(vkUSE))
        return ParseUse(badUse);

    std::string name;
    if (FLexer.TokenIsKeyword(vkDEF)) {
        FLexer.NextTokenForceVTName();
        name = FLexer.TokenX3DName();
        FLexer.NextToken();
    } else {
        FLexer.CheckTokenIs(vtName, "node type or DEF or USE");
    }
    return ParseNewNode(name);
}

TNodeRef TClassicParser::ParseUse(TBadUse badUse)
{
    FLexer.NextTokenForceVTName();
    const std::string name = FLexer.TokenX3DName();
    const TUsedNode use = LookUpUse(name, badUse, FReader);
    // A failed USE costs a warning, not the file. The name is passed all the same, and the null
    // result tells ParseRootStatements and ParseBody to add nothing.
    if (!use.Node)
        WritelnWarning("VRML/X3D", use.Problem);

    SkipLastToken();
    return use.Node;
}

TNodeRef TClassicParser::CreateNode(std::string_view name, std::string_view type) const
{
    const std::string& baseUrl = FReader.BaseUrl();
    // Looked up before the built-in classes, so a prototype with the name of a built-in type hides
    // that type. A type found in neither place becomes an unknown node instead of an error.
    if (const auto prototype = FReader.Prototypes.Bound(type))
        return CreateNodeOfPrototype(prototype, name, FReader);
    if (const TNodeClass* nodeClass = NodesManager().X3DTypeToClass(type, FReader.Version())) {
        TNodeRef node = nodeClass->Create(name, baseUrl);
        // Runs before the body is read, so that values in the file replace these defaults and not
        // the other way round.
        ApplyVersionDefaults(*node, FReader.Version());
        FReader.NoteNodeMet(*node, type);
        return node;
    }
    return TX3DUnknownNode::CreateUnknown(name, baseUrl, type);
}

TNodeRef TClassicParser::ParseNewNode(std::string_view name)
{
    const TWalkLevel level;

    FLexer.CheckTokenIs(vtName, "node type");
    TNodeRef node = CreateNode(name, FLexer.TokenX3DName());
    FLexer.NextToken();
    // Bound before the body is read, so the name is already known to the statements and nodes
    // inside it.
    FReader.Nodes.Bind(*node, false);

    if (node->Is<TX3DUnknownNode>())
        SkipUnknownBody(*node);
    else
        ParseBody(*node);

    return FinishReadNode(std::move(node), FReader);
}

void TClassicParser::ParseBody(TX3DNode& node)
{
    const TScopedValue parent(FReader.ParentNode, &node);

    FLexer.Skip(vtOpenCurlyBracket);
    for (int position = 0; FLexer.Token() != vtCloseCurlyBracket; ++position) {
        // Ends with each pass, so the closing bracket below is passed at the depth of the item
        // around: 0 for a node at top level, 1 for its child.
        const TScopedValue depth(FDepth, FDepth + 1);
        if (ParseBodyElement(node, position))
            continue;
        if (!node.VRML1ChildrenInFile())
            RaiseInvalidContent(node, FLexer);
        if (const TNodeRef child = ParseNode(TBadUse::Warning))
            node.VRML1ChildAdd(child, position);
    }
    SkipLastToken();

    // Needs the complete body, and runs while FReader.ParentNode still points to this node.
    node.ParseAfter(FReader);
}

void TClassicParser::SkipUnknownBody(const TX3DNode& node)
{
    FLexer.CheckTokenIs(vtOpenCurlyBracket);
    // Taken now because the warning is written when the lexer is already past the body.
    const size_t line = FLexer.Stream().TextPosition().ShownLine();
    // The opening bracket is the current token, so curly starts at 1. For `{ a [ 1 ] b { } }`
    // square goes to 1 and back to 0, then curly goes to 2, 1 and 0, and the loop ends on the last
    // bracket.
    for (int64_t curly = 1, square = 0; curly > 0 || square > 0;) {
        // A name after these may be spelled as any other token.
        if (FLexer.TokenIsKeyword({vkDEF, vkUSE}))
            FLexer.NextTokenForceVTName();

        switch (FLexer.NextToken()) {
        case vtOpenCurlyBracket: ++curly; break;
        case vtCloseCurlyBracket: --curly; break;
        case vtOpenSqBracket: ++square; break;
        case vtCloseSqBracket: --square; break;
        case vtEnd: throw EX3DParserError(FLexer, "Unexpected end of stream");
        default: break;
        }
    }
    SkipLastToken();

    WritelnWarning("VRML/X3D",
                   "Unknown node of type \"{}\" (named \"{}\") at line {} is left out: its content was not read",
                   node.X3DType(), node.X3DName(), line);
}

bool TClassicParser::ParseBodyElement(TX3DNode& node, int position)
{
    // A name that is no member falls through the tests below, and ParseBody may then read it as
    // the type of a VRML 1.0 child.
    if (FLexer.Token() == vtName && (ParseNamedElement(node, position) || node.ParseNodeBodyElement(FLexer, FReader)))
        return true;

    // Only an access type that this node lets a file declare counts as a declaration.
    if (const auto access = DeclaredAccessType(FLexer); access && node.HasInterfaceDeclarations().Contains(*access)) {
        ParseNodeDeclaration(node, position);
        return true;
    }
    return ParseStatement(node, position);
}

bool TClassicParser::ParseNamedElement(TX3DNode& node, int position)
{
    const std::string name = FLexer.TokenX3DName();

    if (TX3DField* field = node.FindField(name)) {
        // VRML 1.0 allows a string without quotes, so the lexer must be told to expect one before
        // it reads the token.
        if (FLexer.Version().Major <= 1 && field->Is<TSFString>())
            FLexer.NextTokenForceVTString();
        else
            FLexer.NextToken();
        // Set before the value is read, because ParseMFNodeItem gives this position to statements
        // inside the list.
        field->SetPositionInParent(position);
        if (!ParseIsClause(*field, FLexer))
            ParseFieldValue(*field);
    } else if (TX3DEvent* event = node.FindAnyEvent(name)) {
        FLexer.NextToken();
        event->SetPositionInParent(position);
        ParseIsClause(*event, FLexer);
    } else if (const auto* instance = NodeCast<TX3DPrototypeNode>(&node);
               instance && instance->Prototype().IsLeftOut(name)) {
        FLexer.NextToken();
        SkipUnknownValue(FLexer);
    } else if (name == "fields") {
        FLexer.NextToken();
        SkipFieldDescriptions(FLexer);
    } else if (name == "isA") {
        FLexer.NextToken();
        // Read into a temporary field just to move past it. A node with a member of this name has
        // been served by the branches above.
        ParseValue(*CreateField(TFieldType::MFString), FLexer, FReader);
    } else {
        return false;
    }
    return true;
}

void TClassicParser::ParseNodeDeclaration(TX3DNode& node, int position)
{
    auto [member, leftOut] = ParseDeclaration(FLexer, true);
    if (!member) {
        // Noted for the node so that ParseRoute can drop routes to this member.
        FReader.LeaveOut(node, leftOut);
        return;
    }
    if (!ParseIsClause(*member, FLexer) && member->AsField())
        ParseFieldValue(*member->AsField());
    member->SetPositionInParent(position);
    node.AddCustomFieldOrEvent(std::move(member));
}

void TClassicParser::ParseFieldValue(TX3DField& field)
{
    if (auto* single = field.As<TSFNode>())
        ParseSFNode(*single);
    else if (auto* list = field.As<TMFNode>())
        ParseMFNode(*list);
    else
        ParseValue(field, FLexer, FReader);
}

void TClassicParser::ParseSFNode(TSFNode& field)
{
    if (FLexer.TokenIsKeyword(vkNULL)) {
        field.SetValue(nullptr);
        FLexer.NextToken();
        return;
    }

    const TScopedValue inside(FReader.DeclaredFieldsOpen, FReader.DeclaredFieldsOpen + int{field.AutomaticWeakLink()});
    SetReadNode(field, ParseNode(BadUseIn(field, FReader, TBadUse::Warning)), FReader);
}

void TClassicParser::ParseMFNode(TMFNode& field)
{
    // A list given in the file replaces what the field held and does not extend it.
    field.Clear();
    const TScopedValue inside(FReader.DeclaredFieldsOpen, FReader.DeclaredFieldsOpen + int{field.AutomaticWeakLink()});
    // A single node may stand without square brackets and makes a list of one.
    if (FLexer.Token() != vtOpenSqBracket)
        return ParseMFNodeItem(field);

    FLexer.NextToken();
    while (FLexer.Token() != vtCloseSqBracket)
        ParseMFNodeItem(field);
    FLexer.NextToken();
}

/// Many files put other statements among the nodes; they go to the node that has the field.
void TClassicParser::ParseMFNodeItem(TMFNode& field)
{
    // A field without a parent has nowhere to put a statement, so a ROUTE or PROTO here goes on to
    // ParseNode, which rejects the keyword.
    if (TX3DNode* parent = field.ParentNode()) {
        // Must be tested before ParseStatement moves off the keyword.
        const bool last = FLexer.TokenIsKeyword({vkROUTE, vkEXPORT});
        if (ParseStatement(*parent, last ? LastPosition : field.PositionInParent()))
            return;
    }

    AddReadNode(field, ParseNode(BadUseIn(field, FReader, TBadUse::Warning)), FReader);
}

} // namespace tarn
