/*
 * Writes prototypes, routes, IMPORT and EXPORT in the classic or the XML encoding, and opens the
 * name scope for the content of a file or a prototype body. The statements share the state in
 * TX3DWriterNames: an IMPORT registers its node there, and routes and exports look names up. A
 * route whose ends cannot be named yet goes to PostponedRoutes, and WriteNameScope tries it again
 * after the nodes of the scope. A prototype body goes through WriteNameScope too, so its names and
 * waiting routes are apart from those around it.
 */
#include "x3d/write/StatementWriters.h"

#include "base/Guards.h"
#include "base/Log.h"
#include "x3d/graph/RootNode.h"
#include "x3d/graph/UnknownNode.h"
#include "x3d/graph/statements/ImportExport.h"
#include "x3d/graph/statements/Prototype.h"
#include "x3d/graph/statements/Route.h"
#include "x3d/io/AccessNames.h"
#include "x3d/io/NameEncoding.h"
#include "x3d/io/StringLiterals.h"
#include "x3d/io/ValueWriting.h"
#include "x3d/write/BodyItems.h"
#include "x3d/write/NodeWriter.h"
#include "x3d/write/WriterNames.h"

#include <optional>

namespace tarn {
namespace {

// Says why a route cannot be written now. SaveToStream takes it as a sign to wait, WriteNameScope
// as the final reason for its warning.
struct EX3DRouteSaveError : EX3DError {
    using EX3DError::EX3DError;
};

/// The route goes with a node that is left out, whose warning says so.
struct EX3DRouteLeftOut : EX3DRouteSaveError {
    EX3DRouteLeftOut() : EX3DRouteSaveError("its node is left out") {}
};

std::string_view AccessName(const TX3DFieldOrEvent& member, const TX3DWriter& writer)
{
    // XML takes the X3D names in every version, classic files below major version 3 the VRML ones.
    // Both tables must keep the order of the access types, whose value is the index.
    const auto& names = writer.IsXml() || writer.Version().Major >= 3 ? X3DAccessNames : VrmlAccessNames;
    return names[static_cast<size_t>(member.AccessType())];
}

void WriteClassicDeclaration(const TX3DFieldOrEvent& member, const TX3DField* value, TX3DWriterNames& writer)
{
    const std::string name = EncodeX3DIdentifier(member.X3DName(), writer.Version());
    writer.WriteIndent(AccessName(member, writer), " ", member.X3DType(), " ");

    // The first IS clause ends the line that the access kind and type began, so its indent is
    // dropped. For a member a with the clauses b and c, that line ends in "a IS b", and "a IS c"
    // follows on an indented line of its own.
    if (!member.IsClauseNames().empty()) {
        writer.DiscardNextIndent();
        for (const std::string& protoField : member.IsClauseNames())
            writer.WritelnIndent(name, " IS ", EncodeX3DIdentifier(protoField, writer.Version()));
        return;
    }

    writer.Write(name);
    if (value) {
        writer.Write(" ");
        WriteFieldValue(*value, writer);
    }
    writer.Writeln();
}

void WriteXmlDeclaration(const TX3DFieldOrEvent& member, const TX3DField* value, TX3DWriterNames& writer)
{
    writer.WriteIndent("<field accessType=\"", AccessName(member, writer), "\" type=\"", member.X3DType(),
                       "\" name=", MemberNameToXml(member.X3DName()));

    // A value written as elements has to stand between an opening and a closing tag; any other
    // fits in the value attribute below.
    if (value && SaveToXmlValue(*value) == TSaveToXmlMethod::sxChildElement) {
        writer.Writeln(">");
        {
            const TIndentGuard indent(writer);
            WriteFieldElementValue(*value, writer);
        }
        writer.WritelnIndent("</field>");
        return;
    }

    if (value) {
        writer.Write(" value=");
        WriteFieldValue(*value, writer);
    }
    writer.Writeln(" />");
}

/// Between two lines, and one level deeper than they.
void WriteEnclosed(std::string_view open, std::string_view close, TX3DWriter& writer, TFunctionRef<void()> content)
{
    writer.WritelnIndent(open);
    {
        const TIndentGuard indent(writer);
        content();
    }
    writer.WritelnIndent(close);
}

void WritePrototype(const TX3DPrototype& prototype, TX3DWriterNames& writer)
{
    const auto writeInterface = [&] {
        // The writer knows the prototype while its declarations are written, then gets the former
        // value back, so a nested prototype does not disturb the outer one.
        const TScopedValue declaring(writer.Interface, &prototype);
        for (const auto& member : prototype.InterfaceDeclarations)
            WriteDeclaration(*member, writer, true);
    };
    // A prototype without a node still gets its body, an empty one.
    const auto writeBody = [&] {
        const TScopedValue inBody(writer.InPrototypeBody, true);
        if (prototype.Node)
            WriteNameScope(*prototype.Node, writer);
    };

    if (writer.IsXml()) {
        WriteEnclosed("<ProtoDeclare name=" + MemberNameToXml(prototype.X3DName) + ">", "</ProtoDeclare>", writer, [&] {
            WriteEnclosed("<ProtoInterface>", "</ProtoInterface>", writer, writeInterface);
            WriteEnclosed("<ProtoBody>", "</ProtoBody>", writer, writeBody);
        });
    } else {
        WriteEnclosed("PROTO " + EncodeX3DIdentifier(prototype.X3DName, writer.Version()) + " [", "]", writer,
                      writeInterface);
        WriteEnclosed("{", "}", writer, writeBody);
    }
}

void WriteExternalPrototype(const TX3DExternalPrototype& prototype, TX3DWriterNames& writer)
{
    const auto writeInterface = [&] {
        for (const auto& member : prototype.InterfaceDeclarations)
            WriteDeclaration(*member, writer, false);
    };

    if (writer.IsXml()) {
        writer.WriteIndent("<ExternProtoDeclare name=", MemberNameToXml(prototype.X3DName), " url=");
        WriteFieldValue(prototype.UrlList, writer);
        // The tag is begun on the line with name and url, so its closing bracket must follow
        // without an indent.
        writer.DiscardNextIndent();
        WriteEnclosed(">", "</ExternProtoDeclare>", writer, writeInterface);
    } else {
        WriteEnclosed("EXTERNPROTO " + EncodeX3DIdentifier(prototype.X3DName, writer.Version()) + " [", "]", writer,
                      writeInterface);
        writer.WriteIndent();
        WriteFieldValue(prototype.UrlList, writer);
        writer.Writeln();
    }
}

// Finds the names under which one end of a route goes into the file: those kept from reading where
// the node is imported, else the node's name in this scope and the event's name for the version
// written. Where both are given, `unbound` goes before `unset`.
TRouteEndingNames NamesOfEnding(const TX3DEvent* event, const TRouteEndingNames* unbound,
                                const TRouteEndingNames* unset, std::string_view role, const TX3DWriterNames& writer)
{
    // A node of another file is not written here: the route keeps the names that it was given, also where that file
    // was not loaded, or its node was of a type without such an event.
    if (const TRouteEndingNames* given = unbound ? unbound : unset;
        !event && given && writer.NodeNames.IsImported(given->Node))
        return *given;

    const TX3DNode* node = event ? event->ParentNode() : nullptr;
    if (!node) {
        // A node of an unknown type has no events to set an ending to.
        if (unset && writer.IsLeftOutName(unset->Node))
            throw EX3DRouteLeftOut();
        throw EX3DRouteSaveError("{} node not assigned (look for warnings when reading this VRML file)", role);
    }
    if (node->X3DName().empty())
        throw EX3DRouteSaveError("{} node not named", role);

    // No name means that the node is not written in this scope so far, or that its name stands for
    // another node. A node left out is told apart first, as its route needs no warning of its own.
    const auto nodeName = writer.NodeNames.NameOf(*node);
    if (!nodeName && writer.IsLeftOut(*node))
        throw EX3DRouteLeftOut();
    if (!nodeName)
        throw EX3DRouteSaveError("{} node name \"{}\" not bound{}", role, node->X3DName(),
                                 writer.NodeNames.IsDefined(node->X3DName()) ? " (another node bound to the same name)"
                                                                             : "");
    if (event->X3DName().empty())
        throw EX3DRouteSaveError("{} event not named", role);
    return {std::string(*nodeName), event->NameForVersion(writer.Version())};
}

/// An ending as the file that was read named it, for messages.
std::string EndingText(const TX3DEvent* event, const TRouteEndingNames* unset)
{
    if (event && event->ParentNode())
        return FormatDot("{}.{}", event->ParentNode()->X3DName(), event->X3DName());
    return unset ? FormatDot("{}.{}", unset->Node, unset->Member) : "?";
}

/// Throws `EX3DRouteSaveError` before anything is written.
void WriteRoute(const TX3DRoute& route, TX3DWriterNames& writer)
{
    // Both ends are looked up before the line is begun, so a failure at the second leaves no half
    // of a statement, and the route can be tried again.
    const auto from = NamesOfEnding(route.SourceEvent(), route.UnboundSource(), route.UnsetSource(), "source", writer);
    const auto to = NamesOfEnding(route.DestinationEvent(), route.UnboundDestination(), route.UnsetDestination(),
                                  "destination", writer);
    if (writer.IsXml())
        writer.WritelnIndent("<ROUTE fromNode=", NodeNameToXml(from.Node), " fromField=", MemberNameToXml(from.Member),
                             " toNode=", NodeNameToXml(to.Node), " toField=", MemberNameToXml(to.Member), " />");
    else
        writer.WritelnIndent("ROUTE ", EncodeX3DName(from.Node), ".", EncodeX3DName(from.Member), " TO ",
                             EncodeX3DName(to.Node), ".", EncodeX3DName(to.Member));
}

/// Ends the line of an IMPORT or EXPORT statement whose other name is `name`, written as `writtenName`. In XML the
/// two names are of different kinds, an ID and an NMTOKEN, and may be written apart even where they are the same: the
/// alias is then written too, so that a reader that does not decode them finds the name that the file refers to.
void WriteAlias(std::string_view alias, std::string_view name, std::string_view writtenName, TX3DWriter& writer,
                std::string (*aliasToXml)(std::string_view))
{
    // XML compares the encoded and quoted texts, classic the plain names. The alias a for a node a
    // gives no AS in classic, and in XML none as long as both converters return the same text.
    if (writer.IsXml()) {
        if (const std::string written = aliasToXml(alias); !alias.empty() && written != writtenName)
            writer.Write(" AS=", written);
        writer.Writeln(" />");
    } else {
        if (!alias.empty() && alias != name)
            writer.Write(" AS ", EncodeX3DName(alias));
        writer.Writeln();
    }
}

} // namespace

void WriteDeclaration(const TX3DFieldOrEvent& member, TX3DWriterNames& writer, bool withValue)
{
    // Null for what is no field, for a member with an IS clause and where the caller wants no
    // value; both writers then leave the value out.
    const TX3DField* value = withValue && member.IsClauseNames().empty() ? member.AsField() : nullptr;
    if (writer.IsXml())
        WriteXmlDeclaration(member, value, writer);
    else
        WriteClassicDeclaration(member, value, writer);
}

void SaveToStream(const TX3DPrototypeBase& prototype, TX3DWriterNames& writer)
{
    // Tested first because an external prototype can have a Definition() too, which must not be
    // written in place of the reference to its file.
    if (const auto* external = dynamic_cast<const TX3DExternalPrototype*>(&prototype))
        WriteExternalPrototype(*external, writer);
    else
        WritePrototype(*prototype.Definition(), writer);
}

void SaveToStream(const TX3DRoute& route, TX3DWriterNames& writer)
{
    // This catches EX3DRouteLeftOut as well, which derives from the error: every such failure
    // waits and is judged anew at the end of the scope. The list holds a pointer, so the route
    // must live until then.
    try {
        WriteRoute(route, writer);
    } catch (const EX3DRouteSaveError&) {
        writer.PostponedRoutes.push_back(&route);
    }
}

void WriteNameScope(TX3DNode& node, TX3DWriterNames& writer)
{
    // These guards put the outer scope's state back when the function is left, also by an
    // exception.
    const TScopedValue scope(writer.Scope, &node);
    const TScopedValue names(writer.NodeNames, TWrittenNames());
    const TScopedValue routes(writer.PostponedRoutes, std::vector<const TX3DRoute*>());
    // An XML document has one scope of IDs, which the file writer set up.
    std::optional<TScopedValue<TDocumentIds>> ids;
    // The optional keeps the guard alive beyond this block, to the end of the function. The graph
    // is set after the new ids are in place, or it would go to those of the outer scope.
    if (!writer.IsXml()) {
        ids.emplace(writer.Ids, TDocumentIds());
        writer.Ids.SetGraph(node);
    }
    SaveToStream(node, writer);

    // Calls WriteRoute and not SaveToStream, which would add to PostponedRoutes while this loop
    // runs over it. The nodes of the scope are written by now, so waiting longer would bring no
    // name.
    for (const TX3DRoute* route : writer.PostponedRoutes) {
        try {
            WriteRoute(*route, writer);
        } catch (const EX3DRouteLeftOut&) {
        } catch (const EX3DRouteSaveError& error) {
            WritelnWarning("X3D", "Cannot save X3D route from \"{}\" to \"{}\": {}",
                           EndingText(route->SourceEvent(), route->UnsetSource()),
                           EndingText(route->DestinationEvent(), route->UnsetDestination()), error.Message());
        }
    }
}

void SaveToStream(const TX3DImport& statement, TX3DWriterNames& writer)
{
    // The imported name is one that the other file exports, an NMTOKEN; the alias is an ID of this file.
    const std::string imported =
        writer.IsXml() ? MemberNameToXml(statement.ImportedNodeName) : EncodeX3DName(statement.ImportedNodeName);
    // The Inline is named as it was written.
    const TX3DNode* inlineNode = statement.InlineNode.Get();
    // The name that the node has in this file goes before the one read; without a node or such a
    // name, the one read stays.
    const std::string_view inlineName =
        inlineNode ? writer.NodeNames.NameOf(*inlineNode).value_or(statement.InlineNodeName) : statement.InlineNodeName;
    if (writer.IsXml())
        writer.WriteIndent("<IMPORT inlineDEF=", NodeNameToXml(inlineName), " importedDEF=", imported);
    else
        writer.WriteIndent("IMPORT ", EncodeX3DName(inlineName), ".", imported);
    WriteAlias(statement.ImportedNodeAlias, statement.ImportedNodeName, imported, writer, NodeNameToXml);

    if (writer.RenamesNamesakes())
        writer.Ids.Use(statement.ImportedNodeAlias);
    // From here on routes can name the imported node. It is registered even when ImportedNode is
    // null, since NamesOfEnding asks by name for routes whose event was not found.
    writer.NodeNames.Import(statement.ImportedNode.Get(), statement.ImportedNodeAlias);
}

void SaveToStream(const TX3DExport& statement, TX3DWriterNames& writer)
{
    const TX3DNode* node = statement.ExportedNode.Get();
    if (!node) {
        WritelnWarning("Cannot save EXPORT statement to X3D: Exported node not set");
        return;
    }
    if (node->X3DName().empty()) {
        WritelnWarning("", "Cannot save EXPORT statement to X3D: Exported node {} has empty name", node->NiceName());
        return;
    }
    // A node of an unknown type is left out with its uses, as its reader said.
    if (node->Is<TX3DUnknownNode>())
        return;
    // Comes after the test for unknown types, which would otherwise be warned of here a second
    // time.
    if (!IsWrittenNode(*node) || writer.IsLeftOut(*node)) {
        WritelnWarning("", "Cannot save EXPORT statement to X3D: Exported node {} is not written", node->NiceName());
        return;
    }

    // An EXPORT does not wait as a route does: where the scope has no name for the node yet, its
    // own X3DName is written.
    const std::string_view name = writer.NodeNames.NameOf(*node).value_or(node->X3DName());
    const std::string local = writer.IsXml() ? NodeNameToXml(name) : EncodeX3DName(name);
    writer.WriteIndent(writer.IsXml() ? "<EXPORT localDEF=" : "EXPORT ", local);
    // The exported name is an NMTOKEN, so the converters are the other way round than for IMPORT,
    // whose alias is an ID.
    WriteAlias(statement.ExportedName(), name, local, writer, MemberNameToXml);
}

// Encodes first and quotes afterwards. WriteAlias takes this function or MemberNameToXml as a
// pointer, so the two must keep the same signature.
std::string NodeNameToXml(std::string_view name)
{
    return StringToX3DXml(EncodeX3DXmlName(name));
}

std::string MemberNameToXml(std::string_view name)
{
    return StringToX3DXml(EncodeX3DXmlToken(name));
}

} // namespace tarn
