#include "x3d/graph/ReplaceChildren.h"

#include "x3d/graph/WalkDepth.h"

namespace tarn {

namespace {

size_t ReplaceValue(TX3DNode& parent, TSFNode& field, TChildReplacer replace)
{
    TX3DNode* child = field.Child();
    if (!child)
        return 0;

    const TNodeRef replacement = replace(parent, *child);
    if (replacement == child)
        return EnumerateReplaceChildren(*child, replace);
    field.SetValue(replacement);
    return 1;
}

size_t ReplaceItems(TX3DNode& parent, TMFNode& field, TChildReplacer replace)
{
    size_t changes = 0;
    for (size_t i = 0; i < field.Count();) {
        // A weak item names a node that encloses the list, which the walk has passed already.
        TX3DNode* child = field.Child(i);
        if (!child) {
            ++i;
            continue;
        }
        const TNodeRef replacement = replace(parent, *child);
        changes += replacement == child ? EnumerateReplaceChildren(*child, replace) : 1;

        if (replacement)
            field.Replace(i++, replacement);
        else
            field.Delete(i);
    }
    return changes;
}

} // namespace

size_t EnumerateReplaceChildren(TX3DNode& root, TChildReplacer replace)
{
    const TWalkLevel level;
    size_t changes = 0;
    if (root.VRML1ChildrenField())
        changes += ReplaceItems(root, root.EditVRML1Children(), replace);
    for (TSFNode& field : root.SFNodeFields())
        changes += ReplaceValue(root, field, replace);
    for (TMFNode& field : root.MFNodeFields())
        changes += ReplaceItems(root, field, replace);
    return changes;
}

size_t RemoveChildrenWithMatchingName(TX3DNode& root, std::string_view wildcard, TCase letterCase)
{
    return EnumerateReplaceChildren(root, [&](TX3DNode&, TX3DNode& child) {
        return TNodeRef(IsWild(child.X3DName(), wildcard, letterCase) ? nullptr : &child);
    });
}

} // namespace tarn
