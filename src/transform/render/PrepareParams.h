#pragma once

#include "base/EnumSet.h"

namespace tarn {

// Transforms only hand these on, from the viewport to the scenes.
class TFogNode;
class TLightInstancesList;
class TRenderer;

enum class TPrepareResourcesOption {
    prRenderSelf,
    prRenderClones,
    prBackground,
    prBoundingBox,
    prShadowVolume,
    prSpatial,
    prScreenEffects
};
using TPrepareResourcesOptions = TEnumSet<TPrepareResourcesOption>;

/// The surroundings in which shapes are going to be rendered. Nothing here is owned.
struct TPrepareParams {
    TLightInstancesList* GlobalLights = nullptr;
    TFogNode* GlobalFog = nullptr;
    TRenderer* RendererToPrepareShapes = nullptr;
};

} // namespace tarn
