#pragma once

#include "base/FunctionRef.h"
#include "scene/changes/GeometryChange.h"
#include "scene/export/BuildNode.h"
#include "transform/Transform.h"
#include "x3d/fields/X3DTime.h"
#include "x3d/graph/EventsEngine.h"
#include "x3d/graph/RootNode.h"

#include <functional>

namespace tarn {

class TAbstractBackgroundNode;
class TAbstractGeometryNode;
class TAbstractLightNode;
class TAbstractShapeNode;
class TAbstractViewpointNode;
class TFogNode;
class TGeneratedTextureList;
class TLightInstancesList;
class TNavigationInfoNode;
class TPointingDeviceSensorList;
class TProximitySensorInstance;
class TShapeOctree;
class TShapeTreeGroup;
class TSkinNode;
class TTarnCamera;
class TTimeSensorNode;
class TVisibilitySensors;
class TX3DEvent;
class TX3DGraphTraverseState;
struct TNamedAnimation;
struct TNavigationSettings;
struct TNavigationSnapshot;
struct TNodeClass;
struct TPlayAnimationParameters;
struct TSceneParts;
struct TSceneView;
struct TTraversingInfo;
struct TViewWithGravity;

template <class TNode>
class TBindableStackOf;
using TBackgroundStack = TBindableStackOf<TAbstractBackgroundNode>;
using TFogStack = TBindableStackOf<TFogNode>;
using TNavigationInfoStack = TBindableStackOf<TNavigationInfoNode>;
using TViewpointStack = TBindableStackOf<TAbstractViewpointNode>;

enum class TSceneLoadOption { slDisableResetTime };
using TSceneLoadOptions = TEnumSet<TSceneLoadOption>;

enum class TSceneFreeResource { frTextureDataInNodes, frBackgroundImageInNodes, frShadowVolume };
using TSceneFreeResources = TEnumSet<TSceneFreeResource>;

/// The value may be null.
using TCompiledScriptHandler = std::function<void(const TX3DField* value, const TX3DTime& time)>;

/// A node graph come alive, placed in a world like any other transform. It keeps the shapes of the graph up to date as
/// fields change, runs the clock and the sensors, and answers collisions; it draws nothing.
///
/// The work is done by the collaborators in `TSceneParts`. Coordinates are those of the graph's root unless said
/// otherwise. A descendant that overrides `BeforeNodesFree`, or makes shapes that need it, calls `BeginDestruction`
/// and `FreeRootNode` first in its destructor.
class TTarnSceneCore : public TTarnTransform, public TX3DEventsEngine, public TNodeExportable {
    TARN_COMPONENT

    static constexpr uint32_t DefaultShadowMapsDefaultSize = 256;

    TTarnSceneCore();
    ~TTarnSceneCore() override;

    // Loading and saving.

    /// Null makes the scene empty. A graph that the caller also holds outlives the scene, and is then outside any.
    void Load(TNodePtr<TX3DRootNode> root, TSceneLoadOptions options = {});
    /// An empty URL makes the scene empty. When this throws the scene is as it was; in design mode it warns instead.
    void Load(std::string_view url, TSceneLoadOptions options = {});
    void Save(std::string_view url);

    /// What was last loaded or saved. Setting another loads it.
    const std::string& Url() const;
    void SetUrl(std::string url);
    void ReloadUrl();

    /// Whether loading keeps the file's graph in `X3DCache`, for other scenes to copy.
    bool Cache = false;

    /// Null for an empty scene. Unlike `Load`, the setter leaves the time and the headlight alone.
    TX3DRootNode* RootNode() const { return FRootNode.Get(); }
    void SetRootNode(TNodePtr<TX3DRootNode> root);

    /// A scene of the same class with the same URL and a copy of the graph. Nothing else is copied.
    std::unique_ptr<TTarnSceneCore> Clone() const;

    /// The title of the WorldInfo, or else one made from the URL.
    std::string Caption() const;

    /// Whether the graph may hold a node of the class, active or not: false only when its last rebuild met none, so
    /// that a search for one may be spared.
    bool MayHoldNodeOf(const TNodeClass& nodeClass) const;

    // Finding by name, in active and inactive parts. All but `TryNode` throw `EX3DNotFound`.

    TX3DNode& Node(std::string_view nodeName) const;
    TX3DNode& Node(const TNodeClass& nodeClass, std::string_view nodeName) const;
    TX3DNode* TryNode(const TNodeClass& nodeClass, std::string_view nodeName) const;
    TX3DField& Field(std::string_view nodeName, std::string_view fieldName) const;
    TX3DEvent& Event(std::string_view nodeName, std::string_view eventName) const;

