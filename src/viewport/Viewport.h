#pragma once

#include "glbase/RenderEnums.h"
#include "math/Projection.h"
#include "math/Ray.h"
#include "renderer/RootTransform.h"
#include "renderer/components/Background.h"
#include "renderer/components/Fog.h"
#include "renderer/pipeline/CollectedShape.h"
#include "transform/Collisions.h"
#include "transform/render/PrepareParams.h"
#include "viewport/ScreenEffects.h"
#include "x3d/graph/NodePtr.h"
#include "x3d/load/ProcessUrls.h"

#include <memory>
#include <optional>

namespace tarn {

class TBackgroundRenderer;
class TFogNode;
class TGLSLProgram;
class TInputShortcut;
class TTarnNavigation;
class TTarnRectangleControl;
class TX3DRootNode;
struct TRenderOnePassParams;

/// The navigations of the visual editor, of which one acts at a time.
enum class TInternalDesignNavigationType { dnFly, dnExamine, dn2D };

/// The custom pass that a render traversal belongs to, 0 to 2.
using TUserRenderingPass = uint8_t;

/// The press and release that activate pointing-device sensors in every viewport: the left mouse button at first.
TInputShortcut& Input_Interact();

/// A control that shows a world through one of its cameras, and hands the input that the world leaves to its
/// navigation.
///
/// It owns the world, `Items`, in which it makes a camera of its own unless it is being read from a design, which then
/// brings one. The navigation is the back-most of its children that is a `TTarnNavigation`. Positions of the
/// container are in pixels from its bottom left; those of the viewport's own (local) space in units from its inner
/// bottom left.
class TTarnViewport : public TTarnScreenEffects {
    TARN_COMPONENT

    /// Whether the viewport may be worked inside the visual editor. It never is outside it.
    enum class TDesignUse { InDesignMode, Never };

    explicit TTarnViewport(TDesignUse designUse = TDesignUse::InDesignMode);
    ~TTarnViewport() override;

    // The world and how it is seen.

    /// Never null but while the viewport is destroyed: setting null gives the viewport a new empty world.
    TTarnRootTransform& Items() const { return *FItems; }
    void SetItems(TTarnRootTransform* items);
    /// The world's.
    TTarnScene* MainScene() const { return FItems->MainScene(); }

    /// The camera of the world that the viewport looks through; null when there is none. Not owned.
    TTarnCamera* Camera() const { return FCamera; }
    void SetCamera(TTarnCamera* camera);
    /// The one that drawing, projection and picking use: the design camera while the editor works the viewport.
    TTarnCamera* InternalCamera() const;

    /// Drawn behind the world in place of the main scene's background, unless Transparent. Not owned.
    TTarnBackground* Background() const { return FBackground; }
    void SetBackground(TTarnBackground* background);
    /// Laid over the world in place of the main scene's fog. Not owned.
    TTarnFog* Fog() const { return FFog; }
    void SetFog(TTarnFog* fog);

    /// Null while no navigation is a child; setting one replaces every navigation child.
    TTarnNavigation* Navigation() const;
    void SetNavigation(TTarnNavigation* navigation);

    /// Of the world, while the gizmos of the editor count as empty. Remembered until the world changes.
    TBox3D ItemsBoundingBox() const;
    /// The same with the gizmos.
    TBox3D ItemsWithGizmosBoundingBox() const;

    /// Deprecated: place the camera from the bound Viewpoint of the main scene, and follow it.
    bool AutoCamera() const { return FAutoCamera; }
    void SetAutoCamera(bool value);

    /// Gives the camera its default place once, before the first projection.
    void EnsureCameraDetected();
    /// From the bound Viewpoint of the main scene, or looking along -Z at the whole world.
    virtual void AssignDefaultCamera();
    /// A camera looking along -Z from (0, 0, 500) with an orthographic projection; AutoCamera goes off.
    void Setup2D();

    /// Set by the last `ApplyProjection`.
    const TProjection& Projection() const { return FProjection; }
    virtual TProjection CalculateProjection();
    /// Sets the projection of the camera and of the context for drawing.
    virtual void ApplyProjection();
    /// Another control whose size sizes the projection, or null.
    virtual TTarnUserInterface* InternalOverride2DProjectionSizing() { return nullptr; }

    /// Multiply the vertical angle of view and the aspect ratio.
    float InternalDistortFieldOfViewY = 1;
    float InternalDistortViewAspect = 1;

    /// Whether the viewport's rectangle is the container's.
    bool FillsWholeContainer() const;

