#pragma once

#include "base/FunctionRef.h"
#include "viewer/BoundingBoxScene.h"
#include "viewer/DebugEdgesScene.h"
#include "viewer/OctreeDisplay.h"

namespace tarn {

class TRenderingCamera;
class TViewer;

/// What the viewer draws over its model, or in its place, to let the user inspect it: the model's bounding box, its
/// silhouette and border edges in the fill mode that shows them, and its octrees. Both scenes are in the world of the
/// viewports, after the main scene, for the whole run.
class TVisualizations {
public:
    explicit TVisualizations(TViewer& viewer);
    TVisualizations(const TVisualizations&) = delete;
    TVisualizations& operator=(const TVisualizations&) = delete;
    ~TVisualizations();

    /// Each rendering of a viewport's world goes through this; `renderWorld` draws the world. The box and the octrees
    /// go only to the screen, and not into screenshots of the viewports alone; the edges take the model's place in any
    /// rendering.
    void RenderView(const TRenderingCamera& camera, TFunctionRef<void()> renderWorld);

    TBoundingBoxScene BoundingBoxScene;
    TDebugEdgesScene DebugEdgesScene;
    TOctreeDisplays Octrees;

private:
    TViewer& FViewer;
};

} // namespace tarn
