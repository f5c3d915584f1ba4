/*
 * Passes each rendering of the viewport's world through the viewer's visualizations, which prepare
 * their scenes and then call back the inherited rendering.
 */
#include "viewer/VisualizedViewport.h"

#include "transform/render/RenderParams.h"
#include "viewer/Viewer.h"

namespace tarn {

TVisualizedViewport::TVisualizedViewport(TViewer& viewer)
    : TTarnAutoNavigationViewport(TTarnViewport::TDesignUse::Never), FViewer(viewer)
{}

void TVisualizedViewport::RenderFromView3D(TRenderParams& params)
{
    // The lambda holds `params` by reference, so it must run before this call returns.
    FViewer.Visualizations.RenderView(*params.RenderingCamera,
                                      [&] { TTarnAutoNavigationViewport::RenderFromView3D(params); });
}

} // namespace tarn
