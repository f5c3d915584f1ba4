#include "x3d/graph/Search.h"

#include "x3d/graph/WalkDepth.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace tarn {

namespace {

/// Tells a node's first visit from later ones. Where only holdings are followed, only a node with several holders
/// needs to be remembered; a walk of the active nodes also follows weak items, which lead back to nodes that may have
/// one holder, and so remembers every node.
class TFirstVisits {
public:
    explicit TFirstVisits(TChildren children) : FEvery(children == TChildren::Active) {}

    bool Note(const TX3DNode& node) { return (!FEvery && node.UseCount() == 1) || FSeen.insert(&node).second; }

private:
    bool FEvery;
    std::unordered_set<const TX3DNode*> FSeen;
};

/// Walks in the reverse of pre-order, where the first meeting with a node is the last of the ordinary walk.
void MapNamesBackwards(TX3DNode& node, TChildren children, TFirstVisits& visits, TStringMap<TX3DNode*>& names)
{
    if (!visits.Note(node))
        return;

    const TWalkLevel level;
    TX3DNodeList reversed;
    AppendChildrenReversed(node, children, reversed);
    for (TX3DNode* child : reversed)
        MapNamesBackwards(*child, children, visits, names);

    if (!node.X3DName().empty())
        names.try_emplace(node.X3DName(), &node);
}

TX3DNodeList DirectParents(const TX3DNode& node)
{
    TX3DNodeList parents = node.VRML1Parents();
    for (const TNodeField* field : node.ParentFields())
        if (TX3DNode* parent = field->ParentNode())
            parents.push_back(parent);
    return parents;
}

/// A node of the path that `EnumerateNodes` is on, which the active walk, following weak items, must not enter again.
struct TPathLink {
    const TX3DNode* Node;
    const TPathLink* Outer;

    bool Holds(const TX3DNode& node) const
    {
        for (const TPathLink* link = this; link; link = link->Outer)
            if (link->Node == &node)
                return true;
        return false;
    }
};

void EnumerateNodesOnPath(TX3DNode& node, const TNodeClass& nodeClass, TFunctionRef<void(TX3DNode&)> visit,
                          TChildren children, const TPathLink* outer)
{
    const TWalkLevel level;
    if (node.Class().InheritsFrom(nodeClass))
        visit(node);

    const TPathLink path{&node, outer};
    DirectEnumerate(node, children, [&](TX3DNode& child) {
        if (children == TChildren::All || !path.Holds(child))
            EnumerateNodesOnPath(child, nodeClass, visit, children, &path);
        return false;
    });
}

} // namespace

bool DirectEnumerate(TX3DNode& node, TChildren children, TChildVisitor visit)
{
    return children == TChildren::Active ? node.DirectEnumerateActive(visit) : node.DirectEnumerateAll(visit);
}

void EnumerateNodes(TX3DNode& root, const TNodeClass& nodeClass, TFunctionRef<void(TX3DNode&)> visit,
                    TChildren children)
{
    EnumerateNodesOnPath(root, nodeClass, visit, children, nullptr);
}

void AppendChildrenReversed(TX3DNode& node, TChildren children, TX3DNodeList& stack)
{
    const size_t first = stack.size();
    DirectEnumerate(node, children, [&](TX3DNode& child) {
        stack.push_back(&child);
        return false;
    });
    std::reverse(stack.begin() + first, stack.end());
}

size_t NodesCount(TX3DNode& root, const TNodeClass& nodeClass, TChildren children)
{
    size_t count = 0;
    const auto countOne = [&](TX3DNode&) { ++count; };
    EnumerateNodes(root, nodeClass, countOne, children);
    return count;
}

TX3DNode* SearchNodes(TX3DNode& root, TChildVisitor matches, TChildren children)
{
    TFirstVisits visits(children);
    TX3DNodeList pending = {&root};
    while (!pending.empty()) {
        TX3DNode* node = pending.back();
        pending.pop_back();
        if (!visits.Note(*node))
            continue;
        if (matches(*node))
            return node;
        AppendChildrenReversed(*node, children, pending);
    }
    return nullptr;
}

TX3DNode* TryFindNode(TX3DNode& root, const TNodeClass& nodeClass, TChildren children)
{
    const auto matches = [&](TX3DNode& node) { return node.Class().InheritsFrom(nodeClass); };
    return SearchNodes(root, matches, children);
}

TX3DNode* TryFindNodeByName(TX3DNode& root, const TNodeClass& nodeClass, std::string_view name, TChildren children)
{
    const auto matches = [&](TX3DNode& node) { return node.X3DName() == name && node.Class().InheritsFrom(nodeClass); };
    return SearchNodes(root, matches, children);
}