    template <class T>
    T& Node(std::string_view nodeName) const
    {
        return static_cast<T&>(Node(T::ClassInfo, nodeName));
    }

    // Shapes.

    /// A rebuild replaces the whole tree.
    TShapeTreeGroup& Shapes() const { return *FShapes; }

    /// Changes whenever the set of shapes, their activity or their visibility does. Never 0.
    uint64_t InternalShapesHash() const { return FShapesHash; }
    void InternalIncShapesHash() { ++FShapesHash; }
    /// Grows with every change that may alter what is derived from the shapes' triangles or places: their geometry,
    /// their transformations, which of them are active, and whether they cast shadows.
    uint64_t InternalGeometryStateId() const { return FGeometryStateId; }

    size_t ShapesActiveCount() const;
    size_t ShapesActiveVisibleCount() const;

    /// Of the active shapes.
    size_t VerticesCount() const;
    size_t TrianglesCount() const;
    TBox3D LocalBoundingBoxNoChildren() const;
    TBox3D LocalBoundingBox() const override;

    /// Of all the places where the node stands.
    TBox3D ShapeBoundingBox(const TAbstractShapeNode& shapeNode) const;

    /// Makes the object for one geometry node at one place. The rendering scene makes its own class.
    virtual std::unique_ptr<TShape> CreateShape(TAbstractGeometryNode& geometry, const TX3DGraphTraverseState& state,
                                                const TTraversingInfo* parentInfo);

    // Changing the graph.

    /// In a schedule of changes, such as a time step, these two wait for its end: the shapes may be in use.
    void ChangedAll(bool onlyAdditions = false) override;
    void BeforeNodesFree(bool internal = false) override;

    /// Runs `changes`, and puts off the rebuilds that they ask for until the outermost such call ends, however it does.
    void InChangesSchedule(TFunctionRef<void()> changes);
    void BeginChangesSchedule();
    void EndChangesSchedule();

    /// Moving a node only queues the move. Time steps and rendering apply the queue, and so does this.
    void FinishTransformationChanges();

    void NodeFreeRemovingFromAllParents(TX3DNode& node);
    void RemoveShape(TShape& shape);

    /// Makes the geometry of all texts anew.
    void FontChanged();

    TSceneGeometryChanged OnGeometryChanged;
    /// After each rebuild, which may have added or removed viewpoints.
    TNotifyEvent OnViewpointsChanged;

    // Time, in seconds.

    /// Whether time, sensors and the camera send events.
    bool ProcessEvents() const { return FProcessEvents; }
    bool InternalProcessesEvents() const override { return FProcessEvents; }
    void SetProcessEvents(bool process);

    /// Whether `Update` advances the time, and by what factor.
    bool TimePlaying = true;
    float TimePlayingSpeed = 1;

    /// A scene that is not drawn lets the time gather, and catches up when it is drawn again.
    bool AnimateOnlyWhenVisible = false;

    /// How many time steps are left out after each one that reaches the nodes.
    uint32_t AnimateSkipTicks() const;
    void SetAnimateSkipTicks(uint32_t count);

    double Time() const override;
    TX3DTime NextEventTime() override;
    void IncreaseTimeTick() { NextEventTime(); }

    /// Of these only `ResetTime` and `RewindTo` can go back.
    void SetTime(double time);
    void IncreaseTime(double increase);
    void ResetTime(double time);
    /// Goes back to an earlier time as the world was then: what ran at that time runs again, also the runs that have
    /// ended since.
    void RewindTo(double time);
    /// Resets the time to the date, or to 0 if the bound NavigationInfo asks for that.
    void ResetTimeAtLoad();
    double TimeAtLoad() const { return FTimeAtLoad; }
    /// Starts the clock at 0 also where it would start at the date, the runs that had ended by the date taken as
    /// ended: the scene then shows the same on every day, and what its events start at load plays from 0.
    bool TimeFromZeroAtLoad = false;

    /// A frame of Update that moves the time to `time`: the nodes that follow the main camera first see where it went.
    void UpdateTo(double time);

    TRemoveType Update(float secondsPassed) override;

    /// For Script nodes with a "compiled:" URL. Of handlers with one name, the first is used.
    void RegisterCompiledScript(std::string handlerName, TCompiledScriptHandler handler);

    // Animations: each TimeSensor that has a name is one. Playing and stopping take effect with the next time step.

    std::span<const TNamedAnimation> AnimationsList() const;
    bool HasAnimation(std::string_view name) const { return AnimationTimeSensor(name) != nullptr; }

