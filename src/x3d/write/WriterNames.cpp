/*
 * Chooses the names under which nodes are written as DEFs, referred to and linked to during one
 * save. A DEF takes its name from a pool of used names and is then recorded as known to readers; a
 * reference to a node still to come claims the name early, and the later DEF takes up that claim.
 * A first clash, or a prototype body in XML, makes the pool walk the graph for the names to avoid.
 * Names pass as views of strings in the graph or the pool, so both must stay unchanged meanwhile.
 */
#include "x3d/write/WriterNames.h"

#include "base/Log.h"
#include "base/text/Numbers.h"
#include "x3d/graph/PrototypeNode.h"
#include "x3d/graph/RootNode.h"
#include "x3d/graph/UnknownNode.h"
#include "x3d/graph/WalkDepth.h"
#include "x3d/graph/statements/ImportExport.h"
#include "x3d/graph/statements/Prototype.h"
#include "x3d/io/NameEncoding.h"
#include "x3d/nodes/navigation/AbstractViewpointNode.h"
#include "x3d/write/BodyItems.h"

#include <algorithm>

namespace tarn {

namespace {

/// Every name that a DEF or an IMPORT of the graph gives, as written: a prototype instance as its call, whose field
/// values are all that it holds in this scope.
class TNameGatherer {
public:
    TNameGatherer(const TX3DNode& file, std::unordered_set<std::string_view>& inGraph,
                  std::unordered_set<std::string_view>& inFileScope)
        : FFile(file), FInGraph(inGraph), FInFileScope(inFileScope)
    {}

    void Visit(TX3DNode& given, bool inFileScope)
    {
        TX3DNode& node = NodeAsWritten(given);
        // A node used in several places is taken once, with the scope it is first met in, and a
        // cycle ends here.
        if (!FVisited.insert(&node).second)
            return;
        const TWalkLevel level;
        Add(node.X3DName(), inFileScope);

        const TNodeStatements& statements = node.Statements();
        for (const auto& statement : statements.Imports)
            Add(statement->ImportedNodeAlias, inFileScope);
        // The names in a prototype body go into `FInGraph` alone: new names must avoid them, but
        // they reserve nothing for the file's own scope.
        for (const auto& prototype : statements.Prototypes)
            if (!dynamic_cast<const TX3DExternalPrototype*>(prototype.get()))
                if (const TX3DPrototype* definition = prototype->Definition(); definition && definition->Node)
                    Visit(*definition->Node, false);

        // Only the names that are written count: a name that no node of the file holds once written would be
        // avoided by this writing and not by the next, and every conversion would choose the names anew.
        VisitWrittenChildren(
            node, [&](TX3DNode& child) { Visit(child, inFileScope); }, &node == &FFile);
    }

private:
    void Add(std::string_view name, bool inFileScope)
    {
        if (name.empty())
            return;
        FInGraph.insert(name);
        if (inFileScope)
            FInFileScope.insert(name);
    }

