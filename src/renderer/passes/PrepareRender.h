#pragma once

#include "base/Guards.h"
#include "renderer/pipeline/Renderer.h"
#include "transform/render/RenderingCamera.h"

namespace tarn {

/// A pass, lasting until the scope ends, that draws nothing but has the renderer make what each shape will need.
class TPrepareRender {
public:
    /// The lights may be null. Without `forSelf` the shapes are prepared only as far as their clones profit from it.
    TPrepareRender(TRenderer& renderer, const TLightInstancesList* globalLights, bool forSelf)
        : FRenderer(renderer), FMode(renderer.RenderMode, forSelf ? TRenderer::TRenderMode::rmPrepareRenderSelf
                                                                  : TRenderer::TRenderMode::rmPrepareRenderClones)
    {
        FCamera.FromViewVectors({{0, 0, 10}, {0, 0, -1}, {0, 1, 0}}, TMatrix4::Identity());
        FRenderer.RenderBegin(globalLights, FCamera, {}, 0, 0, 0, nullptr);
    }

    ~TPrepareRender() { FRenderer.RenderEnd(); }

    void Prepare(TX3DRendererShape& shape, const TTarnRenderOptions& renderOptions)
    {
        FRenderer.RenderShape(shape, renderOptions, TMatrix4::Identity(), false, TDepthRange::drFull);
    }

private:
    TRenderer& FRenderer;
    TScopedValue<TRenderer::TRenderMode> FMode;
    TRenderingCamera FCamera;
};

} // namespace tarn
