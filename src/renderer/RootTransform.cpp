/*
 * Links a world to its main scene, from which the main camera and the headlight take their
 * settings. Setting a main scene puts handlers into that scene's events, and these forward to
 * whichever camera is the main one when the event fires. The handlers are taken out again when the
 * scene is replaced or freed, or when the root itself is destroyed. The root also chooses the
 * headlight that shines and keeps the list of scenes whose lights reach the whole world.
 */
#include "renderer/RootTransform.h"

#include "base/Lists.h"
#include "base/Log.h"
#include "base/component/Property.h"
#include "renderer/Scene.h"
#include "scene/bindables/BindableStack.h"
#include "scene/shapes/ShapeTriangles.h"
#include "transform/camera/Camera.h"
#include "x3d/nodes/lighting/DirectionalLightNode.h"

namespace tarn {
namespace {

void StopListeningTo(TTarnScene& scene)
{
    // These are the four events that ListenTo fills. An event added there must be cleared here
    // too, or a scene would go on calling a root that has let go of it.
    scene.ViewpointStack().OnBoundChanged = {};
    scene.OnBoundViewpointVectorsChanged = {};
    scene.NavigationInfoStack().OnBoundChanged = {};
    scene.OnBoundNavigationInfoFieldsChanged = {};
}

} // namespace

const TComponentClass& TTarnRootTransform::StaticClass()
{
    using T = TTarnRootTransform;
    // The description is built on the first call and shared afterwards. The default for
    // UseHeadlight repeats the initializer in the class, and the two must agree.
    static const auto description = DescribeComponent<T, TTarnAbstractRootTransform>({
        Property<&T::MainScene, &T::SetMainScene>("MainScene"),
        Property<&T::UseHeadlight>("UseHeadlight").WithDefault(TUseHeadlight::hlMainScene),
    });
    return description;
}

// The observer calls MainSceneFreed when the scene goes away, since the root does not own it.
TTarnRootTransform::TTarnRootTransform() : FMainScene(nullptr, Bind<&TTarnRootTransform::MainSceneFreed>(this)) {}

TTarnRootTransform::~TTarnRootTransform()
{
    // The scene may outlive this root, so its handlers, which are bound to `this`, are removed
    // first.
    SetMainScene(nullptr);
    BeginDestruction();
}

TTarnScene* TTarnRootTransform::MainScene() const
{
    return FMainScene;
}

void TTarnRootTransform::SetMainScene(TTarnScene* scene)
{
    // Setting the same scene again neither rebinds the handlers nor reports a visible change.
    if (scene == FMainScene)
        return;

    // The old scene is released while FMainScene still points to it. Both steps are skipped for
    // null, so this also serves to clear the main scene.
    if (FMainScene)
        StopListeningTo(*FMainScene);
    FMainScene = scene;
    if (scene)
        ListenTo(*scene);
    VisibleChangeHere(TVisibleChange::vcVisibleNonGeometry);
}

void TTarnRootTransform::MainSceneFreed(TTarnComponent& scene)
{
    StopListeningTo(static_cast<TTarnScene&>(scene));
    VisibleChangeHere(TVisibleChange::vcVisibleNonGeometry);
}

template <TNotifyEvent TTarnCamera::*Event>
void TTarnRootTransform::TellMainCamera(TTarnComponent& sender)
{
    // The camera is looked up at each event, not when the handler is bound, so a change of main
    // camera needs no new handlers. A world without a main camera, or a camera without this
    // handler, ignores the event.
    if (TTarnCamera* camera = MainCamera(); camera && camera->*Event)
        (camera->*Event)(sender);
}

void TTarnRootTransform::ListenTo(TTarnScene& scene)
{
    using T = TTarnRootTransform;
    // Assignment replaces the handler that was there, so a scene reports to one root at a time.
    scene.ViewpointStack().OnBoundChanged =
        Bind<&T::TellMainCamera<&TTarnCamera::InternalOnSceneBoundViewpointChanged>>(this);
    scene.OnBoundViewpointVectorsChanged =
        Bind<&T::TellMainCamera<&TTarnCamera::InternalOnSceneBoundViewpointVectorsChanged>>(this);
    // Binding another navigation node and changing a field of the bound one are both reported to
    // the camera through the same event.
    scene.NavigationInfoStack().OnBoundChanged = scene.OnBoundNavigationInfoFieldsChanged =
        Bind<&T::TellMainCamera<&TTarnCamera::InternalOnSceneBoundNavigationInfoChanged>>(this);
}

TAbstractLightNode& TTarnRootTransform::HeadlightNode()
{
    // The node is made on first use. After SetHeadlightNode with null, the next call here makes a
    // new directional light.
    if (!FHeadlightNode)
        FHeadlightNode = MakeNode<TDirectionalLightNode>();
    return *FHeadlightNode;
}

void TTarnRootTransform::SetHeadlightNode(TNodePtr<TAbstractLightNode> node)
{
    FHeadlightNode = std::move(node);
}

TAbstractLightNode* TTarnRootTransform::InternalHeadlight()
{
    // hlOn needs no main scene and ignores its custom headlight. With hlMainScene the scene must
    // exist and have its headlight on; its custom light then goes before the node kept here.
    if (UseHeadlight == TUseHeadlight::hlOn)
        return &HeadlightNode();
    if (UseHeadlight == TUseHeadlight::hlOff || !FMainScene || !FMainScene->HeadlightOn())
        return nullptr;

    TAbstractLightNode* custom = FMainScene->CustomHeadlight();
    return custom ? custom : &HeadlightNode();
}

void TTarnRootTransform::UnregisterCastGlobalLights(TTarnScene& scene)
{
    // Removes one entry. Registering does not look for duplicates, so each registration needs its
    // own removal.
    if (const std::optional<size_t> index = IndexOf(FScenesCastGlobalLights, &scene))
        FScenesCastGlobalLights.erase(FScenesCastGlobalLights.begin() + *index);
    else
        WritelnWarning("Scene called UnregisterCastGlobalLights, but it was not on the list "
                       "InternalScenesCastGlobalLights");
}

TTriangleIgnoreFunc TTarnRootTransform::IgnoreTransparentItem()
{
    return [](const TTriangle& triangle) { return IsTransparent(triangle); };
}

void TTarnRootTransform::Loaded()
{
    // The base class finishes loading first; the checks after it write warnings and change
    // nothing.
    TTarnAbstractRootTransform::Loaded();

    if (UseHeadlight == TUseHeadlight::hlOn)
        WritelnWarning("UseHeadlight is deprecated (on TTarnViewport.Items). Instead: Add light component as a child "
                       "of TTarnCamera");
    if (FMainScene)
        WritelnWarning("MainScene is deprecated (on TTarnViewport.Items). Instead: Almost all features are available "
                       "without the need to set MainScene");
    // For the rotation W alone is tested: with an angle of zero the axis has no effect.
    if (!Equals(Translation(), TVector3()) || Rotation().W != 0 || !Equals(Scale(), TVector3(1, 1, 1)))
        WritelnWarning("Viewport.Items (TTarnRootTransform) has some transformation (non-zero translation, rotation or "
                       "non-identity scale). While allowed, this is known to cause a bit weird behavior at design-time "
                       "(as the root transformation affects all, even internal, cameras). We advise to leave the "
                       "TTarnRootTransform untransformed in most cases.");
}

} // namespace tarn
