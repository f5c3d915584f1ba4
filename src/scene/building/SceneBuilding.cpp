/*
 * Makes a scene's shapes, lists and sums from its graph, and makes them anew when the graph
 * changes. ChangedAll files a request with an open schedule or else calls Rebuild, which frees the
 * old shapes, runs BuildFromGraph, then sets up shadow maps and collects generated textures. Code
 * that removes nodes or changes fonts stands between BeforeNodesFree and ChangedAll, so that the
 * shapes are remade from the graph as it then is. Sums over the shapes are taken when first asked
 * for and forgotten by FreeShapes.
 */
#include "base/Guards.h"
#include "base/Log.h"
#include "base/time/Profiler.h"
#include "base/url/Uri.h"
#include "scene/SceneCore.h"
#include "scene/SceneParts.h"
#include "scene/ShapeLogging.h"
#include "scene/building/ShapeTreeBuilder.h"
#include "scene/changes/ChangeLog.h"
#include "scene/shadows/ShadowMaps.h"
#include "scene/shapes/Shape.h"
#include "scene/shapes/ShapeTreeGroups.h"
#include "transform/AbstractRootTransform.h"
#include "x3d/graph/RootNode.h"
#include "x3d/graph/Search.h"
#include "x3d/nodes/navigation/NavigationInfoNode.h"
#include "x3d/nodes/shape/AbstractShapeNode.h"
#include "x3d/nodes/tarnengine/SkinNode.h"
#include "x3d/nodes/text/TextNode.h"
#include "x3d/nodes/vrml1/AsciiTextNode_1.h"

