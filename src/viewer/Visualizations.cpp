/*
 * Prepares the inspection scenes for each rendering of the model. RenderView sets what is visible
 * and refreshes it from the main scene, then lets the world draw, then draws the octrees on top.
 * The scenes are members added to the viewports' world, so that world must outlive this object.
 */
#include "viewer/Visualizations.h"

#include "glbase/RenderContext.h"
#include "transform/render/RenderingCamera.h"
#include "viewer/Viewer.h"

namespace tarn {

TVisualizations::TVisualizations(TViewer& viewer) : FViewer(viewer)
{
    TTarnRootTransform& world = viewer.MainViewport.Items();
    world.Add(BoundingBoxScene);
    world.Add(DebugEdgesScene);
    DebugEdgesScene.Visible = false;
}

TVisualizations::~TVisualizations()
{
    TTarnRootTransform& world = FViewer.MainViewport.Items();
    world.Remove(DebugEdgesScene);
    world.Remove(BoundingBoxScene);
}

void TVisualizations::RenderView(const TRenderingCamera& camera, TFunctionRef<void()> renderWorld)
{
    TTarnScene& scene = FViewer.Scene;
    const bool extras = camera.Target == TRenderTarget::rtScreen && !FViewer.HideExtrasForScreenshot;

    // Visibility, unlike existence, is no change of the world: it may differ from one rendering to the next.
    BoundingBoxScene.Visible = extras && FViewer.Display.ShowBBox;
    if (BoundingBoxScene.Visible) {
        BoundingBoxScene.RenderOptions().SetLineWidth(scene.RenderOptions().LineWidth());
        BoundingBoxScene.UpdateBox(scene.BoundingBox());
    }
    // The model and its edges are never visible together. Both flags are set on each call, so
    // leaving this fill mode brings the model back at the next rendering.
    const bool edges = FViewer.Display.FillMode() == FillModeSilhouetteAndBorderEdges;
    scene.Visible = !edges;
    DebugEdgesScene.Visible = edges;
    if (edges)
        DebugEdgesScene.UpdateEdges(scene);

    renderWorld();

    if (extras)
        Octrees.Render(scene, RenderContext->ProjectionMatrix() * camera.Matrix());
}

} // namespace tarn
