#include "base/text/Format.h"
#include "base/text/Strings.h"
#include "scene/shapes/Shape.h"
#include "scene/shapes/ShapeTreeGroups.h"
#include "viewer/MenuCommands.h"
#include "viewer/NumberPrompts.h"
#include "viewer/SceneChanges.h"
#include "viewer/SkeletonVisualize.h"
#include "viewer/Viewer.h"
#include "window/Messages.h"
#include "x3d/graph/ReplaceChildren.h"
#include "x3d/graph/RootNode.h"
#include "x3d/nodes/shape/AbstractShapeNode.h"

#include <algorithm>
#include <array>

// The Edit menu: changes to the model in memory, kept only when it is saved.

namespace tarn {
namespace {

template <TSceneChange Change>
void ChangeScene(TViewer& viewer)
{
    ChangeScene(TSceneChanges(Change), viewer.Scene);
}

void RevealAllHiddenShapes(TViewer& viewer)
{
    viewer.Scene.Shapes().Traverse([](TShape& shape) {
        if (TAbstractShapeNode* node = shape.Node())
            node->SetVisible(true);
    });
}

void RemoveNodesWithMatchingName(TViewer& viewer)
{
    const std::optional<std::string> pattern = MessageInputQuery(
        viewer.Window,
        "Input node name to be removed. You can use wildcards (* and ?) in the expression below to match many node "
        "names. The input is case sensitive (like all VRML/X3D).",
        // An empty name would match every node that has none, which is most of a model; one of only spaces names
        // no node. The prompt says so and stays until there is a name, or until it is cancelled.
        std::string(), {.Refusal = [](const std::string& answer) {
            return Trim(answer).empty() ? std::string("Bir düğüm adı yazın.") : std::string();
        }});
    TX3DRootNode* root = viewer.Scene.RootNode();
    if (!pattern || !root)
        return;
    viewer.Scene.BeforeNodesFree();
    const size_t removed = RemoveChildrenWithMatchingName(*root, *pattern, TCase::Sensitive);
    viewer.Scene.ChangedAll();
    MessageOK(viewer.Window, FormatDot("{} düğüm örneği kaldırıldı.", removed));
}

/// The special objects that the levels of older games placed by name: prefixes that may also follow "OB_", whole
/// names, and prefixes alone.
constexpr std::array<std::string_view, 5> PlaceholderPrefixes = {"LevelBounds", "WaterVolume", "Sector", "Waypoint",
                                                                 "Trigger"};
constexpr std::array<std::string_view, 7> PlaceholderNames = {"PlayerStart", "LevelStart", "LevelEnd", "HintArea",
                                                              "SpawnPoint",  "Checkpoint", "ExitDoor"};
constexpr std::array<std::string_view, 3> PlaceholderOtherPrefixes = {"Item_", "Creature_", "Marker_"};

bool IsPlaceholder(std::string_view name)
{
    const auto prefixOf = [&](std::string_view text) {
        return [text](std::string_view prefix) { return IsPrefix(prefix, text, TCase::Ignore); };
    };
    return std::ranges::any_of(PlaceholderPrefixes, prefixOf(name)) ||
           (IsPrefix("OB_", name, TCase::Ignore) &&
            std::ranges::any_of(PlaceholderPrefixes, prefixOf(name.substr(3)))) ||
           std::ranges::find(PlaceholderNames, name) != PlaceholderNames.end() ||
           std::ranges::any_of(PlaceholderOtherPrefixes, prefixOf(name));
}

void RemoveGamePlaceholders(TViewer& viewer)
{
    TX3DRootNode* root = viewer.Scene.RootNode();
    if (!root)
        return;
    viewer.Scene.BeforeNodesFree();
    const size_t removed = EnumerateReplaceChildren(*root, [](TX3DNode&, TX3DNode& child) {
        return IsPlaceholder(child.X3DName()) ? TNodeRef() : TNodeRef(&child);
    });
    viewer.Scene.ChangedAll();
    MessageOK(viewer.Window, FormatDot("{} düğüm kaldırıldı.", removed));
}

void ToggleLightsEditor(TViewer& viewer)
{
    if (viewer.LightsEditor.IsOpen())
        viewer.LightsEditor.Close();
    else
        viewer.LightsEditor.Open(viewer.MainViewport, viewer.Window, viewer.Interface.ToolbarPanel.EffectiveHeight());
}

/// One skeleton edit, with markers sized from the scene or as the user asks; nothing when the user cancels.
std::optional<TSkeletonVisualize> VisualizeJoints(TViewer& viewer,
                                                  void (TSkeletonVisualize::*visualize)(TTarnSceneCore&))
{
    const float proposed = viewer.Scene.BoundingBox().AverageSize(true, 1) / 20;
    // It is a sphere's diameter and a text's size, which are seen only above 0.
    const std::optional<double> size =
        MessageInputQuery(viewer.Window, "Eklem görselleştirme boyutu (varsayılan sahne boyutundan):", proposed,
                          OfferedFloat(proposed), {}, TurkishNumbersExcept(RefusedUnlessAboveZero));
    if (!size)
        return std::nullopt;
    TSkeletonVisualize visualization;
    visualization.JointVisualizationSize = static_cast<float>(*size);
    (visualization.*visualize)(viewer.Scene);
    return visualization;
}

void VisualizeHumanoids(TViewer& viewer)
{
    if (const auto done = VisualizeJoints(viewer, &TSkeletonVisualize::VisualizeAllHumanoids))
        MessageOK(viewer.Window, FormatDot("Processed {} H-Anim Humanoid nodes.\n{} joints (HAnimJoint nodes) inside "
                                           "(that have not been processed before).",
                                           done->SkinsProcessed, done->JointsProcessed));
}

void VisualizeTransformations(TViewer& viewer)
{
    if (const auto done = VisualizeJoints(viewer, &TSkeletonVisualize::VisualizeAllSkins))
        MessageOK(viewer.Window, FormatDot("Processed {} Skin nodes.\n{} joints (Transform nodes) inside (that have "
                                           "not been processed before).",
                                           done->SkinsProcessed, done->JointsProcessed));
}

constexpr TMenuCommand Commands[] = {
    {31, ChangeScene<TSceneChange::scNoNormals>},
    {32, ChangeScene<TSceneChange::scNoSolidObjects>},
    {33, ChangeScene<TSceneChange::scNoConvexFaces>},
    {34, RemoveNodesWithMatchingName},
    {38, RemoveGamePlaceholders},
    {42, VisualizeHumanoids},
    {45, VisualizeTransformations},
    {725, ToggleLightsEditor},
    {4110, RevealAllHiddenShapes},
    {33000, ChangeScene<TSceneChange::scConvertInlines>},
};

} // namespace

std::span<const TMenuCommand> EditMenuCommands()
{
    return Commands;
}

} // namespace tarn