    /// Called with the viewport.
    TNotifyEvent OnCameraChanged;
    TNotifyEvent OnBoundViewpointChanged;
    TNotifyEvent OnBoundNavigationInfoChanged;

    /// Move the sound listener with the main camera.
    bool UpdateSoundListener = true;

    // Drawing.

    /// The clear colour.
    TTarnColor BackgroundColor{0.1f, 0.1f, 0.1f, 1};
    bool BackgroundWireframe = false;
    /// Neither clear the colour nor draw a background.
    bool Transparent = false;
    bool ClearDepth = true;
    bool ShadowVolumes = true;
    /// Draws the shadow volumes themselves, to see them.
    bool ShadowVolumesRender = false;
    /// Deprecated, and warned of when off.
    bool UseGlobalLights = true;
    /// Deprecated: the bound Fog of the main scene.
    bool UseGlobalFog = true;

    TShapeSort OcclusionSort = TShapeSort::sortAuto;
    TShapeSort BlendingSort = TShapeSort::sortAuto;
    TShapeSortEvent OnCustomShapeSort;
    bool DynamicBatching() const { return FDynamicBatching; }
    void SetDynamicBatching(bool value);
    bool OcclusionCulling() const { return FOcclusionCulling; }
    void SetOcclusionCulling(bool value);

    /// Darken what the nearby depths hide; mix in what the reflected view meets. Both come before the effects of the
    /// main scene, and go off when their programs cannot be built.
    bool ScreenSpaceAmbientOcclusion() const { return FScreenSpaceAmbientOcclusion; }
    void SetScreenSpaceAmbientOcclusion(bool value) { Change(FScreenSpaceAmbientOcclusion, value, chRender); }
    bool ScreenSpaceReflections() const { return FScreenSpaceReflections; }
    void SetScreenSpaceReflections(bool value) { Change(FScreenSpaceReflections, value, chRender); }
    /// For the surfaces that give no glossiness of their own.
    float ScreenSpaceReflectionsSurfaceGlossiness() const { return FScreenSpaceReflectionsSurfaceGlossiness; }
    void SetScreenSpaceReflectionsSurfaceGlossiness(float value)
    {
        Change(FScreenSpaceReflectionsSurfaceGlossiness, value, chRender);
    }
    /// Whether the effect can be built in this context.
    bool ScreenSpaceAmbientOcclusionAvailable();
    bool ScreenSpaceReflectionsAvailable();

    /// Copied into every render traversal.
    TUserRenderingPass CustomRenderingPass = 0;

    /// Draws the world into the current target as the camera sees it: what cube maps and rendered textures use.
    virtual void RenderFromViewEverything(TRenderingCamera& camera);

    /// Makes an item of the world ready to draw. The viewport prepares all of Items before its first frame; call
    /// this again after loading into a scene, once the context is open.
    virtual void PrepareResources(TTarnTransform& item, TPrepareResourcesOptions options);
    void PrepareResources(TPrepareResourcesOptions options) { PrepareResources(*FItems, options); }
    /// The headlight, and what shapes are prepared with.
    const TPrepareParams& PrepareParams();
    /// The lights of PrepareParams, which shine on every scene; valid until it is called again.
    const TLightInstancesList& BaseLights() { return *PrepareParams().GlobalLights; }

    /// Of the last drawing of the world.
    const TRenderStatistics& Statistics() const;

    /// In world space: a position with W = 1, or a direction towards the light with W = 0.
    std::optional<TVector4> MainLightForShadowVolumes() const;
    /// Null when there is none, or the viewport is transparent.
    TBackgroundRenderer* BackgroundRenderer() const;

    // Input and picking.

    /// While a pointing-device sensor has the pointer, from the interact press to its release. Navigations stay out
    /// of the way meanwhile.
    bool InternalPointingDeviceDragging = false;
    /// Retry an interact press around the pointer when it activates nothing.
    bool ApproximateActivation = false;
    /// When a drag on a TouchSensor turns into navigation, take the pointer from whoever captured it first.
    bool EnableParentDragging = false;
    /// Refuse falling outside the box of the world.
    bool PreventInfiniteFallingDown = false;

    bool PreviewPress(const TInputPressRelease& event) override;
    bool PreviewRelease(const TInputPressRelease& event) override;
    bool Motion(const TInputMotion& event) override;

