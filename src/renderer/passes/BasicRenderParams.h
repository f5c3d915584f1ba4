#pragma once

#include "transform/render/RenderParams.h"
#include "x3d/graph/traverse/Instances.h"

namespace tarn {

/// Parameters that hold their global lights themselves; there are none at first.
class TBasicRenderParams : public TRenderParams {
public:
    TLightInstancesList* GlobalLights() override { return &FGlobalLights; }

private:
    TLightInstancesList FGlobalLights;
};

} // namespace tarn
