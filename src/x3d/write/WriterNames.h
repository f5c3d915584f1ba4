#pragma once

#include "base/SaidOnce.h"
#include "base/text/StringMap.h"
#include "x3d/fields/NodeFields.h"
#include "x3d/io/Writer.h"

#include <deque>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tarn {

class TX3DPrototypeBase;
class TX3DRoute;

/// The names that a reader of the text written so far would know. The body of a prototype has its own.
class TWrittenNames {
public:
    /// The node's DEF is about to be written, under `name`: its own, or the one that the document gave it instead.
    void Define(const TX3DNode& node, std::string_view name);
    /// `node` is null when the inlined file was not loaded.
    void Import(const TX3DNode* node, const std::string& alias);

    /// The name by which the file can refer to the node from here on: that of its DEF, or the alias of its IMPORT.
    std::optional<std::string_view> NameOf(const TX3DNode& node) const;
    bool IsDefined(std::string_view name) const { return FDefined.contains(name); }
    bool IsImported(std::string_view alias) const { return FImported.contains(alias) && !IsDefined(alias); }

private:
    /// The keys are the nodes' own strings, or those of `TDocumentIds`: no node is renamed or freed during a save.
    std::unordered_map<std::string_view, const TX3DNode*> FDefined;
    /// Only the nodes that are written under another name.
    std::unordered_map<const TX3DNode*, std::string_view> FRenamed;
    std::unordered_map<const TX3DNode*, std::string> FAliases;
    TStringSet FImported;
};

/// The DEF names of an XML document are IDs, unique in the whole document. X3D's classic encoding wants them unique in
/// each name scope: the file's own and that of each prototype body. (VRML 2.0 lets a later DEF hide an earlier one, and
/// its files are written with their names as they are.) A node whose name is taken is written under another one, the
/// next free name of the series that its name begins ("Text" becomes "Text_2", "Wheel_7" becomes "Wheel_8"), never one
/// that a node or an import of the graph holds. In XML the names of the file's own scope come first: one of them that a
/// prototype body holds too is renamed there.
class TDocumentIds {
public:
    /// The graph, or the prototype body, to be written. Its names are gathered only when a prototype body or a repeated
    /// name needs them.
    void SetGraph(TX3DNode& graph) { FGraph = &graph; }

    /// The name to write for a DEF of `name`: `name` itself when that is free. `name` must outlive the save.
    std::string_view Claim(std::string_view name, bool inPrototypeBody);
    /// The alias of an IMPORT, an ID too. The strings must outlive the save.
    void Use(std::string_view name) { FUsed.insert(name); }

    /// The names claimed for nodes that were referred to before their DEF.
    std::unordered_map<const TX3DNode*, std::string_view> ClaimedEarly;

private:
    void GatherNames();
    std::string_view FreeName(std::string_view taken);

    TX3DNode* FGraph = nullptr;
    bool FGathered = false;
    /// Each holds views of the graph's strings or of `FNewNames`.
    std::unordered_set<std::string_view> FUsed, FInGraph, FInFileScope;
    std::deque<std::string> FNewNames;
    TCaselessMap<int64_t> FLastNumbers;
};

/// The nodes that the writers put in place of the values of some SFNode fields, and own meanwhile.
using TNodesInPlace = std::unordered_map<const TSFNode*, TNodeRef>;

/// The state of one save.
class TX3DWriterNames : public TX3DWriter {
public:
    using TX3DWriter::TX3DWriter;

    /// Binds the node in the current scope before its DEF is written, and returns the name to write for it.
    std::string_view Define(const TX3DNode& node);
    /// The name, not yet encoded, under which a reference written now finds the node: that of its DEF, if it came
    /// already, else the one that its DEF will be written under.
    std::string_view NameToReferTo(const TX3DNode& node);
    /// The viewpoint of the current scope that a link "#name" binds, by its name in the graph or as a file encoded it.
    const TX3DNode* LinkedViewpoint(std::string_view name);
    /// The alias of an IMPORT of the current scope that a link "#name" names, in either form; null when none does.
    const std::string* LinkedImport(std::string_view name);
    /// Records that the node is not written, and warns of one of an unknown type, once for each node, and of the
    /// engine's own types, once for each type. One that its
    /// place does not allow was warned of by its reader already, which named the node and the place.
    void LeaveOut(const TX3DNode& node);
    /// Whether the node, or one that holds it, is left out. A node that is written elsewhere too is not.
    bool IsLeftOut(const TX3DNode& node) const;
    /// Whether a node that is left out has this name.
    bool IsLeftOutName(std::string_view name) const { return FLeftOutNames.contains(name); }

    /// Whether a DEF of a name that the scope holds already is written under another name: in X3D, not in VRML.
    bool RenamesNamesakes() const { return IsXml() || Version().Major >= 3; }

    TWrittenNames NodeNames;
    /// Those of the whole document in the XML encoding, and of the current scope in X3D's classic encoding.
    TDocumentIds Ids;
    bool InPrototypeBody = false;
    /// The top of the file, or of the prototype body that is being written.
    TX3DNode* Scope = nullptr;
    /// The prototype whose interface is being written, whose fields belong to no node.
    const TX3DPrototypeBase* Interface = nullptr;
    /// Those that came before the file had a name for both their nodes.
    std::vector<const TX3DRoute*> PostponedRoutes;
    TNodesInPlace NodesInPlace;

    /// The node to write as the value of the field.
    TX3DNode* NodeToWrite(const TSFNode& field) const
    {
        if (NodesInPlace.empty())
            return field.Value();
        const auto found = NodesInPlace.find(&field);
        return found != NodesInPlace.end() ? found->second.Get() : field.Value();
    }

private:
    std::unordered_set<const TX3DNode*> FLeftOut;
    std::unordered_set<std::string_view> FLeftOutNames;
    /// The types of the engine's own nodes that were left out, each warned of once.
    TSaidOnceEach<std::string_view> FWarnedEngineTypes;
    /// The first viewpoint of each name in `FViewpointsScope`, as it is written; gathered at the first link.
    const TX3DNode* FViewpointsScope = nullptr;
    std::unordered_map<std::string_view, const TX3DNode*> FViewpoints;
    std::unordered_map<std::string_view, const std::string*> FImportAliases;

    void GatherLinkTargets();
};

} // namespace tarn