    /// What the ray through the pointer hits: worked out on the first question after each update, press and release.
    /// Null when it hits nothing. It points into the world, so keep it no longer than the viewport does.
    const TRayCollision* MouseRayHit();
    /// The ray of the last hit that was worked out, in world space.
    const TRay& MouseRay() const { return FMouseRay; }
    /// The deepest transform of the hit that is not internal; null when there is none.
    TTarnTransform* TransformUnderMouse();
    const TTriangle* TriangleHit();
    bool MouseRayHitContains(const TTarnTransform& transform);
    /// What the ray through a position hits nearer than `maxDistance`, if that is above 0.
    TTarnTransform* TransformHit(const TVector2& position, bool containerCoordinates, float maxDistance = 0);

    /// In container pixels: the centre while a navigation looks around with a locked pointer. None without a
    /// container.
    std::optional<TVector2> MousePosition() const;

    /// Send a pointing-device event along the ray through the pointer; true when a transform handled it.
    bool PointingDevicePress();
    bool PointingDeviceRelease();
    bool PointingDeviceMove();

    /// Holds the pointer between a press and the interact release. Not owned.
    TTarnTransform* CapturePointingDevice() const { return FCapturePointingDevice; }
    void SetCapturePointingDevice(TTarnTransform* transform);

    /// A transform of the world, usually the player's body, that the navigation and camera rays pass through. Not
    /// owned.
    TTarnTransform* AvoidNavigationCollisions() const { return FAvoidNavigationCollisions; }
    void SetAvoidNavigationCollisions(TTarnTransform* transform);
    /// Whether it is set and in this world.
    bool UseAvoidNavigationCollisions() const;

    /// The world's ray, in world space, that passes through AvoidNavigationCollisions.
    std::optional<TRayCollision> CameraRayCollision(const TVector3& origin, const TVector3& direction);

    /// For the navigation: where a sphere of the radius may move to, in world space; none when it may not.
    std::optional<TVector3> InternalNavigationMoveAllowed(TTarnNavigation& navigation, const TVector3& oldPos,
                                                          const TVector3& proposedNewPos, float radius,
                                                          bool becauseOfGravity);
    /// For the navigation: the ground below a point of the world, along gravity.
    std::optional<THeightCollision> InternalNavigationHeight(TTarnNavigation& navigation, const TVector3& position);

    // Between positions of the viewport and points of the world. They raise EError while the viewport has no size.

    /// In world space; the direction is normalized.
    TRay PositionToRay(const TVector2& position, bool containerCoordinates);
    /// On the plane across the view at that distance from the camera; none when the ray misses it.
    std::optional<TVector3> PositionToCameraPlane(const TVector2& position, bool containerCoordinates, float depth);
    /// On the plane where the coordinate (0, 1 or 2) of the world has that value.
    std::optional<TVector3> PositionToWorldPlane(const TVector2& position, bool containerCoordinates, int coordinate,
                                                 float value);
    std::optional<TVector3> PositionToWorldPlane(const TVector2& position, bool containerCoordinates, float z)
    {
        return PositionToWorldPlane(position, containerCoordinates, 2, z);
    }
    /// For an orthographic camera looking along -Z: the point of the plane Z = 0.
    TVector2 PositionTo2DWorld(const TVector2& position, bool containerCoordinates);
    TVector2 PositionFrom2DWorld(const TVector2& worldPoint, bool containerCoordinates);
    /// In local coordinates.
    TVector2 PositionFromWorld(const TVector3& worldPoint);

    // The visual editor. Outside it, none of this is ever on.

    /// Whether the editor works the viewport, through its own camera and navigations.
    bool InternalDesignManipulation() const { return FDesignManipulation; }
    /// The navigation that the editor lets act; null outside it.
    TTarnNavigation* InternalDesignNavigation() const;
    /// Null outside the editor.
    TTarnNavigation* InternalDesignNavigations(TInternalDesignNavigationType type) const;
    TInternalDesignNavigationType InternalDesignNavigationType() const;
    void SetInternalDesignNavigationType(TInternalDesignNavigationType type);
    /// The editor's own camera, which the game never uses; null outside the editor.
    TTarnCamera* InternalDesignCamera() const;
    /// Whether the editor shows a grid with the axes.
    bool InternalGridAxis() const;
    void SetInternalGridAxis(bool value);

    /// A new camera, named and owned as the viewport is, becomes Camera.
    void SetupDesignTimeCamera();
    /// What the editor puts in a new viewport of 3D, or of 2D.
    void SetupChildren3D();
    void SetupChildren2D();

    // The control.

    void Update(float secondsPassed, bool& handleInput) override;
    /// While the world is paused.
    bool AllowSuspendForInput() const override;
    void BeforeRender() override;
    void GLContextOpen() override;
    void GLContextClose() override;
    void CustomSerialization(TSerializationProcess& process) override;

