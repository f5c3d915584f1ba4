/*
 * Resolves names while a file or prototype body is read, and carries out its IMPORT and EXPORT
 * statements. An import goes from the Inline's name to the names it offers, then binds the node
 * under its alias, where `Bound` finds it for later statements. `ExtractNames` ends the reading by
 * handing the results to the root.
 */
#include "x3d/graph/NameScopes.h"

#include "base/Log.h"
#include "x3d/graph/RootNode.h"

namespace tarn {

TBoundNode TNameScopes::Bound(std::string_view name, bool logImported) const
{
    // A DEF name hides an imported one that is the same, and then nothing is logged.
    if (const TBoundNode defined = Nodes.Bound(name); defined.Node)
        return defined;

    const TBoundNode imported = Imported.Bound(name);
    if (imported.Node && logImported)
        WritelnLog(FormatDot("Reusing imported node \"{}\". This is not allowed by the X3D specification, but is "
                             "supported by Tarn Game Engine",
                             name));
    return imported;
}

void TNameScopes::DoImport(TX3DImport& statement)
{
    // Known even where nothing is imported, the Inline keeps the statement's name for it when it is renamed.
    statement.InlineNode.Set(Nodes.Bound(statement.InlineNodeName).Node);
    const auto offered = Importable.find(statement.InlineNodeName);
    if (offered == Importable.end()) {
        WritelnWarning("VRML/X3D", "Inline node name \"{}\" not found (or nothing was EXPORTed from it), cannot IMPORT",
                       statement.InlineNodeName);
        return;
    }

    TX3DNode* node = offered->second.Bound(statement.ImportedNodeName).Node;
    if (!node) {
        WritelnWarning("VRML/X3D", "Imported node name \"{}\" not found in inline \"{}\"", statement.ImportedNodeName,
                       statement.InlineNodeName);
        return;
    }
    statement.ImportedNode.Set(node);
    Imported.Bind(*node, true, statement.ImportedNodeAlias);
}

void TNameScopes::DoExport(const std::shared_ptr<TX3DExport>& statement, std::string_view nodeName)
{
    // The node is recorded even when null, but only a statement that found one joins the list.
    statement->ExportedNode.Set(Bound(nodeName, true).Node);
    if (statement->ExportedNode)
        Exported.push_back(statement);
    else
        WritelnWarning("VRML/X3D", "Exported node name \"{}\" not found", nodeName);
}

void TNameScopes::ExtractNames(TX3DRootNode& root)
{
    root.PrototypeNames = std::exchange(Prototypes, TX3DPrototypeNames());
    root.ExportedNames = std::exchange(Exported, {});
    // `Imported` is merely moved from, so call this last: later lookups could not rely on its
    // content.
    root.ImportedNames = std::move(Imported);
}

} // namespace tarn
