/*
 * Loads, saves and swaps the node graph of a scene, finds things in it by name, and turns the
 * scene into nodes for export. Loading from a URL reads the model first and then takes the same
 * path as loading a ready graph: free the old nodes, rebuild, switch events back on, start the
 * automatic animation. FreeRootNode is the common way out for a graph, used by loading,
 * SetRootNode and the destructor. While a design is being read, SetUrl only notes a non-empty URL,
 * and Loaded acts on it. An empty scene has a null FRootNode, which the lookups check first.
 */
#include "scene/SceneCore.h"

#include "base/ApplicationProperties.h"
#include "base/Guards.h"
#include "base/Log.h"
#include "base/component/Property.h"
#include "base/component/SerializationProcess.h"
#include "base/time/Profiler.h"
#include "base/url/Uri.h"
#include "scene/SceneParts.h"
#include "scene/shapes/ShapeTreeGroups.h"
#include "x3d/Errors.h"
#include "x3d/graph/DeepCopy.h"
#include "x3d/graph/RootNode.h"
#include "x3d/graph/Search.h"
#include "x3d/load/LoadSave.h"
#include "x3d/load/ModelOptions.h"
#include "x3d/nodes/core/WorldInfoNode.h"
#include "x3d/nodes/networking/InlineNode.h"

