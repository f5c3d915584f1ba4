#include "x3d/graph/UniqueNames.h"

#include "base/text/Numbers.h"
#include "base/text/StringMap.h"
#include "x3d/graph/PrototypeNode.h"
#include "x3d/graph/RootNode.h"
#include "x3d/graph/WalkDepth.h"
#include "x3d/graph/statements/ImportExport.h"
#include "x3d/graph/statements/Route.h"
#include "x3d/nodes/navigation/AbstractViewpointNode.h"
#include "x3d/nodes/networking/AnchorNode.h"

#include <algorithm>
#include <unordered_map>

namespace tarn {

namespace {

/// The height of a model that holds nothing to rename, as each of the renamer's two walks measures it.
struct TNamelessModel {
    TNodeRef Root;
    int WrittenHeight;
    int Height;
};

/// By the root. The roots are held, so that a freed one leaves no address for another.
std::unordered_map<const TX3DNode*, TNamelessModel>& NamelessModels()
{
    static std::unordered_map<const TX3DNode*, TNamelessModel> models;
    return models;
}

class TRenamer {
public:
    /// Remembers the root where it holds nothing to rename.
    void Run(TX3DNode& root, bool remember)
    {
        Run(root);
        if (remember && FMarks == 0 && root.Is<TX3DRootNode>())
            NamelessModels().insert_or_assign(&root, TNamelessModel{&root, FRootHeights[0], FRootHeights[1]});
    }

private:
    void Run(TX3DNode& root)
    {
        FFile = NodeCast<TX3DRootNode>(&root);
        // The nodes that files hold choose their names first, so that the copies of prototype bodies, which are not
        // written, take no name or number from them: a file read again is then given the same names.
        FWrittenOnly = true;
        FRootHeights[0] = Visit(root);
        FWrittenOnly = false;
        FSharedHeights.clear();
        FRootHeights[1] = Visit(root);
        for (const TNodeStatements* statements : FImportsAndExports)
            FollowRenames(*statements);
        for (TAnchorNode* anchor : FAnchors)
            FollowRenames(*anchor);
    }

    /// Returns the number of levels in the longest path from the node down.
    int Visit(TX3DNode& node)
    {
        if (node.Is<TX3DRootNode>())
            if (const auto nameless = NamelessModels().find(&node); nameless != NamelessModels().end())
                return FWrittenOnly ? nameless->second.WrittenHeight : nameless->second.Height;
        if (node.UseCount() == 1)
            return Handle(node);

        const auto [entry, isNew] = FSharedHeights.try_emplace(&node, 0);
        int& height = entry->second;
        if (isNew)
            height = Handle(node);
        return height;
    }

    int Handle(TX3DNode& node)
    {
        const TWalkLevel level;
        if (!node.X3DName().empty()) {
            ++FMarks;
            MakeUnique(node);
        }
        if (auto* anchor = NodeCast<TAnchorNode>(&node)) {
            ++FMarks;
            if (!FWrittenOnly)
                FAnchors.push_back(anchor);
        }
        HandleStatements(node.Statements());

        // An instance is written as its call, which holds only the values given to it.
        TX3DNode& parent = FWrittenOnly ? NodeAsWritten(node) : node;
        int below = 0;
        parent.DirectEnumerateAll([&](TX3DNode& child) {
            below = std::max(below, Visit(child));
            return false;
        });
        TWalkLevel::Check(below + 1);
        return below + 1;
    }

    void HandleStatements(const TNodeStatements& statements)
    {
        if (!statements.Routes.empty() || !statements.Imports.empty() || !statements.Exports.empty())
            ++FMarks;
        for (const auto& route : statements.Routes)
            if (!route->Internal()) {
                EnsureNamed(route->SourceNode());
                EnsureNamed(route->DestinationNode());
            }
        if (!FWrittenOnly && (!statements.Imports.empty() || !statements.Exports.empty()))
            FImportsAndExports.push_back(&statements);
    }

    void EnsureNamed(TX3DNode* node)
    {
        if (node && node->X3DName().empty()) {
            node->SetX3DName(node->X3DType().empty() ? "Node" : node->X3DType());
            MakeUnique(*node);
        }
    }

    /// An instance that the file left unnamed stays so there, though a route in the prototype's body names it.
    static void Rename(TX3DNode& node, std::string_view name)
    {
        if (TX3DNode& written = NodeAsWritten(node); written.X3DName() == node.X3DName())
            written.SetX3DName(name);
        node.SetX3DName(name);
    }

