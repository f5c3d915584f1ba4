#pragma once

#include "base/Delegate.h"
#include "glbase/RenderEnums.h"
#include "math/Box.h"
#include "math/Transformation.h"
#include "transform/render/PrepareParams.h"

#include <string>

namespace tarn {

class TRenderingCamera;
struct TFrustum;

/// Gives a box that is worked out only when someone needs it.
using TBox3DEvent = TDelegate<TBox3D()>;

struct TRenderStatistics {
    int ShapesRendered = 0;
    int ShapesVisible = 0;
    int ShapesRenderedBlending = 0;
    int BoxesOcclusionQueriedCount = 0;
    int ScenesRendered = 0;
    int ScenesVisible = 0;
    int DrawCalls = 0;

    std::string ToString() const;
};

/// Which of the collected shapes one pass draws, and how.
struct TRenderOnePassParams {
    bool UsingBlending = false;
    /// Holds true to draw the shapes that receive shadow volumes, and false to draw those that do not.
    TEnumSet<bool> FilterShadowVolumesReceivers = {false, true};
    bool DisableShadowVolumeCastingLights = false;
    bool InsideStencilTest = false;
};

/// Draws something that is not a shape; run in each pass, before the shapes.
using TRenderEvent = TDelegate<void(const TTransformation&, const TRenderOnePassParams&)>;

/// Gathers what a walk of the tree finds to draw. The renderer has the class that also takes shapes.
class TAbstractShapesCollector {
public:
    virtual ~TAbstractShapesCollector() = default;
    virtual void AddRenderEvent(const TTransformation& transformation, TRenderEvent event) = 0;
};

/// What the walk for shadow volumes carries to the scenes, which know its real class.
class TBaseShadowVolumeRenderer {
public:
    virtual ~TBaseShadowVolumeRenderer() = default;
};

/// The state of one rendering walk of the tree. Nothing here is owned.
class TRenderParams {
public:
    static inline const TTransformation IdentityTransformation{};

    virtual ~TRenderParams() = default;

    /// 0 or 1, chosen by the engine, and 0 to 2, chosen by the user of the viewport.
    int InternalPass = 0;
    int UserPass = 0;

    /// From the space of the transform being rendered to the world, and the frustum, if any, in that local space.
    /// Both live on the stack of the walk: copy them to keep them.
    const TTransformation* Transformation = &IdentityTransformation;
    const TFrustum* Frustum = nullptr;

    /// False below a reference.
    bool InMeaningfulParent = true;
    TDepthRange DepthRange = TDepthRange::drFull;
    bool UsingShadowVolumes = false;
    TRenderStatistics Statistics;

    TRenderingCamera* RenderingCamera = nullptr;
    TAbstractShapesCollector* Collector = nullptr;
    TRenderer* RendererToPrepareShapes = nullptr;
    TFogNode* GlobalFog = nullptr;

    /// What a camera needs to work out its projection for its gizmo.
    TBox3DEvent ProjectionBoxWithoutGizmos;
    TBox3DEvent ProjectionBoxWithGizmos;
    float ProjectionViewportWidth = 0;
    float ProjectionViewportHeight = 0;

    /// The lights that shine on the whole world.
    virtual TLightInstancesList* GlobalLights() = 0;

    void AddRenderEvent(TRenderEvent event) { Collector->AddRenderEvent(*Transformation, event); }

    /// In the space of the transform being rendered.
    TVector3 LocalCameraPosition() const;
};

} // namespace tarn
