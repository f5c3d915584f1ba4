#pragma once

#include "x3d/nodes/core/AbstractChildNodeFields.h"

namespace tarn {

class TX3DGraphTraverseState;

/// A node that may stand among the children of a group.
class TAbstractChildNode : public TAbstractChildNodeFields {
public:
    /// A group calls this on each active child before it traverses any. Lights, sensors and the like add themselves to
    /// the state here, and so reach all their siblings.
    virtual void GroupBeforeTraverse(TX3DGraphTraverseState&, bool& /*wasPointingDeviceSensor*/) {}
};

} // namespace tarn
