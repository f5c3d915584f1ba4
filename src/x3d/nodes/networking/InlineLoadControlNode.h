#pragma once

#include "x3d/nodes/networking/InlineLoadControlNodeFields.h"

namespace tarn {

/// An Inline that also sends what it has loaded.
class TInlineLoadControlNode : public TInlineLoadControlNodeFields {
protected:
    void AfterLoadInlined() override
    {
        if (EventChildren.SendNeeded())
            EventChildren.Send(TNodeRefs{VRML1Children().front()});
    }
    bool MayShareModel() const override { return false; }
};

} // namespace tarn
