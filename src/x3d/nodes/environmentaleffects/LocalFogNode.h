#pragma once

#include "x3d/nodes/environmentaleffects/FogSource.h"
#include "x3d/nodes/environmentaleffects/LocalFogNodeFields.h"

namespace tarn {

/// Fog for all children of its group. Of several in a group the last counts.
class TLocalFogNode : public TFogSource<TLocalFogNode, TLocalFogNodeFields> {
public:
    /// Of the place where the node was traversed last.
    float TransformScale() const { return FTransformScale; }

    void GroupBeforeTraverse(TX3DGraphTraverseState& state, bool& wasPointingDeviceSensor) override;
    void BeforeTraverse(TX3DGraphTraverseStateStack& stack) override;

private:
    float FTransformScale = 1;
};

/// The fog of a shape: that of its LocalFog while this is enabled, else the bound one, which may be null. Ask at each
/// drawing, as a change of "enabled" causes no traversal.
TFogFunctionality* ShapeFog(const TX3DGraphTraverseState& state, TFogFunctionality* boundFog);

} // namespace tarn