    /// Null, and 0, when there is no such animation.
    TTimeSensorNode* AnimationTimeSensor(std::string_view name) const;
    TTimeSensorNode* AnimationTimeSensor(int index) const;
    double AnimationDuration(std::string_view name) const;

    /// The one last asked for; null after `StopAnimation`.
    TTimeSensorNode* CurrentAnimation() const;

    /// These switch `ProcessEvents` on. For an unknown name they warn and answer false.
    bool PlayAnimation(const TPlayAnimationParameters& parameters);
    bool PlayAnimation(std::string_view name, bool loop, bool forward = true);
    void StopAnimation(bool disableStopNotification = false);

    /// Gives the fields that animations drive their first values back.
    void ResetAnimationState();

    /// Shows one moment of an animation without playing it. False for an unknown name.
    bool ForceAnimationPose(std::string_view name, double timeInAnimation, bool loop, bool forward = true);
    /// Shows at once the first pose of the animation that waits for the next time step.
    void ForceInitialAnimationPose();

    /// How long the short form of `PlayAnimation` fades from the animation that is playing.
    float DefaultAnimationTransition = 0;

    /// Played whenever it is set, and after each load.
    const std::string& AutoAnimation() const { return FAutoAnimation; }
    void SetAutoAnimation(std::string name);
    bool AutoAnimationLoop() const { return FAutoAnimationLoop; }
    void SetAutoAnimationLoop(bool loop);

    // Bound nodes, viewpoints and the camera.

    TBackgroundStack& BackgroundStack() const;
    TFogStack& FogStack() const;
    TNavigationInfoStack& NavigationInfoStack() const;
    TViewpointStack& ViewpointStack() const;

    TNotifyEvent OnBoundViewpointVectorsChanged;
    TNotifyEvent OnBoundNavigationInfoFieldsChanged;

    /// Which viewpoint a rebuild binds when none is bound: the one at this index among those of this name, or among
    /// all when the name is empty.
    uint32_t InitialViewpointIndex = 0;
    std::string InitialViewpointName;

    /// The viewpoints of the active parts, outside Inlines. A bad index gives null, "" or no move.
    size_t ViewpointsCount() const;
    TAbstractViewpointNode* GetViewpointNode(int index) const;
    std::string GetViewpointName(int index) const;
    void MoveToViewpoint(int index, bool animated = true);
    void MoveToViewpoint(TAbstractViewpointNode& viewpoint, bool animated = true);

    /// The first active viewpoint, with this description unless that is empty; or else the default view.
    TSceneView GetViewpoint(std::string_view description = {}) const;
    TSceneView GetPerspectiveViewpoint(std::string_view description = {}) const;

    /// Adds to the graph a viewpoint, and a NavigationInfo that is bound with it.
    void AddViewpointFromNavigation(const TNavigationSnapshot& navigation, std::string_view name);

    /// Where a viewpoint of this scene puts the camera, in world coordinates, as of the last traversal.
    TViewWithGravity ViewpointWorldView(const TAbstractViewpointNode& viewpoint) const;

    /// Sets the projection and the view from the bound nodes. Without a viewpoint, the camera shows all of `worldBox`,
    /// in a viewport of that size when it is known.
    void InternalUpdateCamera(TTarnCamera& camera, const TBox3D& worldBox, bool allowTransitionAnimate,
                              TVector2 viewportSize = {});
    /// The same once another viewpoint, or none, is bound: the view stays for a viewpoint that does not jump, and is
    /// the one the user left for a viewpoint that retains it.
    void InternalBoundViewpointChanged(TTarnCamera& camera, const TBox3D& worldBox, TVector2 viewportSize = {});
    /// Binds a viewpoint that the user chose, which the camera goes to even when it does not jump.
    void BindViewpointChosen(TAbstractViewpointNode& viewpoint);
    TNavigationSettings InternalNavigationSettings() const;

    /// Moves the camera in the way that the bound NavigationInfo asks for.
    void CameraTransition(TTarnCamera& camera, const TViewVectors& worldView,
                          std::optional<TVector3> gravityUp = std::nullopt);

    /// Follows the "headlight" of the bound NavigationInfo, and sets it.
    bool HeadlightOn() const { return FHeadlightOn; }
    void SetHeadlightOn(bool on);
    void UpdateHeadlightOnFromNavigationInfo();
    TNotifyEvent OnHeadlightOnChanged;

    /// The "headlightNode" of the bound NavigationInfo, or null.
    TAbstractLightNode* CustomHeadlight() const;

    // Input.

