#pragma once

#include "base/FunctionRef.h"
#include "glbase/RenderUnlitMesh.h"
#include "math/Frustum.h"
#include "renderer/shadows/ShapeVolume.h"
#include "transform/render/RenderParams.h"

#include <unordered_map>

namespace tarn {

class TShape;

/// How the casters of a frame were treated. Each is counted in `Casters`, and in one of the others.
struct TShadowCasterCounts {
    uint32_t Casters = 0;
    uint32_t ShadowsNotVisible = 0;
    uint32_t ZPass = 0;
    uint32_t ZFailNoLightCap = 0;
    uint32_t ZFailAndLightCap = 0;
};

/// Renders a frame with the stencil shadows of one light. All is in world coordinates.
class TGLShadowVolumeRenderer : public TBaseShadowVolumeRenderer {
public:
    using TRenderOnePass = TFunctionRef<void(TRenderParams&, const TRenderOnePassParams&)>;
    using TRenderShadowVolumes = TFunctionRef<void(TRenderParams&)>;

    /// Also shows the volumes, in translucent yellow.
    bool DebugRender = false;
    /// Whether `InitCaster` counts.
    bool Count = true;

    /// Begins a frame. The light is a position with W = 1, or the direction of its rays with W = 0.
    void InitFrustumAndLight(const TFrustum& frustum, const TVector4& lightPosition);

    /// The stencil buffer must be clear, and the projection without a far plane. `renderShadowVolumes` has each
    /// caster call `InitCaster` and `RenderSilhouetteShadowVolume`.
    void Render(TRenderParams& params, TRenderOnePass renderOnePass, TRenderShadowVolumes renderShadowVolumes);

    const TVector4& LightPosition() const { return FLightPosition; }
    const TShadowCasterCounts& Counts() const { return FCounts; }

    /// Whether the shadow of anything in the box can fall into the frustum.
    bool GetCasterShadowPossiblyVisible(const TBox3D& casterBox) const;

    /// Works out the three answers below, and sets the stencil operations by them.
    void InitCaster(const TBox3D& casterBox);
    bool CasterShadowPossiblyVisible() const { return FCasterShadowPossiblyVisible; }
    /// The camera may be in the shadow, so the faces of the volume behind the scene are counted, not those before it.
    bool ZFail() const { return FZFail; }
    bool ZFailAndLightCap() const { return FZFailAndLightCap; }

    /// Draws nothing for a shape that is open, unless its scene is closed as a whole.
    void RenderSilhouetteShadowVolume(const TRenderParams& params, TShape& shape, const TMatrix4& transformation,
                                      bool forceOpaque, bool wholeSceneManifold);

private:
    struct TKeptVolume {
        TShapeVolume Volume;
        bool UsedInFrame = false;
    };

    void FindPlanesTowardsLight();
    void FindNearPyramid();
    void DropUnusedVolumes();

    void CountCaster();
    void SetStencilOperations();
    void DrawTriangles(const std::vector<TVector4>& vertices);

    void RenderVolumesToStencil(TRenderParams& params, TRenderShadowVolumes renderShadowVolumes);
    void RenderVolumesVisibly(TRenderParams& params, TRenderShadowVolumes renderShadowVolumes);

    TFrustum FFrustum;
    TVector4 FLightPosition;
    /// Those of the frustum that have the light on their inner side.
    std::vector<TVector4> FFrustumAndLightPlanes;
    /// Around the space between the light and the near rectangle, facing outwards.
    std::vector<TVector4> FNearPyramid;

    bool FCasterShadowPossiblyVisible = false;
    bool FZFail = false;
    bool FZFailAndLightCap = false;
    /// What the stencil operations were last set for.
    std::optional<bool> FStencilZFail;
    TShadowCasterCounts FCounts;

    TTarnRenderUnlitMesh FMesh{false};
    /// The keys are only compared.
    std::unordered_map<const TShape*, TKeptVolume> FVolumes;
};

} // namespace tarn
