/*
 * Makes navigation info nodes bind through the scene's stack for them, separate from the one that
 * viewpoints use.
 */
#pragma once

#include "x3d/graph/EventsEngine.h"
#include "x3d/nodes/navigation/NavigationInfoNodeFields.h"

namespace tarn {

class TNavigationInfoNode : public TNavigationInfoNodeFields {
protected:
    TX3DBindableStackBasic* BindableStack(TX3DEventsEngine& scene) const override
    {
        return &scene.GetNavigationInfoStack();
    }
};

} // namespace tarn