TX3DNode& FindNode(TX3DNode& root, const TNodeClass& nodeClass, TChildren children)
{
    if (TX3DNode* node = TryFindNode(root, nodeClass, children))
        return *node;
    throw EX3DNotFound("Node class \"{}\" not found", nodeClass.ClassName);
}

TX3DNode& FindNodeByName(TX3DNode& root, const TNodeClass& nodeClass, std::string_view name, TChildren children)
{
    if (TX3DNode* node = TryFindNodeByName(root, nodeClass, name, children))
        return *node;
    throw EX3DNotFound("Node name \"{}\" of class \"{}\" not found", name, nodeClass.ClassName);
}

bool IsNodePresent(TX3DNode& root, const TX3DNode& node, TChildren children)
{
    const auto matches = [&](TX3DNode& each) { return &each == &node; };
    return SearchNodes(root, matches, children) != nullptr;
}

TStringMap<TX3DNode*> CreateNodeNamesMap(TX3DNode& root, TChildren children)
{
    TStringMap<TX3DNode*> names;
    TFirstVisits visits(children);
    MapNamesBackwards(root, children, visits, names);
    return names;
}

TX3DNode* SearchUpwards(TX3DNode& start, TChildVisitor matches)
{
    std::unordered_set<const TX3DNode*> seen;
    TX3DNodeList pending = {&start};
    while (!pending.empty()) {
        TX3DNode* node = pending.back();
        pending.pop_back();
        if (!seen.insert(node).second)
            continue;
        if (matches(*node))
            return node;

        const TX3DNodeList parents = DirectParents(*node);
        pending.insert(pending.end(), parents.rbegin(), parents.rend());
    }
    return nullptr;
}

TX3DNode* TryFindParentByName(TX3DNode& node, std::string_view name)
{
    return SearchUpwards(node, [&](TX3DNode& each) { return each.X3DName() == name; });
}

TX3DNode& FindParentByName(TX3DNode& node, std::string_view name)
{
    if (TX3DNode* parent = TryFindParentByName(node, name))
        return *parent;
    throw EX3DNotFound("Node name \"{}\" not found in parents", name);
}

TX3DNode* TryFindDirectParentByName(const TX3DNode& node, std::string_view name)
{
    const TX3DNodeList parents = DirectParents(node);
    const auto found = std::ranges::find(parents, name, &TX3DNode::X3DName);
    return found == parents.end() ? nullptr : *found;
}

bool HasParentNode(TX3DNode& node, const TX3DNode& ancestor)
{
    return SearchUpwards(node, [&](TX3DNode& each) { return &each == &ancestor; }) != nullptr;
}

namespace {

/// The nodes below a root, each once, with the links between them that a walk of every path follows.
struct TNodeGraph {
    /// In the reverse of post-order: each node comes before all that it leads to.
    TX3DNodeList Order;
    /// The children of each node, as often as it holds them, without those that lead back to the walk's path.
    std::unordered_map<const TX3DNode*, TX3DNodeList> Children;
};

void AddToGraph(TX3DNode& node, TChildren children, std::unordered_set<const TX3DNode*>& onPath, TNodeGraph& graph)
{
    const TWalkLevel level;
    onPath.insert(&node);
    TX3DNodeList& own = graph.Children[&node];
    DirectEnumerate(node, children, [&](TX3DNode& child) {
        if (children == TChildren::All || !onPath.contains(&child))
            own.push_back(&child);
        return false;
    });
    // A copy, as adding the children may grow the map.
    const TX3DNodeList next = own;
    for (TX3DNode* child : next)
        if (!graph.Children.contains(child))
            AddToGraph(*child, children, onPath, graph);
    onPath.erase(&node);
    graph.Order.push_back(&node);
}

} // namespace

void EnumerateNodesCounted(TX3DNode& root, const TNodeClass& nodeClass, TFunctionRef<void(TX3DNode&, double)> visit,
                           TChildren children)
{
    TNodeGraph graph;
    std::unordered_set<const TX3DNode*> onPath;
    AddToGraph(root, children, onPath, graph);
    std::reverse(graph.Order.begin(), graph.Order.end());

    std::unordered_map<const TX3DNode*, double> paths = {{&root, 1}};
    for (TX3DNode* node : graph.Order) {
        const double count = paths[node];
        for (const TX3DNode* child : graph.Children[node])
            paths[child] += count;
        if (node->Class().InheritsFrom(nodeClass))
            visit(*node, count);
    }
}

} // namespace tarn
