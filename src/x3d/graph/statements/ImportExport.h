#pragma once

#include "x3d/graph/NodeObserver.h"
#include "x3d/graph/statements/FileItem.h"

namespace tarn {

/// An IMPORT statement: gives a name in this file to a node that an inlined file exports.
class TX3DImport final : public TX3DFileItem {
public:
    std::string InlineNodeName;
    std::string ImportedNodeName;
    /// Equal to `ImportedNodeName` when the statement gives no other.
    std::string ImportedNodeAlias;

    /// What the names led to: the node of that name, also when it offered nothing to import; null when the import
    /// failed.
    TNodeObserver<TX3DNode> InlineNode;
    TNodeObserver<TX3DNode> ImportedNode;
};

/// An EXPORT statement: offers a node to the files that inline this one.
class TX3DExport final : public TX3DFileItem {
public:
    /// Null when the name was not found, or the node is gone.
    TNodeObserver<TX3DNode> ExportedNode;
    /// Empty when the node is exported under its own name.
    std::string ExportedAlias;

    /// The name that importers use.
    std::string_view ExportedName() const
    {
        return ExportedAlias.empty() && ExportedNode ? ExportedNode->X3DName() : ExportedAlias;
    }
};

/// The exports of a whole file, in order. Each belongs to the node in which it stands, and may go with it.
using TX3DExportList = std::vector<std::weak_ptr<TX3DExport>>;

} // namespace tarn
