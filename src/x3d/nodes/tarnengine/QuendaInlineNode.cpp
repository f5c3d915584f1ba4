/*
 * Swaps named nodes of the loaded content for the given replacements once loading is done. The
 * root is tried first, because the walk in ReplaceUnder only replaces children; if the root is
 * replaced, nothing below it is searched.
 */
#include "x3d/nodes/tarnengine/QuendaInlineNode.h"

#include "base/Log.h"
#include "x3d/graph/ReplaceChildren.h"
#include "x3d/graph/Search.h"

#include <unordered_set>

namespace tarn {

void TQuendaInlineNode::AfterLoadInlined()
{
    // Unequal counts only bring a warning: with three names and two nodes, the first two pairs
    // still work.
    if (FdReplaceNames.Count() != FdReplaceNodes.Count())
        WritelnWarning("VRML/X3D",
                       "replaceNames and replaceNodes for QuendaInline node should have the same number of items");

    TX3DNode& root = *VRML1Children().front();
    if (TX3DNode* replacement = ReplacementFor(root))
        EditVRML1Children().Replace(0, replacement);
    else
        ReplaceUnder(root);
}

TX3DNode* TQuendaInlineNode::ReplacementFor(const TX3DNode& node) const
{
    // An unnamed node must not match an empty string in the list of names.
    if (node.X3DName().empty())
        return nullptr;

    const std::vector<std::string>& names = FdReplaceNames.Items();
    const size_t index = std::ranges::find(names, node.X3DName()) - names.begin();
    // A name that is not found gives names.size(), which this test rejects, as it does a name
    // without a node at its index.
    return index < std::min(names.size(), FdReplaceNodes.Count()) ? FdReplaceNodes.Item(index) : nullptr;
}

void TQuendaInlineNode::ReplaceUnder(TX3DNode& root)
{
    // The replacements, and what they hold, stay as they are wherever the walk may meet them, or one could end up
    // inside itself.
    std::unordered_set<const TX3DNode*> ours;
    for (TX3DNode* replacement : FdReplaceNodes) {
        SearchNodes(*replacement, [&](TX3DNode& node) {
            ours.insert(&node);
            return false;
        });
    }

    EnumerateReplaceChildren(root, [&](TX3DNode&, TX3DNode& child) -> TNodeRef {
        // Handing back the child itself leaves it in place.
        TX3DNode* replacement = ours.contains(&child) ? nullptr : ReplacementFor(child);
        return replacement ? replacement : &child;
    });
}

} // namespace tarn
