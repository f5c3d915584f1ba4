#pragma once

#include "viewport/navigation/AutoNavigationViewport.h"

namespace tarn {

class TViewer;

/// A viewport of the viewer, which draws the viewer's visualizations with its world.
class TVisualizedViewport : public TTarnAutoNavigationViewport {
public:
    /// The viewer is only kept, for the renderings.
    explicit TVisualizedViewport(TViewer& viewer);

protected:
    void RenderFromView3D(TRenderParams& params) override;

private:
    TViewer& FViewer;
};

} // namespace tarn
