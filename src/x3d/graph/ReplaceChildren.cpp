#include "x3d/graph/ReplaceChildren.h"

#include "x3d/graph/WalkDepth.h"

#include <unordered_set>

namespace tarn {

namespace {

/// Walks the children of each node once: a node that several fields hold is entered at its first meeting only.
class TReplaceWalk {
public:
    explicit TReplaceWalk(TChildReplacer replace) : FReplace(replace) {}

    size_t Enter(TX3DNode& node)
    {
        if (!FEntered.insert(&node).second)
            return 0;
        FKept.emplace_back(&node);
        const TWalkLevel level;
        size_t changes = 0;
        if (node.VRML1ChildrenField())
            changes += ReplaceItems(node, node.EditVRML1Children());
        for (TSFNode& field : node.SFNodeFields())
            changes += ReplaceValue(node, field);
        for (TMFNode& field : node.MFNodeFields())
            changes += ReplaceItems(node, field);
        return changes;
    }

private:
    TChildReplacer FReplace;
    std::unordered_set<const TX3DNode*> FEntered;
    /// What the set points to lives until the walk ends, so that no node made meanwhile takes the place of one.
    TNodeRefs FKept;

    size_t ReplaceValue(TX3DNode& parent, TSFNode& field)
    {
        TX3DNode* child = field.Child();
        if (!child)
            return 0;

        const TNodeRef replacement = FReplace(parent, *child);
        if (replacement == child)
            return Enter(*child);
        field.SetValue(replacement);
        return 1;
    }

    size_t ReplaceItems(TX3DNode& parent, TMFNode& field)
    {
        size_t changes = 0;
        for (size_t i = 0; i < field.Count();) {
            // A weak item names a node that encloses the list, which the walk has passed already.
            TX3DNode* child = field.Child(i);
            if (!child) {
                ++i;
                continue;
            }
            const TNodeRef replacement = FReplace(parent, *child);
            changes += replacement == child ? Enter(*child) : 1;

            if (replacement)
                field.Replace(i++, replacement);
            else
                field.Delete(i);
        }
        return changes;
    }
};

} // namespace

size_t EnumerateReplaceChildren(TX3DNode& root, TChildReplacer replace)
{
    TReplaceWalk walk(replace);
    return walk.Enter(root);
}

size_t RemoveChildrenWithMatchingName(TX3DNode& root, std::string_view wildcard, TCase letterCase)
{
    return EnumerateReplaceChildren(root, [&](TX3DNode&, TX3DNode& child) {
        return TNodeRef(IsWild(child.X3DName(), wildcard, letterCase) ? nullptr : &child);
    });
}

} // namespace tarn
