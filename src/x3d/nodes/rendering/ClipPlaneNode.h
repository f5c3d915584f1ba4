#pragma once

#include "x3d/nodes/rendering/ClipPlaneNodeFields.h"

namespace tarn {

class TClipPlaneNode : public TClipPlaneNodeFields {
public:
    /// Enters the state even while disabled, so that enabling it needs no new traversal.
    void GroupBeforeTraverse(TX3DGraphTraverseState& state, bool& wasPointingDeviceSensor) override;
};

} // namespace tarn
