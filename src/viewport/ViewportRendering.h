#pragma once

#include "base/SaidOnce.h"
#include "renderer/passes/BasicRenderParams.h"
#include "renderer/passes/ShapesCollector.h"
#include "renderer/passes/ShapesRenderer.h"
#include "renderer/shadows/ShadowVolumeRenderer.h"
#include "transform/render/PrepareParams.h"
#include "viewport/Viewport.h"
#include "viewport/effects/ScreenSpaceEffects.h"

namespace tarn {

/// What a viewport keeps from frame to frame to draw its world: nothing here is made again for a frame.
struct TTarnViewport::TRendering {
    TBasicRenderParams Params;
    TPrepareParams PrepareParams;
    TRenderingCamera Camera;
    /// All that the walk of the world found, and the part of it that one pass draws.
    TShapesCollector AllShapes;
    TShapesCollector FilteredShapes;
    TShapesRenderer ShapesRenderer;
    /// Made on the first frame with shadow volumes.
    std::unique_ptr<TGLShadowVolumeRenderer> ShadowVolumeRenderer;
    TSaidOnce WarningZFarInfinityDone;

    TScreenSpaceEffectSlot AmbientOcclusion{TScreenSpaceEffect::TKind::Occlusion};
    TScreenSpaceEffectSlot Reflections{TScreenSpaceEffect::TKind::Reflections};
    /// Kept from frame to frame.
    std::vector<TGLSLProgram*> ExtraScreenEffects;

    /// A scene whose global lights are in `Params`, with the state of its lights and its place then.
    struct TLightsSource {
        TTarnScene* Scene = nullptr;
        uint64_t Stamp = 0;
        TMatrix4 Transform;

        bool operator==(const TLightsSource& other) const
        {
            return Scene == other.Scene && Stamp == other.Stamp && PerfectlyEquals(Transform, other.Transform);
        }
    };
    /// The global lights of the scenes are gathered again only when these differ; only the headlights, first in the
    /// list, are made for each frame.
    std::vector<TLightsSource> LightsSources;
    std::vector<TLightsSource> LightsSourcesNow;
    size_t HeadlightsCount = 0;
    bool LightsKept = false;
};

} // namespace tarn