namespace tarn {

namespace {

bool ExportsName(const TX3DRootNode& root, std::string_view name)
{
    // The list does not own its statements, so an entry may have expired. Locking skips such
    // entries and keeps a live one in existence while its name is compared.
    return std::ranges::any_of(root.ExportedNames, [&](const std::weak_ptr<TX3DExport>& entry) {
        const std::shared_ptr<TX3DExport> statement = entry.lock();
        return statement && statement->ExportedName() == name;
    });
}

} // namespace

const TComponentClass& TTarnSceneCore::StaticClass()
{
    using T = TTarnSceneCore;
    // Built on the first call and shared afterwards. A property listed with a setter takes effect
    // through it, so a design's Url goes through SetUrl. One listed without a setter is written
    // straight to its field, with no further effect.
    static const auto description = DescribeComponent<T, TTarnTransform>({
        Property<&T::Url, &T::SetUrl>("Url").Basic(),
        Property<&T::Cache>("Cache").WithDefault(false).Basic(),
        Property<&T::ProcessEvents, &T::SetProcessEvents>("ProcessEvents").WithDefault(false).Basic(),
        Property<&T::AutoAnimation, &T::SetAutoAnimation>("AutoAnimation").Basic(),
        Property<&T::AutoAnimationLoop, &T::SetAutoAnimationLoop>("AutoAnimationLoop").WithDefault(true),
        Property<&T::DefaultAnimationTransition>("DefaultAnimationTransition").WithDefault(0).Basic(),
        Property<&T::TimePlaying>("TimePlaying").WithDefault(true).Basic(),
        Property<&T::TimePlayingSpeed>("TimePlayingSpeed").WithDefault(1).Basic(),
        Property<&T::AnimateOnlyWhenVisible>("AnimateOnlyWhenVisible").WithDefault(false),
        Property<&T::AnimateSkipTicks, &T::SetAnimateSkipTicks>("AnimateSkipTicks").WithDefault(0),
        Property<&T::PreciseCollisions, &T::SetPreciseCollisions>("PreciseCollisions").WithDefault(false).Basic(),
        Property<&T::ShadowMaps, &T::SetShadowMaps>("ShadowMaps").WithDefault(true),
        Property<&T::ShadowMapsDefaultSize, &T::SetShadowMapsDefaultSize>("ShadowMapsDefaultSize")
            .WithDefault(DefaultShadowMapsDefaultSize),
        Property<&T::InitialViewpointIndex>("InitialViewpointIndex").WithDefault(0),
        Property<&T::InitialViewpointName>("InitialViewpointName"),
        Property<&T::ExposeTransforms, &T::SetExposeTransforms>("ExposeTransforms").Basic(),
        Property<&T::ExposeTransformsPrefix, &T::SetExposeTransformsPrefix>("ExposeTransformsPrefix"),
    });
    return description;
}

// Members are built in the order of their declaration, so FParts comes before FShapes. The parts
// can keep the reference they get here, but must not ask the scene for its shapes while they are
// being constructed.
TTarnSceneCore::TTarnSceneCore()
    : FParts(std::make_unique<TSceneParts>(*this)), FShapes(std::make_unique<TShapeTreeGroup>(this))
{}

// Virtual calls made here no longer reach a descendant's overrides. A descendant that has taken
// both steps in its own destructor comes through them again here, with FRootNode already null.
TTarnSceneCore::~TTarnSceneCore()
{
    BeginDestruction();
    FreeRootNode();
}

// Loading and saving.

void TTarnSceneCore::FreeRootNode()
{
    // Scripts, pointer state and shapes are let go while the nodes they refer to still exist; the
    // nodes themselves are given up last.
    FParts->Scripts.StopAll();
    BeforeNodesFree();
    PointingDeviceClear();
    FreeShapes();

    FParts->Nodes.Retire();
    FParts->Source.CacheOrigin.reset();
    FRootNode = nullptr;
    // Within an open schedule, callers further up the stack may still be using nodes of the old
    // graph, so these stay retired for now.
    if (!FParts->Schedule.IsOpen())
        FParts->Nodes.FreeRetired();
}

void TTarnSceneCore::Load(TNodePtr<TX3DRootNode> root, TSceneLoadOptions options)
{
    const bool processedEvents = ProcessEvents();
    // Events stay off while the old graph goes and the new one is built. On success the setter
    // below switches them on again; the guard sets the flag directly for the case where an
    // exception skips that call.
    SetProcessEvents(false);
    // Should building fail, the events are on again all the same.
    const TScopeExit restoreEvents([&] { FProcessEvents |= processedEvents; });

    FreeRootNode();
    FRootNode = std::move(root);
    FParts->Schedule.ShadowMapsChanged = true;
    FParts->ShadowLightsPastTheBound.Reset();
    {
        const TScopedValue teleport(FParts->Viewpoints.ForceTeleportTransitions, true);
        const TScopedValue jump(FParts->Viewpoints.ForceJump, true);
        // The clock starts when the stacks are known and before they bind, so that every event of the load
        // carries its time.
        const TScopedValue resetTime(FResetTimeWhenBinding, !options.Contains(TSceneLoadOption::slDisableResetTime));
        // Uses the saved value, because ProcessEvents() answers false at this point.
        const TScopedValue startScripts(FStartScriptsAtLoad, processedEvents);
        // Called directly rather than through ChangedAll, which waits for the end of an open
        // schedule. By then the scoped values above would be gone, and the rebuild would run
        // without them.
        Rebuild(false);
        UpdateHeadlightOnFromNavigationInfo();
    }

    SetProcessEvents(processedEvents);
    // With false, a scene that names no automatic animation has nothing stopped.
    UpdateAutoAnimation(false);
}

void TTarnSceneCore::Load(std::string_view url, TSceneLoadOptions options)
{
    const TProfilerScope profile(FormatDot("Loading \"{}\" (TTarnSceneCore)", UriDisplay(url)));

    // Reading comes before any change, so a failure to read leaves both the URL and the graph as
    // they were.
    TSceneSource::TModel model = TSceneSource::Read(url, Cache);
    // The view may point into the very string being replaced, as it does when ReloadUrl calls. It
    // is therefore copied here and not read again below.
    FParts->Source.ChangeUrl(std::string(url));
    Load(std::move(model.Root), options);
    // Has to follow the call above, since FreeRootNode clears CacheOrigin on the way.
    FParts->Source.CacheOrigin = std::move(model.CacheOrigin);
    ContentChanged();
}

void TTarnSceneCore::Save(std::string_view url)
{
    if (FRootNode) {
        TTarnSceneSaveOptions options;
        options.Generator = ApplicationName();
        SaveNode(*FRootNode, url, &options);
    }
    // Reached only if saving did not throw, so a failed save keeps the former URL. An empty scene
    // writes nothing but still takes the new one.
    FParts->Source.ChangeUrl(std::string(url));
}

const std::string& TTarnSceneCore::Url() const
{
    return FParts->Source.Url();
}

void TTarnSceneCore::SetUrl(std::string url)
{
    // Setting the current URL again does nothing; ReloadUrl is the way to read the same file anew.
    if (url == Url())
        return;

    // The properties that a design sets later have a say in how the model is loaded.
    if (IsLoading() && !url.empty())
        FParts->Source.PendingUrl = std::move(url);
    else
        Load(url);
}

void TTarnSceneCore::ReloadUrl()
{
    Load(Url());
}

void TTarnSceneCore::SetRootNode(TNodePtr<TX3DRootNode> root)
{
    // Passing the graph that is already held causes no rebuild, so edits made to it in place are
    // not picked up this way.
    if (root == FRootNode)
        return;

    FreeRootNode();
    FRootNode = std::move(root);
    FParts->ShadowLightsPastTheBound.Reset();
    ChangedAll();
}

std::unique_ptr<TTarnSceneCore> TTarnSceneCore::Clone() const
{
    std::unique_ptr<TTarnSceneCore> clone(static_cast<TTarnSceneCore*>(Class().Create().release()));
    // Only the URL text is passed on. SetUrl would read the file again, whereas the clone gets its
    // graph from the copy below, including changes made since loading.
    clone->FParts->Source.ChangeUrl(Url());
    if (FRootNode)
        clone->Load(DeepCopy(*FRootNode));
    return clone;
}

// Finding by name.

std::string TTarnSceneCore::Caption() const
{
    const auto* info = FRootNode && MayHoldNodeOf(TWorldInfoNode::ClassInfo)
                           ? TryFindNode<TWorldInfoNode>(*FRootNode, TChildren::Active)
                           : nullptr;
    // A WorldInfo with an empty title counts as none, and the caption then comes from the URL.
    return info && !info->Title().empty() ? info->Title() : UriCaption(Url());
}

bool TTarnSceneCore::MayHoldNodeOf(const TNodeClass& nodeClass) const
{
    return FParts->Nodes.MayHold(nodeClass);
}

TX3DNode& TTarnSceneCore::Node(std::string_view nodeName) const
{
    return Node(TX3DNode::ClassInfo, nodeName);
}

TX3DNode& TTarnSceneCore::Node(const TNodeClass& nodeClass, std::string_view nodeName) const
{
    if (!FRootNode)
        throw EX3DNotFound("Cannot find node \"{}\" because no model is loaded", nodeName);
    return FindNodeByName(*FRootNode, nodeClass, nodeName);
}

TX3DNode* TTarnSceneCore::TryNode(const TNodeClass& nodeClass, std::string_view nodeName) const
{
    return FRootNode ? TryFindNodeByName(*FRootNode, nodeClass, nodeName) : nullptr;
}

TX3DField& TTarnSceneCore::Field(std::string_view nodeName, std::string_view fieldName) const
{
    // An unknown node already throws inside Node, so the error below means that the node exists
    // but lacks the field. Event works the same way.
    if (TX3DField* field = Node(nodeName).FindField(fieldName))
        return *field;
    throw EX3DNotFound("Field name \"{}\" not found", fieldName);
}

TX3DEvent& TTarnSceneCore::Event(std::string_view nodeName, std::string_view eventName) const
{
    if (TX3DEvent* event = Node(nodeName).FindAnyEvent(eventName))
        return *event;
    throw EX3DNotFound("Event name \"{}\" not found", eventName);
}

// Exposed transforms.

const std::vector<std::string>& TTarnSceneCore::ExposeTransforms() const
{
    return FParts->ExposedTransforms.NodeNames();
}

void TTarnSceneCore::SetExposeTransforms(std::vector<std::string> nodeNames)
{
    FParts->ExposedTransforms.SetNodeNames(std::move(nodeNames));
}

const std::string& TTarnSceneCore::ExposeTransformsPrefix() const
{
    return FParts->ExposedTransforms.Prefix();
}

void TTarnSceneCore::SetExposeTransformsPrefix(std::string prefix)
{
    FParts->ExposedTransforms.SetPrefix(std::move(prefix));
}

// Designs.

void TTarnSceneCore::Loaded()
{
    TTarnTransform::Loaded();

    // Loading a model plays the animation and exposes the transforms by itself.
    std::string url = std::exchange(FParts->Source.PendingUrl, {});
    // PendingUrl was emptied when it was taken, so it is loaded at most once. If it is empty or
    // already current, the other branch does what a load would have done at its end.
    if (!url.empty() && url != Url()) {
        Load(url);
    } else {
        UpdateAutoAnimation(false);
        FParts->ExposedTransforms.Update();
    }

    if (!FAutoAnimationLoop)
        WritelnWarning("",
                       "AutoAnimationLoop is deprecated, but you set it to false on \"{}\". In future engine versions, "
                       "AutoAnimationLoop may behave as always = true, and AutoAnimation will be renamed to just "
                       "Animation and changing it will always cause a looping animation. Use "
                       "PlayAnimation('my_anim',false) from code to play animation without looping.",
                       Name());
}

void TTarnSceneCore::CustomSerialization(TSerializationProcess& process)
{
    TTarnTransform::CustomSerialization(process);

    // Any element in the old set turns precise collisions on; which one is not looked at. An
    // absent or empty set leaves PreciseCollisions alone.
    if (process.InternalHasNonEmptySet("Spatial")) {
        WritelnWarning("", "Scene {}: Spatial property is deprecated, use PreciseCollisions instead", Name());
        SetPreciseCollisions(true);
    }
}

TNodeRef TTarnSceneCore::InternalBuildNodeInside() const
{
    // A graph that was given without a URL cannot be expressed as an Inline, so it yields null.
    if (Url().empty())
        return nullptr;

    const auto inlined = MakeNode<TInlineNode>(Name() + "_Scene");
    inlined->FdUrl.SetValue({Url()});
    // The import is added only when the loaded graph exports that very name; otherwise the bare
    // Inline is enough.
    if (FAutoAnimation.empty() || !FRootNode || !ExportsName(*FRootNode, FAutoAnimation))
        return inlined;

    auto statement = std::make_shared<TX3DImport>();
    statement->InlineNodeName = inlined->X3DName();
    statement->ImportedNodeName = FAutoAnimation;
    // The scene's name keeps aliases of different scenes apart. A scene "Robot" with the animation
    // "walk" gives the group "Robot_Group", which holds the Inline "Robot_Scene" and imports
    // "walk" as "Robot_walk".
    statement->ImportedNodeAlias = Name() + "_" + FAutoAnimation;

    const auto group = MakeNode<TGroupNode>(Name() + "_Group");
    group->FdChildren.Add(inlined);
    group->EditStatements().Imports.push_back(std::move(statement));
    return group;
}

} // namespace tarn
