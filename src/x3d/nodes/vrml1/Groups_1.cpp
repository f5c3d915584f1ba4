/*
 * Limits how far state changes inside a VRML 1.0 group reach, and picks the children that count as
 * active. Each BeforeTraverse needs its AfterTraverse, which pops the pushed state or puts back
 * the saved transformation.
 */
#include "x3d/nodes/vrml1/Groups_1.h"

#include "x3d/graph/traverse/TraverseState.h"
#include "x3d/nodes/environmentaleffects/LocalFogNode.h"

namespace tarn {

void TAbstractSeparatorNode_1::BeforeTraverse(TX3DGraphTraverseStateStack& stack)
{
    stack.Push();
    // This runs after the push, so the fog goes away with the pop. It also runs before the
    // children are traversed, so the fog covers even those listed ahead of it.
    for (TX3DNode* child : VRML1Children())
        if (auto* fog = NodeCast<TLocalFogNode>(child))
            stack.Top().LocalFog = fog;
}

void TAbstractSeparatorNode_1::AfterTraverse(TX3DGraphTraverseStateStack& stack)
{
    stack.Pop();
}

void TTransformSeparatorNode_1::BeforeTraverse(TX3DGraphTraverseStateStack& stack)
{
    FOriginalTransformation = stack.Top().Transformation;
}

void TTransformSeparatorNode_1::AfterTraverse(TX3DGraphTraverseStateStack& stack)
{
    stack.Top().Transformation = FOriginalTransformation;
}

bool TSwitchNode_1::DirectEnumerateActive(TChildVisitor visit)
{
    const TNodeSpan children = VRML1Children();
    const int32_t chosen = WhichChild();
    if (chosen == AllChildren)
        return VisitNodes(children, visit);
    // With 3 children, 0 to 2 visit one child, while -1 or 3 visits nothing and returns false.
    return chosen >= 0 && size_t(chosen) < children.size() && visit(*children[chosen]);
}

bool TLODNode_1::DirectEnumerateActive(TChildVisitor visit)
{
    if (VRML1Children().empty()) {
        WarningOnce(FWarnedNoChildren, "LOD node must have at least one child");
        return false;
    }
    return visit(*VRML1Children().front());
}

} // namespace tarn
