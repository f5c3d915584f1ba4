#pragma once

#include "base/FunctionRef.h"
#include "glbase/RenderUnlitMesh.h"

#include <optional>

namespace tarn {

class TRenderParams;
struct TBox3D;
struct TCollectedShape;
struct TRenderOnePassParams;

/// Leaves out the shapes that were hidden in the last frame. Their boxes are drawn invisibly in their place, to learn
/// when they come into view again.
class TOcclusionCullingRenderer {
public:
    /// `renderShape` really draws it.
    void Render(const TCollectedShape& collected, TRenderParams& params, const TRenderOnePassParams& passParams,
                TFunctionRef<void()> renderShape);

    /// The state for boxes is kept from one to the next. This ends it: before a shape is drawn, and after a pass.
    void OcclusionBoxStateEnd();

    void GLContextClose() { FBox.reset(); }

private:
    struct TSavedState {
        bool DepthBufferUpdate;
        TColorChannels ColorChannels;
        bool CullFace;
    };

    void OcclusionBoxStateBegin();
    void DrawBox(const TBox3D& box, const TMatrix4& modelViewProjection);

    std::optional<TTarnRenderUnlitMesh> FBox;
    /// Present in the state for boxes.
    std::optional<TSavedState> FSaved;
};

} // namespace tarn