    bool Press(const TInputPressRelease& event) override;
    bool Release(const TInputPressRelease& event) override;
    bool PointingDevicePress(const TRayCollisionNode& pick, float distance) override;
    bool PointingDeviceRelease(const TRayCollisionNode& pick, float distance, bool cancelAction) override;
    bool PointingDeviceMove(const TRayCollisionNode& pick, float distance) override;

    /// The triangle under the pointer and the sensors that govern it; null when there is none.
    const TTriangle* PointingDeviceOverItem() const;
    const TPointingDeviceSensorList* PointingDeviceSensors() const;
    TVector3 PointingDeviceOverPoint() const;

    /// Whether the button is down, and the sensors that the press activated.
    bool PointingDeviceActive() const;
    std::span<const TNodeRef> PointingDeviceActiveSensors() const;

    /// Forgets all that, and sends no events.
    void PointingDeviceClear();
    /// Forgets only the triangle, for when the octree that holds it goes: a press goes on, and the sensors that it
    /// holds hear of its end.
    void PointingDeviceForgetTriangle();

    TNotifyEvent OnPointingDeviceSensorsChange;
    /// An Anchor is followed, which may read and load another model: what it warns of meanwhile is of that model.
    TDelegate<void(TTarnSceneCore& sender)> OnAnchorFollowing;
    /// An Anchor has replaced the graph by the model at this URL, which the scene now shows.
    TDelegate<void(TTarnSceneCore& sender, const std::string& url)> OnAnchorLoaded;

    // Transform nodes that are mirrored by children of the scene, so that things can be attached to them.

    const std::vector<std::string>& ExposeTransforms() const;
    void SetExposeTransforms(std::vector<std::string> nodeNames);

    /// Begins the names of those children.
    const std::string& ExposeTransformsPrefix() const;
    void SetExposeTransformsPrefix(std::string prefix);

    // Shadows.

    bool ShadowMaps() const { return FShadowMaps; }
    void SetShadowMaps(bool enabled);

    /// In pixels, for the lights that give none.
    uint32_t ShadowMapsDefaultSize() const { return FShadowMapsDefaultSize; }
    void SetShadowMapsDefaultSize(uint32_t size);

    /// In the scene's coordinates: the light's location with W = 1, or its direction with W = 0.
    std::optional<TVector4> InternalMainLightForShadowVolumes();
    /// Whether the shapes, though open each, are closed together.
    bool InternalDetectedWholeSceneManifold(bool forceRecalculation = false);

    // Collisions and resources.

    /// Whether collisions are with the triangles, rather than with the bounding box.
    bool PreciseCollisions() const;
    void SetPreciseCollisions(bool precise);

    /// With precise collisions, and always in design mode. Otherwise the three octrees are null.
    bool UseInternalOctreeCollisions() const;
    /// Of the active shapes that collide, and of those that are visible. Built on first use; valid until a change.
    TShapeOctree* InternalOctreeCollisions();
    TShapeOctree* InternalOctreeRendering();
    /// The latter for each frame. It is null also while the scene is animated; the renderer then tests every shape.
    TShapeOctree* InternalOctreeForCulling();

    void PrepareResources(TPrepareResourcesOptions options, const TPrepareParams& params) override;
    virtual void FreeResources(TSceneFreeResources resources);

    // Designs.

    void CustomSerialization(TSerializationProcess& process) override;

    /// The scene as nodes of another graph: an Inline of its URL. Null when it has no URL.
    TNodeRef InternalBuildNodeInside() const override;

    // For the nodes, the shapes and the renderer.

    TSceneParts& InternalParts() const { return *FParts; }

    /// Not 0 while the scene is being rebuilt; nobody is to query it then.
    unsigned InternalDirty = 0;

    /// Lets a node be in this scene and in another without a warning.
    bool InternalNodeSharing = false;

    /// Set by the renderer when it collects a shape of the scene; cleared by each time step.
    bool IsVisibleNow = false;

    const TLightInstancesList& InternalGlobalLights() const;
    TGeneratedTextureList& InternalGeneratedTextures() const;
    const TVisibilitySensors& VisibilitySensors() const;
    TNodeSpan ScreenEffectNodes() const;

    void InternalChangedField(TX3DField& field, TX3DChange change) override;
    void InternalVisibleNonGeometryChanged() override;
    void InternalMoveShapeAssociations(TX3DNode* oldNode, TX3DNode* newNode, TInternalSceneShape* shapes) override;
    void ExecuteCompiledScript(std::string_view handlerName, const TX3DField* receivedValue) override;
    const TMatrix4* InternalWorldTransform() const override;
    const TMatrix4* InternalWorldInverseTransform() const override;
    TTarnTransform* InternalSceneTransform() override { return this; }
    TNodePlacements InternalPlacements(const TX3DNode& node) const override;
    const TTarnRenderOptions* EffectiveRenderOptions() const override { return nullptr; }
    bool InternalCastingShadowVolumesNow() const override { return false; }

