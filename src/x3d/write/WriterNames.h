#pragma once

#include "base/text/StringMap.h"
#include "x3d/io/Writer.h"

#include <optional>
#include <unordered_map>
#include <vector>

namespace tarn {

class TX3DRoute;

/// The names that a reader of the text written so far would know. The body of a prototype has its own.
class TWrittenNames {
public:
    /// The node's DEF is about to be written.
    void Define(const TX3DNode& node);
    /// `node` is null when the inlined file was not loaded.
    void Import(const TX3DNode* node, const std::string& alias);

    /// The name by which the file can refer to the node from here on: that of its DEF, or the alias of its IMPORT.
    std::optional<std::string_view> NameOf(const TX3DNode& node) const;
    bool IsDefined(std::string_view name) const { return FDefined.contains(name); }
    bool IsImported(std::string_view alias) const { return FImported.contains(alias) && !IsDefined(alias); }

private:
    /// The keys are the nodes' own strings: no node is renamed or freed during a save.
    std::unordered_map<std::string_view, const TX3DNode*> FDefined;
    std::unordered_map<const TX3DNode*, std::string> FAliases;
    TStringSet FImported;
};

/// The state of one save.
class TX3DWriterNames : public TX3DWriter {
public:
    using TX3DWriter::TX3DWriter;

    TWrittenNames NodeNames;
    /// Those that came before the file had a name for both their nodes.
    std::vector<const TX3DRoute*> PostponedRoutes;
};

} // namespace tarn
