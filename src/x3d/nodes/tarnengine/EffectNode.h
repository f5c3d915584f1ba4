#pragma once

#include "x3d/graph/traverse/TraverseState.h"
#include "x3d/nodes/tarnengine/EffectNodeFields.h"

namespace tarn {

/// Code that is plugged into generated shaders; the fields declared on it are its uniforms. As a child of a group it
/// reaches all shapes in the group.
class TEffectNode : public TEffectNodeFields {
public:
    void GroupBeforeTraverse(TX3DGraphTraverseState& state, bool&) override { state.Effects.Add(this); }
};

} // namespace tarn