    /// Drops what was derived from the geometry. `shape` is null unless the change is confined to one.
    void InternalGeometryChanged(TGeometryChanges changes, TShape* shape = nullptr);

    /// A Switch or an LOD has chosen another child.
    void InternalActiveShapesChanged();

    /// After the skin has posed its meshes: drops the boxes and triangles of those that the shader poses.
    void InternalSkinPosed(const TSkinNode& skin);

    /// A node above the light moved: brings its instances, its shadow maps and the main light up to date.
    void InternalLightMoved(TAbstractLightNode& light, const TTransformation& transformation);

    void InternalProximitySensorUpdate(TProximitySensorInstance& instance);

    /// The main camera moved, as seen from the scene.
    virtual void InternalCameraChanged();
    virtual void InternalInvalidateBackgroundRenderer() {}

    void DoBoundViewpointVectorsChanged();
    virtual void DoBoundNavigationInfoFieldsChanged();
    virtual void DoPointingDeviceSensorsChange();

protected:
    /// Leaves the scene empty, without a rebuild.
    void FreeRootNode();
    /// Gives the meshes of each skin the pose of its joints, deformed where the skin is now drawn from.
    void PoseSkins();

    void Loaded() override;
    void ChangeWorld(TTarnAbstractRootTransform* world) override;
    void ChangedTransform() override;
    void LocalRender(TRenderParams& params) override;

    std::optional<THeightCollision> LocalHeightCollision(const TVector3& position, const TVector3& gravityUp,
                                                         TTriangleIgnoreFunc ignore) override;
    bool LocalMoveCollision(const TMove& move, TTriangleIgnoreFunc ignore) override;
    std::optional<TVector3> LocalSlidingMoveCollision(const TMove& move, TTriangleIgnoreFunc ignore) override;
    bool LocalSegmentCollision(const TVector3& pos1, const TVector3& pos2, TTriangleIgnoreFunc ignore,
                               bool lineOfSight) override;
    bool LocalSphereCollision(const TVector3& center, float radius, TTriangleIgnoreFunc ignore) override;
    bool LocalSphereCollision2D(const TVector2& center, float radius, TTriangleIgnoreFunc ignore,
                                TCollisionDetails* details) override;
    bool LocalPointCollision2D(const TVector2& point, TTriangleIgnoreFunc ignore) override;
    bool LocalBoxCollision(const TBox3D& box, TTriangleIgnoreFunc ignore) override;
    std::optional<TRayCollision> LocalRayCollision(const TVector3& origin, const TVector3& direction,
                                                   TTriangleIgnoreFunc ignore) override;

private:
    TX3DBindableStackBasic& GetBackgroundStack() override;
    TX3DBindableStackBasic& GetFogStack() override;
    TX3DBindableStackBasic& GetNavigationInfoStack() override;
    TX3DBindableStackBasic& GetViewpointStack() override;

    void Rebuild(bool onlyAdditions);
    void BuildFromGraph();
    void ResetTimeAtLoad(const TNavigationInfoNode* boundInfo);
    /// Stops the Scripts that left the graph, and starts those that came.
    void UpdateScripts();
    void SetUpShadowMaps();
    void CollectGeneratedTextures();
    void FreeShapes();
    void UpdateAutoAnimation(bool stopIfNone);

    TNodePtr<TX3DRootNode> FRootNode;
    std::unique_ptr<TSceneParts> FParts;
    uint64_t FShapesHash = 1;
    uint64_t FGeometryStateId = 0;
    std::unique_ptr<TShapeTreeGroup> FShapes;

    bool FProcessEvents = false;
    double FTimeAtLoad = 0;
    /// Asks the rebuild of a load to start the clock before binding.
    bool FResetTimeWhenBinding = false;
    /// Asks the rebuild of a load, during which events wait, to start the scripts of a scene that will process them.
    bool FStartScriptsAtLoad = false;
    int64_t FLastUpdateFrameId = 0;
    std::string FAutoAnimation;
    bool FAutoAnimationLoop = true;
    bool FHeadlightOn = false;
    bool FShadowMaps = true;
    uint32_t FShadowMapsDefaultSize = DefaultShadowMapsDefaultSize;
    bool FUsesShadowMaps = false;
};

} // namespace tarn