    const TX3DNode& FFile;
    std::unordered_set<std::string_view>& FInGraph;
    std::unordered_set<std::string_view>& FInFileScope;
    std::unordered_set<const TX3DNode*> FVisited;
};

/// What a link "#name" names in `targets`, by the name as it is or as a file encoded it; null when nothing.
template <class T>
const T* FoundByLink(const std::unordered_map<std::string_view, const T*>& targets, std::string_view name)
{
    // The name as it stands comes first, so a target really named with the prefix wins over one
    // found by decoding.
    if (const auto found = targets.find(name); found != targets.end())
        return found->second;
    if (!name.starts_with(EncodedNamePrefix))
        return nullptr;
    const auto found = targets.find(DecodeX3DName(name));
    return found != targets.end() ? found->second : nullptr;
}

} // namespace

void TWrittenNames::Define(const TX3DNode& node, std::string_view name)
{
    if (name.empty())
        return;
    // A later DEF of the same name takes the entry over. After two nodes are written as "Text",
    // the entry leads to the second, and `NameOf` no longer gives that name for the first.
    FDefined[name] = &node;
    if (name != node.X3DName())
        FRenamed[&node] = name;
}

void TWrittenNames::Import(const TX3DNode* node, const std::string& alias)
{
    // The alias counts as imported even when there is no node to bind to it.
    FImported.insert(alias);
    if (node)
        FAliases[&NodeAsWritten(*node)] = alias;
}

std::optional<std::string_view> TWrittenNames::NameOf(const TX3DNode& node) const
{
    // The maps are searched for the node as written, so `Define` must have been given that one,
    // not the instance.
    const TX3DNode& written = NodeAsWritten(node);
    if (written.X3DName().empty())
        return std::nullopt;
    const auto renamed = FRenamed.find(&written);
    const std::string_view name = renamed != FRenamed.end() ? renamed->second : written.X3DName();
    if (const auto defined = FDefined.find(name); defined != FDefined.end() && defined->second == &written)
        return name;

    // Readers look among the DEF names first.
    const auto alias = FAliases.find(&written);
    if (alias != FAliases.end() && !IsDefined(alias->second))
        return alias->second;
    return std::nullopt;
}

std::string_view TDocumentIds::Claim(std::string_view name, bool inPrototypeBody)
{
    if (!FGathered && (inPrototypeBody || FUsed.contains(name)))
        GatherNames();
    // A body's "Wheel" becomes "Wheel_2" when the file's scope holds a "Wheel" too, even one not
    // written yet, which can then keep its name.
    if (!FUsed.contains(name) && !(inPrototypeBody && FInFileScope.contains(name))) {
        FUsed.insert(name);
        return name;
    }
    const std::string_view free = FreeName(name);
    FUsed.insert(free);
    return free;
}

void TDocumentIds::GatherNames()
{
    // Gathering happens once: a graph set after this would not be walked.
    FGathered = true;
    if (FGraph)
        TNameGatherer(*FGraph, FInGraph, FInFileScope).Visit(*FGraph, true);
}

std::string_view TDocumentIds::FreeName(std::string_view taken)
{
    std::string prefix = std::string(taken) + "_";
    int64_t number = 2;
    // "Wheel_7" continues its own series at 8, while "Left_arm" has no number after the mark and
    // starts a new one with "Left_arm_2".
    if (const size_t mark = taken.rfind('_'); mark != std::string_view::npos)
        if (const auto suffix = TryStrToInt(taken.substr(mark + 1)); suffix && *suffix >= 0) {
            prefix = taken.substr(0, mark + 1);
            number = int64_t{*suffix} + 1;
        }

    int64_t& last = FLastNumbers[prefix];
    // The numbers of a series only rise, which spares searching it from the start. A second clash
    // of "Text" gives max(2, 2 + 1) = 3; once "Wheel_8" was given, a clash of "Wheel_2" gives
    // max(3, 9) = 9. The loop below moves the same stored number on.
    last = std::max(number, last + 1);
    const auto isTaken = [this](const std::string& name) { return FUsed.contains(name) || FInGraph.contains(name); };
    while (isTaken(prefix + std::to_string(last)))
        ++last;
    // Appending to a deque leaves its strings where they are, so views given out earlier stay
    // valid.
    return FNewNames.emplace_back(prefix + std::to_string(last));
}

std::string_view TX3DWriterNames::Define(const TX3DNode& node)
{
    std::string_view name = node.X3DName();
    // References already written use the early name. Claiming again would find it taken and give
    // the DEF another.
    if (const auto claimed = Ids.ClaimedEarly.find(&node); claimed != Ids.ClaimedEarly.end())
        name = claimed->second;
    else if (RenamesNamesakes() && !name.empty())
        name = Ids.Claim(name, IsXml() && InPrototypeBody);
    NodeNames.Define(node, name);
    return name;
}

std::string_view TX3DWriterNames::NameToReferTo(const TX3DNode& node)
{
    if (const auto name = NodeNames.NameOf(node))
        return *name;
    if (!RenamesNamesakes() || node.X3DName().empty())
        return node.X3DName();
    // Further references before the DEF find this entry and repeat its name instead of claiming a
    // new one.
    const auto [claimed, isNew] = Ids.ClaimedEarly.try_emplace(&node);
    if (isNew)
        claimed->second = Ids.Claim(node.X3DName(), IsXml() && InPrototypeBody);
    return claimed->second;
}

void TX3DWriterNames::GatherLinkTargets()
{
    // The targets are kept until `Scope` changes; coming back to the file from a prototype body
    // gathers them anew.
    if (FViewpointsScope == Scope)
        return;
    FViewpointsScope = Scope;
    FViewpoints.clear();
    FImportAliases.clear();
    std::unordered_set<const TX3DNode*> visited;
    const auto gather = [&](const auto& self, TX3DNode& given) -> void {
        TX3DNode& node = NodeAsWritten(given);
        if (!visited.insert(&node).second)
            return;
        const TWalkLevel level;
        // `try_emplace` keeps the first viewpoint of a name in the order of the walk.
        if (node.Is<TAbstractViewpointNode>() && !node.X3DName().empty())
            FViewpoints.try_emplace(node.X3DName(), &node);
        for (const auto& statement : node.Statements().Imports)
            FImportAliases.try_emplace(statement->ImportedNodeAlias, &statement->ImportedNodeAlias);
        VisitWrittenChildren(
            node, [&](TX3DNode& child) { self(self, child); }, &node == Scope && !InPrototypeBody);
    };
    if (Scope)
        gather(gather, *Scope);
}

const TX3DNode* TX3DWriterNames::LinkedViewpoint(std::string_view name)
{
    GatherLinkTargets();
    return FoundByLink(FViewpoints, name);
}

const std::string* TX3DWriterNames::LinkedImport(std::string_view name)
{
    GatherLinkTargets();
    return FoundByLink(FImportAliases, name);
}

void TX3DWriterNames::LeaveOut(const TX3DNode& node)
{
    if (!FLeftOut.insert(&node).second)
        return;
    // Routes and EXPORTs refer to the prototype node of an instance.
    FLeftOut.insert(&NodeAsWritten(node));
    if (!node.X3DName().empty())
        FLeftOutNames.insert(node.X3DName());
    // A node of a type that the reader did not know goes without a word here: it was warned of, with its line, as it
    // was read.
    if (IsEngineNodeLeftOut(node) && FWarnedEngineTypes.First(node.X3DType()))
        WritelnWarning("X3D",
                       "Nodes of type \"{}\" are left out, with their uses and routes: only standard X3D is written",
                       node.X3DType());
}

bool TX3DWriterNames::IsLeftOut(const TX3DNode& node) const
{
    // A name that the text so far knows means the node was written elsewhere, so the answer
    // depends on what came before the call.
    if (FLeftOut.empty() || NodeNames.NameOf(node))
        return false;
    std::unordered_set<const TX3DNode*> visited{&node};
    std::vector<const TX3DNode*> toVisit{&node};
    while (!toVisit.empty()) {
        const TX3DNode* current = toVisit.back();
        toVisit.pop_back();
        if (FLeftOut.contains(current))
            return true;
        // The search climbs through all parents, as a shared node has several; `visited` keeps it
        // from repeating those reached by two paths.
        for (const TNodeField* field : current->ParentFields())
            if (const TX3DNode* parent = field->ParentNode(); parent && visited.insert(parent).second)
                toVisit.push_back(parent);
    }
    return false;
}

} // namespace tarn
