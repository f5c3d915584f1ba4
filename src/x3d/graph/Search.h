#pragma once

// Walks that keep no state. All go in pre-order, begin with the node itself, and never follow a weak link. The walk of
// the active nodes follows weak items, which are shown, and does not enter again a node that its path holds.

#include "base/text/StringMap.h"
#include "x3d/graph/Node.h"

namespace tarn {

/// Which children a walk enters: every one, or only those that are part of the scene now.
enum class TChildren { All, Active };

bool DirectEnumerate(TX3DNode& node, TChildren children, TChildVisitor visit);

/// For walks with a stack of their own: pushes the children so that the first is on top.
void AppendChildrenReversed(TX3DNode& node, TChildren children, TX3DNodeList& stack);

/// Visits a node once for each path that leads to it. The visitor may change the children of the node that it is given.
void EnumerateNodes(TX3DNode& root, const TNodeClass& nodeClass, TFunctionRef<void(TX3DNode&)> visit,
                    TChildren children = TChildren::All);

template <class T = TX3DNode>
void EnumerateNodes(TX3DNode& root, TFunctionRef<void(std::type_identity_t<T>&)> visit,
                    TChildren children = TChildren::All)
{
    const auto visitTyped = [&](TX3DNode& node) { visit(static_cast<T&>(node)); };
    EnumerateNodes(root, T::ClassInfo, visitTyped, children);
}

/// Counts a shared node once for each path.
size_t NodesCount(TX3DNode& root, const TNodeClass& nodeClass, TChildren children = TChildren::All);

/// The first node that `matches`, or null. It asks about each node once, however much it is shared, and so is also
/// the fastest way to visit them all. `matches` must not take nodes out of the graph.
TX3DNode* SearchNodes(TX3DNode& root, TChildVisitor matches, TChildren children = TChildren::All);

/// These answer null when there is no such node.
TX3DNode* TryFindNode(TX3DNode& root, const TNodeClass& nodeClass, TChildren children = TChildren::All);
TX3DNode* TryFindNodeByName(TX3DNode& root, const TNodeClass& nodeClass, std::string_view name,
                            TChildren children = TChildren::All);

/// These throw `EX3DNotFound`.
TX3DNode& FindNode(TX3DNode& root, const TNodeClass& nodeClass, TChildren children = TChildren::All);
TX3DNode& FindNodeByName(TX3DNode& root, const TNodeClass& nodeClass, std::string_view name,
                         TChildren children = TChildren::All);

template <class T>
T* TryFindNode(TX3DNode& root, TChildren children = TChildren::All)
{
    return static_cast<T*>(TryFindNode(root, T::ClassInfo, children));
}

template <class T = TX3DNode>
T* TryFindNodeByName(TX3DNode& root, std::string_view name, TChildren children = TChildren::All)
{
    return static_cast<T*>(TryFindNodeByName(root, T::ClassInfo, name, children));
}

template <class T>
T& FindNode(TX3DNode& root, TChildren children = TChildren::All)
{
    return static_cast<T&>(FindNode(root, T::ClassInfo, children));
}

template <class T = TX3DNode>
T& FindNodeByName(TX3DNode& root, std::string_view name, TChildren children = TChildren::All)
{
    return static_cast<T&>(FindNodeByName(root, T::ClassInfo, name, children));
}

bool IsNodePresent(TX3DNode& root, const TX3DNode& node, TChildren children = TChildren::All);

/// Of nodes that share a name, the one that `EnumerateNodes` would visit last wins.
TStringMap<TX3DNode*> CreateNodeNamesMap(TX3DNode& root, TChildren children = TChildren::All);

// Upwards, depth first: through the VRML 1.0 parents, then the nodes of the parent fields.

/// The first node that `matches`, or null. It asks about each once, beginning with `start`.
TX3DNode* SearchUpwards(TX3DNode& start, TChildVisitor matches);
/// May answer the node itself.
TX3DNode* TryFindParentByName(TX3DNode& node, std::string_view name);
TX3DNode& FindParentByName(TX3DNode& node, std::string_view name);
TX3DNode* TryFindDirectParentByName(const TX3DNode& node, std::string_view name);
/// True for the node itself too.
bool HasParentNode(TX3DNode& node, const TX3DNode& ancestor);

/// Visits each node of the class once, with the number of paths from `root` that `EnumerateNodes` would follow to it,
/// counted by multiplying along the way rather than by walking them: USE within USE leads along more paths than any
/// walk can follow. The count is a double, as it may pass every integer type.
void EnumerateNodesCounted(TX3DNode& root, const TNodeClass& nodeClass, TFunctionRef<void(TX3DNode&, double)> visit,
                           TChildren children = TChildren::All);

} // namespace tarn
