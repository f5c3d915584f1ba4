/*
 * Reads the XML elements that stand among nodes without being nodes: prototypes, routes, imports,
 * exports and <field> declarations. ParseXMLRootStatements offers each child of a scene or
 * prototype body to ParseXMLStatement and reads as a node what that refuses; the bodies of nodes
 * use ParseXMLStatement in the same way. The reader passed along collects names as elements are
 * met, so document order matters. A prototype or declaration that lacks a required attribute
 * throws, while an incomplete route, import or export only warns.
 */
#include "x3d/xml/Statements.h"

#include "base/Log.h"
#include "x3d/graph/Instancing.h"
#include "x3d/graph/RootNode.h"
#include "x3d/graph/statements/ImportExport.h"
#include "x3d/graph/statements/Prototype.h"
#include "x3d/graph/statements/Route.h"
#include "x3d/io/AccessNames.h"
#include "x3d/io/NameEncoding.h"
#include "x3d/io/NodeReading.h"
#include "x3d/io/ReaderNames.h"
#include "x3d/io/ValueParsing.h"
#include "x3d/xml/Nodes.h"
#include "x3d/xml/XmlReader.h"

namespace tarn {
namespace {

/// `allowEmpty` is false for a name, which nothing could refer to and the classic encoding could not write when empty.
std::string_view RequiredAttribute(TDOMElement element, std::string_view name, bool allowEmpty = false)
{
    if (const auto value = element.TryAttributeString(name); value && (allowEmpty || !value->empty()))
        return *value;
    throw EX3DXmlError("Missing \"{}\" for <{}> element", name, element.TagName());
}

// `description` serves the message alone: for "type" it is "field type", which gives "Missing
// field type in X3D interface declaration".
std::string_view DeclarationAttribute(TDOMElement element, std::string_view name, std::string_view description)
{
    // Nothing could name an empty one, and the classic encoding could not even write it.
    if (const auto value = element.TryAttributeString(name); value && !value->empty())
        return *value;
    throw EX3DXmlError("Missing {} in X3D interface declaration", description);
}

// `element` is the parent of the <field> elements: <ProtoInterface> for a prototype with a body,
// but <ExternProtoDeclare> itself for an external one. The name of a declaration of unknown type
// goes to LeftOutNames, by which a later <fieldValue> or <connect> for it is passed over without a
// second warning.
void ParseInterface(TDOMElement element, TX3DPrototypeBase& prototype, bool withValues, TX3DReaderNames& reader)
{
    for (const TDOMElement child : element.ChildrenIterator()) {
        if (child.TagName() != "field") {
            WritelnWarning("VRML/X3D", "X3D XML: only <field> elements expected in prototype interface");
            child.MarkAllRead();
        } else if (auto member = ParseXMLDeclaration(child, withValues, reader))
            prototype.InterfaceDeclarations.push_back(std::move(member));
        else
            prototype.LeftOutNames.push_back(DecodeX3DName(child.AttributeStringDef("name", "")));
    }
}

std::shared_ptr<TX3DPrototypeBase> ParsePrototype(TDOMElement element, TX3DReaderNames& reader)
{
    auto prototype = std::make_shared<TX3DPrototype>();
    prototype->BaseUrl = reader.BaseUrl();
    prototype->X3DName = DecodeX3DName(RequiredAttribute(element, "name"));
    // The interface may be missing, which leaves the prototype without fields; the body may not.
    if (const auto declarations = element.TryChild("ProtoInterface"))
        ParseInterface(*declarations, *prototype, true, reader);

    const auto body = element.TryChild("ProtoBody");
    if (!body)
        throw EX3DXmlError("Missing <ProtoBody> inside <ProtoDeclare> element of prototype \"{}\"", prototype->X3DName);
    // The body is read through a copy of the reader, made after the interface was read with the
    // outer one.
    TX3DReaderNames bodyReader = reader.CreateCopy();
    // Must live until the body has been read, so it is a named local and not a temporary.
    const TX3DInstancing::TBodyRead nested(bodyReader.Instancing());
    prototype->Node = CreateRootNode(reader);
    ParseXMLRootStatements(*body, *prototype->Node, false, bodyReader);

    // Bound only after its body was read, so an instance of this name within the body does not
    // find this prototype.
    reader.Prototypes.Bind(prototype);
    return prototype;
}

std::shared_ptr<TX3DPrototypeBase> ParseExternalPrototype(TDOMElement element, TX3DReaderNames& reader)
{
    auto prototype = std::make_shared<TX3DExternalPrototype>();
    prototype->BaseUrl = reader.BaseUrl();
    prototype->X3DName = DecodeX3DName(RequiredAttribute(element, "name"));
    // Values are not read here: a "value" attribute on such a <field> is passed over.
    ParseInterface(element, *prototype, false, reader);
    // An empty url is accepted, but the attribute must be there.
    ParseXMLAttribute(prototype->UrlList, RequiredAttribute(element, "url", true), reader);

    reader.Prototypes.Bind(prototype);
    // Held while LoadReferenced runs, which comes last, when the base URL, the interface and the
    // url list are all filled in.
    const TX3DReader::TExternalPrototypesRead external(reader);
    prototype->LoadReferenced(reader.Version());
    return prototype;
}

/// Null for a route to a declaration that was left out.
std::shared_ptr<TX3DRoute> ParseRoute(TDOMElement element, const TX3DReaderNames& reader)
{
    // A missing attribute gives a warning, and the reading goes on with the default text.
    const auto name = [&](std::string_view attribute) {
        if (!element.HasAttribute(attribute))
            WritelnWarning("X3D", "Missing ROUTE {} attribute", attribute);
        return DecodeX3DName(element.AttributeStringDef(attribute));
    };
    const std::string fromNode = name("fromNode");
    const std::string fromField = name("fromField");
    const std::string toNode = name("toNode");
    const std::string toField = name("toField");

    // A route to a declaration that was left out goes with it.
    if (reader.IsLeftOut(fromNode, fromField) || reader.IsLeftOut(toNode, toField))
        return nullptr;
    auto route = std::make_shared<TX3DRoute>();
    route->SetSource(fromNode, fromField, reader);
    route->SetDestination(toNode, toField, reader);
    return route;
}

/// Null when an attribute is missing.
std::shared_ptr<TX3DImport> ParseImport(TDOMElement element, TX3DReaderNames& reader)
{
    // Without names, the statement would be written so that it could not be read again.
    const auto inlineName = element.TryAttributeString("inlineDEF");
    if (!inlineName || inlineName->empty()) {
        WritelnWarning("VRML/X3D", "Missing IMPORT \"inlineDEF\" attribute");
        return nullptr;
    }

    auto importedName = element.TryAttributeString("importedDEF");
    if (!importedName || importedName->empty()) {
        WritelnWarning("VRML/X3D", "Missing IMPORT \"importedDEF\" attribute, looking for older \"exportedDEF\"");
        // An empty "importedDEF" counts as missing too: with importedDEF="" and
        // exportedDEF="Lamp", the imported name is "Lamp".
        importedName = element.TryAttributeString("exportedDEF");
    }
    if (!importedName || importedName->empty()) {
        WritelnWarning("VRML/X3D",
                       "Missing IMPORT attribute: neighter \"importedDEF\" nor older \"exportedDEF\" found");
        return nullptr;
    }

    auto statement = std::make_shared<TX3DImport>();
    statement->InlineNodeName = DecodeX3DName(*inlineName);
    statement->ImportedNodeName = DecodeX3DName(*importedName);
    const std::string_view alias = element.AttributeStringDef("AS");
    // Without AS, or with an empty one, the node keeps its imported name: "Lamp" alone gives the
    // alias "Lamp", while AS="Light" gives "Light".
    statement->ImportedNodeAlias = DecodeX3DName(alias.empty() ? *importedName : alias);
    reader.DoImport(*statement);
    return statement;
}

/// Null when an attribute is missing.
std::shared_ptr<TX3DExport> ParseExport(TDOMElement element, TX3DReaderNames& reader)
{
    const auto name = element.TryAttributeString("localDEF");
    if (!name) {
        WritelnWarning("VRML/X3D", "Missing EXPORT \"localDEF\" attribute");
        return nullptr;
    }

    auto statement = std::make_shared<TX3DExport>();
    // Set before DoExport, which receives the statement. Unlike for an import, the local name is
    // not put in place of a missing AS here.
    statement->ExportedAlias = DecodeX3DName(element.AttributeStringDef("AS"));
    reader.DoExport(statement, DecodeX3DName(*name));
    return statement;
}

} // namespace

void ParseXMLRootStatements(TDOMElement element, TX3DRootNode& root, bool topLevel, TX3DReaderNames& reader)
{
    int position = 0;
    for (const TDOMElement child : element.ChildrenIterator()) {
        // The statement must be tried first, as ParseXMLNode would take a ROUTE for a node of
        // unknown type.
        if (!ParseXMLStatement(child, root, position, reader))
            if (const TNodeRef node = ParseXMLNode(child, TBadUse::Warning, reader))
                root.AddRootNode(node, topLevel, position);
        // Counts every child, even one that yielded nothing: after a Shape and a dropped IMPORT, a
        // ROUTE gets position 2.
        ++position;
    }
}

bool ParseXMLStatement(TDOMElement element, TX3DNode& parent, int position, TX3DReaderNames& reader)
{
    // `list` is a pointer to the member of TNodeStatements to append to. A null statement is
    // dropped, yet the function still returns true, so that the caller does not try the element as
    // a node.
    const auto add = [&](auto list, auto statement) {
        if (statement) {
            statement->SetPositionInParent(position);
            (parent.EditStatements().*list).push_back(std::move(statement));
        }
    };

    const std::string_view tag = element.TagName();
    if (tag == "ROUTE")
        add(&TNodeStatements::Routes, ParseRoute(element, reader));
    else if (tag == "IMPORT")
        add(&TNodeStatements::Imports, ParseImport(element, reader));
    else if (tag == "EXPORT")
        add(&TNodeStatements::Exports, ParseExport(element, reader));
    else if (tag == "ProtoDeclare")
        add(&TNodeStatements::Prototypes, ParsePrototype(element, reader));
    else if (tag == "ExternProtoDeclare")
        add(&TNodeStatements::Prototypes, ParseExternalPrototype(element, reader));
    else
        return false;
    return true;
}

std::unique_ptr<TX3DFieldOrEvent> ParseXMLDeclaration(TDOMElement element, bool withValue, TX3DReaderNames& reader)
{
    const std::string_view accessName = DeclarationAttribute(element, "accessType", "access type");
    // The index found is later cast to TX3DAccessType, so both name tables must follow the order
    // of that enum. Case counts: "InputOutput" matches neither "inputOutput" nor a VRML 97 word,
    // and throws.
    auto access = ArrayPosText(accessName, X3DAccessNames, TCase::Sensitive);
    // As in the classic encoding, the words of VRML 97 are read too.
    if (!access && (access = ArrayPosText(accessName, VrmlAccessNames, TCase::Sensitive)))
        WritelnWarning("X3D", "VRML 97 access type \"{}\" in an X3D file, read as \"{}\"", accessName,
                       X3DAccessNames[*access]);
    if (!access)
        throw EX3DXmlError("Access type \"{}\" unknown", accessName);

    const std::string_view typeName = DeclarationAttribute(element, "type", "field type");
    // Read before the type is looked up, so that the warning can tell the name; a missing name
    // therefore throws even when the type is unknown.
    const std::string name = DecodeX3DName(DeclarationAttribute(element, "name", "name"));
    const auto type = FindFieldType(typeName);
    if (!type) {
        WritelnWarning("X3D", "Field type \"{}\" unknown, the declaration of \"{}\" is left out", typeName, name);
        element.MarkAllRead();
        return nullptr;
    }

    auto member = CreateFieldOrEvent(*type, static_cast<TX3DAccessType>(*access), name);
    // An event has no value to read, so AsField gives null for it and the element's value is
    // passed over.
    if (TX3DField* field = member->AsField(); field && withValue) {
        if (auto* link = field->As<TSFNode>())
            link->SetAutomaticWeakLink(true);
        else if (auto* list = field->As<TMFNode>())
            list->SetAutomaticWeakLink(true);
        // The weak link flag must be set by now: while reading child nodes, ParseXMLValue adds it
        // to DeclaredFieldsOpen, and a count above 0 lets a USE deeper inside name a node that is
        // still being read.
        ParseXMLValue(element, *field, reader);
    }
    return member;
}

} // namespace tarn