    /// A new graph of what the viewport shows: the world, and a NavigationInfo of the navigation. Its URLs are made
    /// fit to be saved to `saveBaseUrl`.
    TNodePtr<TX3DRootNode> InternalBuildNode(std::string_view saveBaseUrl, TUrlProcessing urlProcessing) const;

protected:
    virtual void BoundViewpointChanged();
    virtual void BoundNavigationInfoChanged();
    /// After an interact press that activated nothing: plays the sound of a failed interaction.
    virtual void PointingDevicePressFailed();

    virtual void InitializeGlobalLights(TLightInstancesList& lights);
    /// The camera whose place the headlight takes; null when it is not in its world.
    virtual TTarnCamera* InternalHeadlightCamera();

    /// The world and the background, as the camera sees it.
    virtual void RenderFromView3D(TRenderParams& params);
    virtual void RenderOnePass(TRenderParams& params, const TRenderOnePassParams& passParams);

    void RenderWithoutScreenEffects() override;
    size_t InternalExtraScreenEffectsCount() override;
    TGLSLProgram& InternalExtraGetScreenEffects(size_t index) override;
    bool InternalExtraScreenEffectsNeedDepth() override;

    void Loaded() override;

private:
    struct TRendering;
    struct TDesign;

    void CreateDesignObjects();
    /// The size that the projection is made for.
    TVector2 ViewSize();
    /// The editor's, which the game's navigation neither is nor replaces.
    bool IsDesignNavigation(const TTarnNavigation& navigation) const;
    void DesignCameraLoaded(TTarnCamera& camera);
    void DesignSerialization(TSerializationProcess& process);

    void ItemsFreed(TTarnComponent&);
    void ReferenceFreed(TTarnComponent&);
    void NodesFreed(TTarnComponent&);
    /// Hands the world's notice of freed nodes to another viewport of the world.
    void LeaveWorld();
    static void UnhookCamera(TTarnCamera& camera);
    void CameraChanged(TTarnComponent& camera);
    void SceneBoundViewpointChanged(TTarnComponent&);
    void SceneBoundViewpointVectorsChanged(TTarnComponent&);
    void SceneBoundNavigationInfoChanged(TTarnComponent&);

    void ClearMouseRayHit();
    void SetMouseRayHit(std::optional<TRayCollision> hit);
    void HitItemFreed(TTarnComponent& item);
    bool OutsideWorldBox(const TVector3& oldPos, const TVector3& newPos) const;
    /// Before a conversion of positions.
    void RequireSize();
    TVector2 ContainerPosition(const TVector2& position, bool containerCoordinates) const;

    bool PressOnHit(const TRayCollision& hit);
    TRayCollisionNode FakeRayCollisionNode(TTarnTransform& transform) const;

    void UpdateBackground(float secondsPassed);
    TFogNode* GlobalFog() const;
    /// The effects of the viewport and then of the main scene, for this frame.
    std::vector<TGLSLProgram*>& ExtraScreenEffects();
    void UpdateMissingCamera();

    TObserver<TTarnRootTransform> FItems;
    TObserver<TTarnCamera> FCamera;
    TObserver<TTarnBackground> FBackground;
    TObserver<TTarnFog> FFog;
    TObserver<TTarnTransform> FCapturePointingDevice;
    TObserver<TTarnTransform> FAvoidNavigationCollisions;

    bool FDesignManipulation = false;
    bool FAutoCamera = false;
    bool FAssignDefaultCameraDone = false;
    bool FDynamicBatching = false;
    bool FOcclusionCulling = false;
    bool FPrepareResourcesDone = false;
    bool FScreenSpaceAmbientOcclusion = false;
    bool FScreenSpaceReflections = false;
    float FScreenSpaceReflectionsSurfaceGlossiness = 0.5f;
    uint64_t FLastVisibleStateIdForVisibleChange = 0;
    TProjection FProjection;

    /// The box of the world, and the state of the world that it was worked out for.
    mutable std::optional<TBox3D> FItemsBox;
    mutable uint64_t FItemsBoxStateId = 0;

    std::unique_ptr<TRendering> FRendering;
    /// Only while the editor works the viewport.
    std::unique_ptr<TDesign> FDesign;

    std::optional<TRayCollision> FMouseRayHit;
    bool FMouseRayHitValid = false;
    TRay FMouseRay;
    /// That of the motion being handled.
    std::optional<TVector2> FMotionPosition;
    /// One for each transform of the hit, that drops the hit when it goes.
    std::vector<TFreeNotificationObserver> FHitObservers;

    TTarnRectangleControl* FMissingCameraRect = nullptr;
};

} // namespace tarn
