/*
 * Places a LocalFog in the traverse state of its group, from where ShapeFog picks it up for a
 * shape.
 */
#include "x3d/nodes/environmentaleffects/LocalFogNode.h"

#include "x3d/graph/traverse/TraverseState.h"

namespace tarn {

void TLocalFogNode::GroupBeforeTraverse(TX3DGraphTraverseState& state, bool&)
{
    state.LocalFog = this;
    state.LocalFogScale = state.Transformation.Scale;
}

void TLocalFogNode::BeforeTraverse(TX3DGraphTraverseStateStack& stack)
{
    FTransformScale = stack.Top().Transformation.Scale;
}

TFogFunctionality* ShapeFog(const TX3DGraphTraverseState& state, TFogFunctionality* boundFog)
{
    // The state holds a single LocalFog, so a disabled one gives way to the bound fog and not to
    // that of an outer group.
    return state.LocalFog && state.LocalFog->Enabled() ? state.LocalFog->FogFunctionality() : boundFog;
}

} // namespace tarn
