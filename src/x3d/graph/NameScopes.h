#pragma once

#include "x3d/graph/NodeNames.h"
#include "x3d/graph/PrototypeNames.h"
#include "x3d/graph/statements/ImportExport.h"

namespace tarn {

class TX3DRootNode;

/// From the name of an Inline node to the names that its file exports.
using TX3DImportableNames = TStringMap<TX3DNodeNames>;

/// All the names that are known while one file, or the body of one prototype, is read.
class TNameScopes {
public:
    /// A prototype's body sees the prototypes of `outer`, and none of its other names. `outer` must outlive it.
    explicit TNameScopes(const TNameScopes* outer = nullptr) : Prototypes(outer ? &outer->Prototypes : nullptr) {}

    /// DEF names.
    TX3DNodeNames Nodes;
    TX3DPrototypeNames Prototypes;
    /// By alias.
    TX3DNodeNames Imported;
    TX3DExportList Exported;
    /// Inline nodes fill this as they are read.
    TX3DImportableNames Importable;

    /// Looks among the DEF names, then among the imported ones. The standard allows only routes to use the latter,
    /// so other statements ask for a line in the log.
    TBoundNode Bound(std::string_view name, bool logImported = false) const;

    /// These carry out a statement that has been read, and record in it what they found. Failures are warnings.
    void DoImport(TX3DImport& statement);
    void DoExport(const std::shared_ptr<TX3DExport>& statement, std::string_view nodeName);

    /// At the end of a file: moves the prototypes, exports and imports into its root.
    void ExtractNames(TX3DRootNode& root);
};

} // namespace tarn
