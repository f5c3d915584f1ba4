#pragma once

#include "base/SaidOnce.h"
#include "glbase/RenderOptions.h"
#include "scene/SceneCore.h"
#include "transform/render/RenderingCamera.h"

#include <utility>

namespace tarn {

class TBackgroundRenderer;
class TEffectNode;
class TFogFunctionality;
class TGeneratedTexturesUpdater;
class TGLShape;
class TGLSLProgram;
struct TShapeFilter;

/// Whether the renderer takes the transformation of a scene to change between the draws of a shape. The automatic
/// choice is that it does when the scene stands at several places in its world.
enum class TTransformOptimization { toAutomatic, toStatic, toDynamic };

/// True lets the shape be rendered.
using TTestShapeVisibility = TDelegate<bool(TShape& shape)>;

/// A scene usually prepares all its shapes, active or not, before its first frame, so that no later frame stalls. With
/// this each shape waits until it is drawn, which suits a program that takes a picture and ends.
inline bool PrepareShapesOnFirstDraw = false;

/// Logs the preparation of scenes, and each texture that is rendered anew.
inline bool LogRenderer = false;

/// A scene that can be seen. It draws nothing itself: rendering hands its visible shapes to a `TShapesCollector`.
class TTarnScene : public TTarnSceneCore {
    TARN_COMPONENT

    TTarnScene();
    ~TTarnScene() override;

    std::unique_ptr<TTarnScene> Clone() const;

    TTarnRenderOptions& RenderOptions() const { return FRenderOptions; }
    /// The older name.
    TTarnRenderOptions& Attributes() const { return FRenderOptions; }

    /// Whether the box of the whole scene, and that of each shape, is tested against the frustum.
    bool SceneFrustumCulling = true;
    bool ShapeFrustumCulling = true;
    /// When above 0, what is farther than this from the camera is not rendered.
    float DistanceCulling = 0;
    bool ReceiveShadowVolumes = true;
    TTransformOptimization TransformOptimization = TTransformOptimization::toAutomatic;

    /// Whether the scene's global lights shine on all scenes of the world.
    bool CastGlobalLights() const { return FCastGlobalLights; }
    void SetCastGlobalLights(bool cast);

    /// Whether a shape of the scene was collected for the frame that is being rendered.
    bool WasVisible() const;

    /// Makes these the Effect nodes of the root, before its other children. Raises EError for an empty scene.
    void SetEffects(std::span<TEffectNode* const> effects);

    /// The local fog of the shape, else the bound one, else the given one; null when there is none.
    TFogFunctionality* ShapeFog(const TShape& shape, TFogNode* globalFog) const;

    bool EffectiveCastShadowVolumes() const;
    bool EffectiveWholeSceneManifold();

    /// Renders the cube maps, shadow maps and rendered textures that are out of date. `Update` does so once in a frame;
    /// call this for a frame that is rendered without one.
    void UpdateGeneratedTextures(TRenderFromViewFunction render, float projectionNear, float projectionFar);

    TRemoveType Update(float secondsPassed) override;
    void PrepareResources(TPrepareResourcesOptions options, const TPrepareParams& params) override;
    void FreeResources(TSceneFreeResources resources) override;
    void GLContextClose() override;
    void BeforeNodesFree(bool internal = false) override;
    bool HasColliderMesh() const override { return true; }
    void ColliderMesh(const TTriangleEvent& visit) override;
    std::unique_ptr<TShape> CreateShape(TAbstractGeometryNode& geometry, const TX3DGraphTraverseState& state,
                                        const TTraversingInfo* parentInfo) override;

    // For the viewport.

    /// Takes the place of the culling of shapes.
    TTestShapeVisibility InternalVisibilityTest;

    /// Of the bound background; null when there is none.
    TBackgroundRenderer* InternalBackgroundRenderer();

    /// The programs of the screen effects that are enabled and could be built. Counting builds them, so it comes first.
    size_t InternalScreenEffectsCount();
    TGLSLProgram& InternalScreenEffects(size_t index) const;
    bool InternalScreenEffectsNeedDepth() const;

    // For the shapes and the nodes.

    const TTarnRenderOptions* EffectiveRenderOptions() const override { return &CollectedRenderOptions(); }
    /// What shadow maps cannot show is said once for each load: that a shape is lit by more lights with maps than it
    /// receives, and of each light, that it shines on a shape from places where its map was not made.
    TSaidOnce InternalShadowMapsOfOneShapeSaid;
    TSaidOnceEach<const TX3DNode*> InternalShadowMapPlacesSaid;
    bool InternalCastingShadowVolumesNow() const override;
    void InternalCameraChanged() override;
    void InternalInvalidateBackgroundRenderer() override;

protected:
    void ChangeWorld(TTarnAbstractRootTransform* world) override;
    void LocalRender(TRenderParams& params) override;
    void LocalRenderShadowVolume(TRenderParams& params, TBaseShadowVolumeRenderer& renderer) override;

    /// Stands in for `RenderOptions` when shapes are drawn. Not owned.
    TTarnRenderOptions* InternalOverrideRenderOptions = nullptr;

private:
    TTarnRenderOptions& CollectedRenderOptions() const;
    bool SceneTransformDynamic() const;
    void ListInWorld(bool listed);

    void PrepareForDrawing(TRenderParams& params);
    void PrepareShapes(TPrepareResourcesOptions options, const TPrepareParams& params);
    void PrepareTextures(TShapeFilter filter);
    void SchedulePrepareResources(TGLShape& shape);
    void PrepareChangedTextures();
    void PrepareBackground();
    void PrepareScreenEffects();

    void UseShadowVolumes(bool use);
    void UpdateVisibilitySensors(const TFrustum& frustum);
    void CollectShapes(TRenderParams& params);

    TTarnRenderOptions& FRenderOptions;
    std::unique_ptr<TGeneratedTexturesUpdater> FGeneratedTextures;

    bool FCastGlobalLights = false;
    bool FRenderUsingShadowVolumes = false;
    /// Whether shadow volumes were cast, and skins allowed shaders, when the skins were last posed.
    std::pair<bool, bool> FSkinning{false, true};
    int64_t FWasVisibleFrameId = -1;
    int64_t FGeneratedTexturesFrameId = -1;

    bool FPreparedShapesResources = false;
    bool FPreparedRender = false;
    /// The `InternalShapesHash` at which the textures of the active shapes were last prepared.
    uint64_t FPreparedActiveShapesHash = 0;
    /// Those that have let go of their textures.
    std::vector<TGLShape*> FChangedShapes;

    /// The node for which the renderer was made.
    TAbstractBackgroundNode* FBackgroundNode = nullptr;
    std::unique_ptr<TBackgroundRenderer> FBackgroundRenderer;
};

} // namespace tarn
