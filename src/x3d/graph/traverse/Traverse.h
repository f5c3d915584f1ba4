#pragma once

// Traversal visits the active nodes, once for each path, and shows each with the state that applies to it.

#include "x3d/graph/Node.h"
#include "x3d/graph/traverse/TraverseState.h"

namespace tarn {

/// A link in the chain of a visited node's ancestors. It lives as long as that node's visit.
struct TTraversingInfo {
    TX3DNode* Node;
    const TTraversingInfo* ParentInfo;
};

enum class TTraversal { Continue, SkipChildren, Stop };

/// Runs between the node's `BeforeTraverse` and `MiddleTraverse`. The parent is null for the first node.
using TTraversingFunc =
    TFunctionRef<TTraversal(TX3DNode& node, TX3DGraphTraverseStateStack& stack, const TTraversingInfo* parentInfo)>;

/// Whether the walk passes over a node that it is about to enter: the node is then neither entered nor counted, and
/// is told nothing of the walk. Its later siblings find the state as it was before it, so that only what takes back
/// all that it changes may be passed over.
using TPassOver = TFunctionRef<bool(TX3DNode& node, const TTraversingInfo* parentInfo)>;

/// Calls `visit` for the nodes of a class, beginning with a cleared state. Returns whether the walk stopped early:
/// because `visit` said so, or after `MaxTraverseVisits` visits, with a warning.
/// Every node that had its `BeforeTraverse` gets its `AfterTraverse`, even when an exception passes.
bool Traverse(TX3DNode& root, const TNodeClass& nodeClass, TTraversingFunc visit);

/// The same, for a visitor that searches for nodes of the class and finds in a node that it meets again, in the same
/// state, what it found there before: the walk goes only where such nodes are, and then not into a child that a node
/// holds again, so the other nodes are not told of it. USE within USE can lead along more paths than any walk can
/// follow, few of which may lead to such a node.
bool TraverseWhereFound(TX3DNode& root, const TNodeClass& nodeClass, TTraversingFunc visit);

/// The same as Traverse, going on from a given state and chain of ancestors, which are the nodes that walks over the
/// stack are in. With `addsNothingAgain`, a child that an
/// X3D node holds once more among its children, where it is in the same state, is passed over when `addsNothingAgain`
/// says that its second visit would only repeat the first: USE within USE doubles such copies at each level. With
/// `passOver`, the nodes that it names are passed over.
bool TraverseInternal(TX3DNode& node, TX3DGraphTraverseStateStack& stack, const TNodeClass& nodeClass,
                      TTraversingFunc visit, const TTraversingInfo* parentInfo,
                      const TChildVisitor* addsNothingAgain = nullptr, const TPassOver* passOver = nullptr);

/// Only the children: for a visitor that walks below its node itself, and then answers `SkipChildren`.
bool TraverseIntoChildren(TX3DNode& node, TX3DGraphTraverseStateStack& stack, const TNodeClass& nodeClass,
                          TTraversingFunc visit, const TTraversingInfo* parentInfo,
                          const TChildVisitor* addsNothingAgain = nullptr, const TPassOver* passOver = nullptr);

template <class T>
struct TNodeWithState {
    T* Node;
    TX3DGraphTraverseState State;
};

/// The first active node of a class, with the state there.
template <class T>
std::optional<TNodeWithState<T>> TryFindNodeState(TX3DNode& root)
{
    std::optional<TNodeWithState<T>> found;
    Traverse(root, T::ClassInfo, [&](TX3DNode& node, TX3DGraphTraverseStateStack& stack, const TTraversingInfo*) {
        found = {static_cast<T*>(&node), stack.Top()};
        return TTraversal::Stop;
    });
    return found;
}

} // namespace tarn