    void MakeUnique(TX3DNode& node)
    {
        const auto [entry, isNew] = FHolders.try_emplace(node.X3DName(), &node);
        const TX3DNode& holder = *entry->second;
        if (isNew || &holder == &node || &NodeAsWritten(holder) == &node)
            return;

        FOldNames.emplace(&node, node.X3DName());
        if (node.Is<TAbstractViewpointNode>())
            FRenamedViewpoints.try_emplace(node.X3DName(), &node);
        Rename(node, FreeName(node.X3DName()));
        FHolders.emplace(node.X3DName(), &node);
    }

    /// A DEF name would hide the alias of an import, and so cut the routes to that.
    bool IsTaken(std::string_view name) const
    {
        return FHolders.contains(name) || (FFile && FFile->ImportedNames.Bound(name).Node);
    }

    std::string FreeName(const std::string& taken)
    {
        std::string prefix = taken + "_";
        int64_t number = 2;
        if (const size_t mark = taken.rfind('_'); mark != std::string::npos)
            if (const auto suffix = TryStrToInt(std::string_view(taken).substr(mark + 1)); suffix && *suffix >= 0) {
                prefix = taken.substr(0, mark + 1);
                number = int64_t{*suffix} + 1;
            }

        int64_t& last = FLastNumbers[prefix];
        last = std::max(number, last + 1);
        while (IsTaken(prefix + std::to_string(last)))
            ++last;
        return prefix + std::to_string(last);
    }

    /// Other files know an exported node by its old name, and an import must name its Inline by the new one.
    void FollowRenames(const TNodeStatements& statements) const
    {
        for (const auto& statement : statements.Imports)
            if (statement->InlineNode)
                statement->InlineNodeName = statement->InlineNode->X3DName();

        for (const auto& statement : statements.Exports) {
            const auto oldName = FOldNames.find(statement->ExportedNode.Get());
            if (oldName != FOldNames.end() && statement->ExportedAlias.empty())
                statement->ExportedAlias = oldName->second;
        }
    }

    /// A link "#name" binds the first viewpoint of that name. One that another node's name came before is renamed,
    /// and the link follows it.
    void FollowRenames(TAnchorNode& anchor) const
    {
        const auto followed = [&](const std::string& url) -> std::optional<std::string> {
            if (!url.starts_with('#'))
                return std::nullopt;
            const std::string_view name = std::string_view(url).substr(1);
            const auto holder = FHolders.find(name);
            if (holder != FHolders.end() && holder->second->Is<TAbstractViewpointNode>())
                return std::nullopt;
            const auto renamed = FRenamedViewpoints.find(name);
            if (renamed == FRenamedViewpoints.end())
                return std::nullopt;
            return "#" + renamed->second->X3DName();
        };
        std::vector<std::string> urls = anchor.Url();
        bool changed = false;
        for (std::string& url : urls)
            if (auto link = followed(url)) {
                url = std::move(*link);
                changed = true;
            }
        if (changed)
            anchor.FdUrl.SetValue(std::move(urls));
    }

    const TX3DRootNode* FFile = nullptr;
    bool FWrittenOnly = false;
    /// What was met that renaming may change or follow: names, statements, anchors.
    size_t FMarks = 0;
    /// Of the root, from the walk of what is written and from that of everything.
    int FRootHeights[2] = {};
    /// Only a node with several holders can be met twice.
    std::unordered_map<const TX3DNode*, int> FSharedHeights;
    /// The keys are the nodes' own strings: a node that holds a name is not renamed again.
    std::unordered_map<std::string_view, const TX3DNode*> FHolders;
    TCaselessMap<int64_t> FLastNumbers;
    std::unordered_map<const TX3DNode*, std::string> FOldNames;
    std::vector<const TNodeStatements*> FImportsAndExports;
    std::vector<TAnchorNode*> FAnchors;
    /// The first viewpoint renamed from each name.
    TStringMap<const TX3DNode*> FRenamedViewpoints;
};

} // namespace

void MakeNamesUnique(TX3DNode& root)
{
    TRenamer().Run(root, false);
}

void MakeNamesUniqueInLoad(TX3DNode& root)
{
    TRenamer().Run(root, true);
}

void NoteCopiedModel(const TX3DNode& original, TX3DNode& copy)
{
    std::unordered_map<const TX3DNode*, TNamelessModel>& models = NamelessModels();
    if (const auto nameless = models.find(&original); nameless != models.end()) {
        TNamelessModel model = nameless->second;
        model.Root = &copy;
        models.insert_or_assign(&copy, std::move(model));
    }
}

void ForgetNamelessModels()
{
    NamelessModels().clear();
}

} // namespace tarn
