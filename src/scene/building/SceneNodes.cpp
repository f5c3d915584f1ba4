/*
 * Walks the X3D graph to mark nodes with this scene and hold a reference to each, noting on the
 * way what later code would otherwise search for. A node's own scene pointer serves as the visited
 * mark, so registration, retirement and the test for membership all depend on it. Retirement must
 * come before a whole graph is registered again, since nodes still marked are skipped and the
 * classes become known only when no nodes are held.
 */
#include "scene/building/SceneNodes.h"

#include "base/Log.h"
#include "scene/SceneCore.h"
#include "x3d/graph/Search.h"
#include "x3d/nodes/keydevicesensor/AbstractKeyDeviceSensorNode.h"
#include "x3d/nodes/lighting/AbstractPunctualLightNode.h"
#include "x3d/nodes/scripting/AbstractScriptNode.h"
#include "x3d/nodes/shape/AppearanceNode.h"
#include "x3d/nodes/time/TimeSensorNode.h"

#include <algorithm>

namespace tarn {

namespace {

bool AsksForShadowMaps(const TX3DNode& node)
{
    if (const auto* light = NodeCast<TAbstractPunctualLightNode>(&node))
        return light->Shadows();

    const auto* appearance = NodeCast<TAppearanceNode>(&node);
    return appearance && appearance->FdReceiveShadows.Count() > 0;
}

} // namespace

void TSceneNodes::Register(TX3DNode& top, bool whole)
{
    // Only the whole graph, registered by a rebuild, tells which classes it holds; a group added to a graph that is
    // in the scene adds its own to those known, and one added before leaves them unknown.
    if (whole && FNodes.empty())
        FClassesKnown = true;
    // A node's scene marks it as visited, which saves the set that a search of the graph would keep.
    for (TX3DNodeList pending = {&top}; !pending.empty();) {
        TX3DNode& node = *pending.back();
        pending.pop_back();
        if (Contains(node))
            continue;

        // Has to come before `SetScene`, which overwrites the scene that the warning looks at.
        WarnIfShared(node);
        // Marked before its children are pushed, so a node held by two groups is pushed twice but
        // noted once, and a cycle ends.
        node.SetScene(&FScene);
        FNodes.push_back(&node);
        NoteRoles(node);
        // Reversed because the list is popped from its back: the first child comes out next, which
        // gives the role lists the order of the graph.
        AppendChildrenReversed(node, TChildren::All, pending);
    }
}

void TSceneNodes::Adopt(TX3DNode& made)
{
    // `Register` passes over a node that has this scene already, so the mark is taken off first.
    if (Contains(made))
        made.SetScene(nullptr);
    Register(made);
}

void TSceneNodes::WarnIfShared(const TX3DNode& node) const
{
    if (!node.Scene() || FScene.InternalNodeSharing)
        return;

    const auto* other = dynamic_cast<const TTarnSceneCore*>(node.Scene());
    // Sharing allowed by either scene silences the warning; a scene of another type always gets
    // it.
    if (!other || !other->InternalNodeSharing)
        WritelnWarning(
            "",
            "X3D node {} is already part of another TTarnScene instance. You cannot use the same X3D node in "
            "multiple instances of TTarnScene. Instead you must copy the node, using \"Node.DeepCopy\". It "
            "is usually most comfortable to copy the entire scene, using \"TTarnScene.Clone\".",
            node.NiceName());
}

void TSceneNodes::NoteRoles(TX3DNode& node)
{
    if (FClassesKnown) {
        FClasses.insert(&node.Class());
        if (auto* light = NodeCast<TAbstractPunctualLightNode>(&node))
            FPunctualLights.push_back(light);
    }

    // The first branch that fits takes the node. A light was noted above, apart from this chain,
    // and can still reach the last branch.
    if (auto* keySensor = NodeCast<TAbstractKeyDeviceSensorNode>(&node)) {
        KeyDeviceSensors.push_back(keySensor);
    } else if (TTimeDependentFunctionality* clock = node.TimeFunctionality()) {
        TimeDependent.push_back(clock);
        if (auto* timeSensor = NodeCast<TTimeSensorNode>(&node))
            TimeSensors.push_back(timeSensor);
    } else if (auto* script = NodeCast<TAbstractScriptNode>(&node)) {
        Scripts.push_back(script);
    } else if (node.GenTexFunctionality()) {
        HasGeneratedTextures = true;
    } else if (AsksForShadowMaps(node)) {
        MayUseShadowMaps = true;
    }
}

void TSceneNodes::Retire()
{
    ClearRoles();

    // A node may have made children since, and given them its scene.
    TX3DNodeList pending;
    // Starts from each held node, not just the root, as events may have cut some off from the
    // graph.
    for (const TNodeRef& held : FNodes) {
        for (pending.push_back(held.Get()); !pending.empty();) {
            TX3DNode& node = *pending.back();
            pending.pop_back();
            if (Contains(node)) {
                node.SetScene(nullptr);
                AppendChildrenReversed(node, TChildren::All, pending);
            }
        }
    }

    // Appended, so nodes of an earlier retirement not yet freed stay held too.
    std::ranges::move(FNodes, std::back_inserter(FRetired));
    FNodes.clear();
}

void TSceneNodes::ClearRoles()
{
    KeyDeviceSensors.clear();
    Scripts.clear();
    TimeDependent.clear();
    TimeSensors.clear();
    FPunctualLights.clear();
    FClasses.clear();
    FClassesKnown = false;
    HasGeneratedTextures = false;
    MayUseShadowMaps = false;
}

bool TSceneNodes::Contains(const TX3DNode& node) const
{
    return node.Scene() == &FScene;
}

bool TSceneNodes::MayHold(const TNodeClass& nodeClass) const
{
    // Unknown classes count as a possible match. A base class matches through any class derived
    // from it.
    return !FClassesKnown ||
           std::ranges::any_of(FClasses, [&](const TNodeClass* each) { return each->InheritsFrom(nodeClass); });
}

std::vector<TX3DRoute*> TSceneNodes::Routes() const
{
    std::vector<TX3DRoute*> routes;
    for (const TNodeRef& node : FNodes)
        for (const auto& route : node->Statements().Routes)
            routes.push_back(route.get());
    return routes;
}

} // namespace tarn