namespace tarn {

// How a scene makes its shapes and lists from the graph, and what it sums over them.

namespace {

template <class T, class TMeasure>
const T& CachedSum(std::optional<T>& cache, TShapeTree& shapes, TMeasure measure)
{
    // The optional tells a sum of 0 from one not yet taken, so a scene without active shapes is
    // not walked again on every call. Whoever changes the shapes must reset the cache.
    if (!cache) {
        T sum = {};
        for (TShape* shape : shapes.TraverseList(ActiveShapes))
            sum = sum + std::invoke(measure, *shape);
        cache = sum;
    }
    return *cache;
}

} // namespace

void TTarnSceneCore::ChangedAll(bool onlyAdditions)
{
    if (FParts->Schedule.IsOpen())
        FParts->Schedule.Request(onlyAdditions);
    else
        Rebuild(onlyAdditions);
}

void TTarnSceneCore::BeforeNodesFree(bool internal)
{
    // The world hears of it first, while the shapes still stand.
    if (World() && !World()->IsDestroying() && World()->InternalOnNodesFree)
        World()->InternalOnNodesFree(*this);

    // Waiting is safe, as the scene holds its nodes.
    if (FParts->Schedule.IsOpen() && !internal)
        FParts->Schedule.Request(false);
    else
        FreeShapes();
}

/// Also empties everything that points into the shape tree, or to the nodes.
void TTarnSceneCore::FreeShapes()
{
    TSceneParts& parts = *FParts;
    parts.Nodes.ClearRoles();
    parts.Lights.Clear();
    parts.GeneratedTextures.Clear();
    parts.ScreenEffects.clear();
    parts.Totals = {};
    parts.Transformations.Clear();
    parts.TextureUsers.Invalidate();
    parts.Animations.Clear();
    parts.Viewpoints.Clear();
    parts.PointingDevice.ForgetTriangle();
    parts.CameraSensors.Clear();
    parts.VisibilitySensors.Clear();
    parts.ExposedTransforms.ForgetNodes();
    parts.Spatial.FreeOctrees();
    parts.ShadowVolumes.Invalidate();

    // The assignment destroys the old tree, so it comes after the clearing of what points into it.
    // An empty group takes its place, so users of FShapes need no test for null.
    FShapes = std::make_unique<TShapeTreeGroup>(this);
    InternalIncShapesHash();
}

void TTarnSceneCore::Rebuild(bool onlyAdditions)
{
    InChangesSchedule([&] {
        // This rebuild answers the waiting request. Emptied at the start, so that a request filed
        // during the rebuild is not lost with it.
        FParts->Schedule.Waiting.reset();

        const TProfilerScope profile(FormatDot("ChangedAll for {} from {}", Name(), UriDisplay(Url())));
        const TScopedValue dirty(InternalDirty, InternalDirty + 1);
        if (LogChanges)
            WritelnLog("X3D changes", "ChangedAll (OnlyAdditions: {})", onlyAdditions ? "True" : "False");

        // The true has the shapes freed now: with the schedule open, the call would otherwise only
        // file another request, and the build would start on top of the old lists.
        BeforeNodesFree(true);
        InternalGeometryChanged(TGeometryChange::gcAll);
        FParts->Stacks.InChangesSchedule([&] { BuildFromGraph(); });

        // Needs the shapes just built, and comes before the collecting, which reads the
        // FUsesShadowMaps that it sets.
        SetUpShadowMaps();
        CollectGeneratedTextures();
        if (LogShapeDetails)
            WritelnLogMultiline("Shapes tree", FShapes->DebugInfo());
    });
}

void TTarnSceneCore::BuildFromGraph()
{
    // The traversal only gathers these. They are bound further down, once the nodes are registered
    // and the clock and the scripts are ready for the events.
    std::vector<TAbstractBindableNode*> toBind;
    try {
        if (FRootNode)
            toBind = BuildShapeTree(*this, *FRootNode);
    } catch (...) {
        // A build that fails leaves an empty scene rather than half of one, and the caller still
        // gets the exception.
        FreeShapes();
        throw;
    }

    // Only now is the graph complete: the traversal loads Inlines.
    FParts->Nodes.Retire();
    if (FRootNode) {
        FParts->Nodes.Register(*FRootNode, true);
        FParts->Animations.Collect(*FRootNode);
    }
    PoseSkins();

    // The events of binding carry the time of the model they belong to: for a load, its clock starts first.
    TBindableStacks& stacks = FParts->Stacks;
    stacks.DropDeleted();
    // Taking the flag also clears it, so only the first build after it was set resets the clock,
    // and later rebuilds leave the time running.
    const bool resetTime = std::exchange(FResetTimeWhenBinding, false);
    const TNavigationInfoNode* expected = resetTime ? stacks.NavigationInfoAfterBinding(toBind) : nullptr;
    if (resetTime)
        ResetTimeAtLoad(expected);
    // Each Script has run "initialize" before any event reaches it, the first of binding among them.
    if (FProcessEvents || FStartScriptsAtLoad)
        UpdateScripts();
    stacks.BindFirst(toBind);
    // A route from those events may have bound another NavigationInfo, and the one bound has the say on the clock.
    const auto originAtLoad = [](const TNavigationInfoNode* info) { return info && info->TimeOriginAtLoad(); };
    // If the expected node did not ask for the origin at load but a route bound one that does, the
    // clock is set a second time. No node at all counts as not asking.
    if (resetTime && originAtLoad(stacks.NavigationInfo.Top()) != originAtLoad(expected))
        ResetTimeAtLoad(stacks.NavigationInfo.Top());
    FParts->PointingDevice.DropDeletedSensors();
    if (!IsLoading())
        FParts->ExposedTransforms.Update();

    // Told again, as the call in Rebuild came before these shapes existed.
    InternalGeometryChanged(TGeometryChange::gcAll);
    VisibleChangeHere({TVisibleChange::vcVisibleGeometry, TVisibleChange::vcVisibleNonGeometry});
    if (OnViewpointsChanged)
        OnViewpointsChanged(*this);
}

// The joints of a skin rarely rest where its mesh was bound: the mesh must show their pose before any of them moves.
void TTarnSceneCore::PoseSkins()
{
    // Shapes may share a skin, which is posed once. Posing waits for the end of the traversal, so
    // that whatever it changes in the shapes does not meet a walk under way.
    std::vector<TSkinNode*> skins;
    FShapes->Traverse([&](TShape& shape) {
        if (TSkinNode* skin = shape.OriginalState().Skin; skin && std::ranges::find(skins, skin) == skins.end())
            skins.push_back(skin);
    });
    for (TSkinNode* skin : skins) {
        skin->InternalUpdateSkin();
        InternalSkinPosed(*skin);
    }
}

void TTarnSceneCore::SetUpShadowMaps()
{
    // A scene that already uses shadow maps goes on even when no setting changed, as its shapes
    // are new after the rebuild.
    if (!FParts->Schedule.ShadowMapsChanged && !FUsesShadowMaps)
        return;

    // Filled by the set-up through setUp.Made, and used after the block, when the schedule takes
    // requests again.
    std::vector<TX3DNode*> made;
    {
        // The set-up changes fields of the lights, which must not lead to another rebuild and another set-up.
        const TScopedValue ignoreRequests(FParts->Schedule.Waiting, std::nullopt);
        const TShadowMapsSetUp setUp{.Enable = FShadowMaps,
                                     .DefaultShadowMapSize = FShadowMapsDefaultSize,
                                     .Bound = ShadowMapsBound(),
                                     .SaidPastTheBound = &FParts->ShadowLightsPastTheBound,
                                     .Lights = FParts->Nodes.PunctualLights(),
                                     .Made = &made};
        // Where no node may use shadow maps the graph is not processed at all, and the scene
        // counts as not using them.
        FUsesShadowMaps =
            FParts->Nodes.MayUseShadowMaps && ProcessShadowMapsReceivers(FRootNode.Get(), *FShapes, setUp);
        FParts->Schedule.ShadowMapsChanged = false;
    }

    if (FUsesShadowMaps) {
        WritelnLog("", "Scene {} ({}) is using shadow maps", Name(), UriDisplay(Url()));

        // The lights may have got new nodes; the rest of the graph was registered before.
        for (TX3DNode* map : made)
            FParts->Nodes.Adopt(*map);
    }
}

void TTarnSceneCore::CollectGeneratedTextures()
{
    if (!FParts->Nodes.HasGeneratedTextures && !FUsesShadowMaps)
        return;

    FShapes->EnumerateTextures([&](TShape& shape, TAbstractTextureNode& texture) {
        FParts->GeneratedTextures.AddShapeTexture(shape, texture);
        // False lets the enumeration go on to the next texture, as all are wanted.
        return false;
    });
}

void TTarnSceneCore::SetShadowMaps(bool enabled)
{
    if (std::exchange(FShadowMaps, enabled) != enabled) {
        // Must be set before ChangedAll, which may rebuild at once: without it, SetUpShadowMaps
        // would return early for a scene that had no shadow maps so far.
        FParts->Schedule.ShadowMapsChanged = true;
        ChangedAll();
    }
}

void TTarnSceneCore::SetShadowMapsDefaultSize(uint32_t size)
{
    // The size is stored even while shadow maps are off. No rebuild is needed then, as the set-up
    // reads it once they are turned on.
    if (std::exchange(FShadowMapsDefaultSize, size) != size && FShadowMaps) {
        FParts->Schedule.ShadowMapsChanged = true;
        ChangedAll();
    }
}

std::unique_ptr<TShape> TTarnSceneCore::CreateShape(TAbstractGeometryNode& geometry,
                                                    const TX3DGraphTraverseState& state,
                                                    const TTraversingInfo* parentInfo)
{
    return std::make_unique<TShape>(this, geometry, state, parentInfo);
}

void TTarnSceneCore::NodeFreeRemovingFromAllParents(TX3DNode& node)
{
    // The shapes go before the node leaves its parents, and the new ones are made from what
    // remains. Within an open schedule both calls file requests, and the old shapes stay until it
    // acts on them.
    BeforeNodesFree();
    node.RemoveFromAllParents();
    ChangedAll();
}

void TTarnSceneCore::RemoveShape(TShape& shape)
{
    // Taken before the call, which may destroy the shape itself; the caller must not use the shape
    // afterwards either. Without a shape node, the geometry is what leaves the graph.
    const TNodeRef node = shape.Node() ? TNodeRef(shape.Node()) : TNodeRef(&shape.OriginalGeometry());
    NodeFreeRemovingFromAllParents(*node);
}

void TTarnSceneCore::FontChanged()
{
    if (!FRootNode)
        return;

    // Comes before the shapes are freed, while they are still there to be closed.
    GLContextClose();
    BeforeNodesFree();
    // Each text once, however much it is shared.
    SearchNodes(*FRootNode, [](TX3DNode& node) {
        if (auto* text = NodeCast<TTextNode>(&node))
            text->FontChanged();
        else if (auto* asciiText = NodeCast<TAsciiTextNode_1>(&node))
            asciiText->FontChanged();
        return false;
    });
    ChangedAll();
}

// What was found.

const TLightInstancesList& TTarnSceneCore::InternalGlobalLights() const
{
    return FParts->Lights.Global();
}

TGeneratedTextureList& TTarnSceneCore::InternalGeneratedTextures() const
{
    return FParts->GeneratedTextures;
}

const TVisibilitySensors& TTarnSceneCore::VisibilitySensors() const
{
    return FParts->VisibilitySensors;
}

TNodeSpan TTarnSceneCore::ScreenEffectNodes() const
{
    return FParts->ScreenEffects;
}

size_t TTarnSceneCore::ShapesActiveCount() const
{
    return FShapes->ShapesCount(ActiveShapes);
}

size_t TTarnSceneCore::ShapesActiveVisibleCount() const
{
    return FShapes->ShapesCount(ActiveVisibleShapes);
}

size_t TTarnSceneCore::VerticesCount() const
{
    // Two active shapes of 8 and 24 vertices give 32, kept until the totals are reset.
    return CachedSum(FParts->Totals.VerticesCount, *FShapes, &TShape::VerticesCount);
}

size_t TTarnSceneCore::TrianglesCount() const
{
    return CachedSum(FParts->Totals.TrianglesCount, *FShapes, &TShape::TrianglesCount);
}

TBox3D TTarnSceneCore::LocalBoundingBoxNoChildren() const
{
    // A scene that does not exist has an empty box, but its cached sum is left alone and serves
    // again once it exists.
    return Exists() ? CachedSum(FParts->Totals.LocalBoundingBox, *FShapes, &TShape::BoundingBox) : TBox3D();
}

TBox3D TTarnSceneCore::LocalBoundingBox() const
{
    // Only the part of the shapes is cached; the base class is asked on each call.
    return LocalBoundingBoxNoChildren() + TTarnTransform::LocalBoundingBox();
}

TBox3D TTarnSceneCore::ShapeBoundingBox(const TAbstractShapeNode& shapeNode) const
{
    TBox3D box;
    // The shapes of a node may belong to several scenes, so those of others are passed over. The
    // box encloses all that this scene has of it, and stays empty if there are none.
    for (TShapeTree* item : TShapeTree::AssociatedShapes(shapeNode))
        if (auto* shape = dynamic_cast<TShape*>(item); shape && shape->ParentScene() == this)
            box.Include(shape->BoundingBox());
    return box;
}

TNodePlacements TTarnSceneCore::InternalPlacements(const TX3DNode& node) const
{
    TNodePlacements placements;
    for (const TShapeTree* item : TShapeTree::AssociatedShapes(node)) {
        const auto* group = dynamic_cast<const TShapeTreeTransform*>(item);
        // The count is raised last in the condition, so only groups of this scene add to it, and
        // only the first finds it at 0. With three placements, Count ends at 3 and First is that
        // of the first. First points into the shape tree and holds only as long as the tree does.
        if (group && group->ParentScene() == this && placements.Count++ == 0)
            placements.First = &group->OuterTransformation();
    }
    return placements;
}

} // namespace tarn
