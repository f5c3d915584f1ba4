/*
 * Builds the sub-menu of viewpoints, with a nested sub-menu for each displayed group that holds
 * some, and finds the item that is bound, clicked, first, last or next to the current one.
 * Recalculate clears the menu, walks the scene graph with TViewpointsAdder and then appends the
 * fixed entries. Viewpoint items at every depth join one radio group, which comes from the first
 * of them; its pointer stays null while there are none, and the methods that pick an item test for
 * that. The Select methods only move the mark and return the item: moving the camera is left to
 * the caller.
 */
#include "viewer/ViewpointsMenu.h"

#include "scene/SceneCore.h"
#include "scene/bindables/BindableStack.h"
#include "viewer/Captions.h"
#include "x3d/graph/traverse/Traverse.h"
#include "x3d/nodes/navigation/AbstractViewpointNode.h"
#include "x3d/nodes/navigation/ViewpointGroupNode.h"

namespace tarn {
namespace {

/// Where the viewpoints of one rebuild go.
class TViewpointsAdder {
public:
    TViewpointsAdder(TMenu& root, const TAbstractViewpointNode* bound, TMenuItemRadioGroup*& radioGroup)
        : FRoot(root), FBound(bound), FRadioGroup(radioGroup)
    {}

    void Add(TAbstractViewpointNode& viewpoint, const TTraversingInfo* parentInfo)
    {
        // The enclosing groups, outermost first. A hidden one hides all below it.
        FGroups.clear();
        for (const TTraversingInfo* parent = parentInfo; parent; parent = parent->ParentInfo)
            if (const auto* group = NodeCast<TViewpointGroupNode>(parent->Node)) {
                if (!group->Displayed())
                    return;
                // Parents come innermost first, so each goes in front: a viewpoint in B, itself in
                // A, ends with A, B.
                FGroups.insert(FGroups.begin(), group);
            }

        TMenu* menu = &FRoot;
        for (const TViewpointGroupNode* group : FGroups)
            menu = &GroupMenu(*menu, *group);

        // Numbers restart in each sub-menu, and a group takes one as well: after two viewpoints
        // and a group, the next viewpoint in the same menu is 3. The limit below likewise holds
        // for each menu by itself.
        const size_t index = menu->Count();
        if (index >= TMenuViewpoints::MaxEntries)
            return;
        // A node used twice is checked in its first place only.
        const bool bound = &viewpoint == FBound;
        if (bound)
            FBound = nullptr;
        auto& item = menu->Append<TMenuItemViewpoint>(ViewpointToMenuCaption(index, viewpoint), viewpoint, bound);
        if (FRadioGroup)
            FRadioGroup->Add(item);
        else
            FRadioGroup = &item.Group();
    }

private:
    // Finds the sub-menu that an earlier viewpoint of the same group made in this parent, or
    // appends one. Groups are told apart by node and not by caption, so two with the same
    // description stay separate.
    static TMenu& GroupMenu(TMenu& parent, const TViewpointGroupNode& group)
    {
        for (const std::unique_ptr<TMenuEntry>& entry : parent.Entries())
            if (auto* found = dynamic_cast<TMenuViewpointGroup*>(entry.get());
                found && found->ViewpointGroup() == &group)
                return *found;
        return parent.Append<TMenuViewpointGroup>(ViewpointToMenuCaption(parent.Count(), group), &group);
    }

    TMenu& FRoot;
    const TAbstractViewpointNode* FBound;
    // Refers to the menu's own pointer, so the group that the first item brings is known to the
    // menu after the walk.
    TMenuItemRadioGroup*& FRadioGroup;
    std::vector<const TViewpointGroupNode*> FGroups;
};

// An item may sit several groups deep, while the clicked item is kept in the outermost menu, so
// this climbs until it meets that one.
TMenuViewpoints* RootOf(TMenu* menu)
{
    for (; menu; menu = menu->ParentMenu())
        if (auto* root = dynamic_cast<TMenuViewpoints*>(menu))
            return root;
    return nullptr;
}

} // namespace

TMenuItemViewpoint::TMenuItemViewpoint(std::string caption, TAbstractViewpointNode& viewpoint, bool checked)
    : TMenuItemRadio(std::move(caption), Command, checked, false), FViewpoint(&viewpoint)
{}

TAbstractViewpointNode* TMenuItemViewpoint::Viewpoint() const
{
    return FViewpoint.Get();
}

bool TMenuItemViewpoint::DoClick()
{
    // Noted before the base class handles the click, so that a command run from there finds the
    // item in place.
    if (TMenuViewpoints* root = RootOf(ParentMenu()))
        root->FClicked = this;
    return TMenuItemRadio::DoClick();
}

TMenuViewpoints::TMenuViewpoints() : TMenuViewpointGroup("Bakış Noktasına Atla", nullptr)
{
    AppendFixedItems();
}

void TMenuViewpoints::Recalculate(TTarnSceneCore* scene)
{
    Clear();
    // The group came from the items just cleared. Left set, it would make the adder join new items
    // to the old group and the fixed entries count as enabled.
    FViewpointsRadioGroup = nullptr;
    FClicked = nullptr;

    if (scene && scene->RootNode() && scene->MayHoldNodeOf(TAbstractViewpointNode::ClassInfo)) {
        TViewpointsAdder adder(*this, scene->ViewpointStack().Top(), FViewpointsRadioGroup);
        TraverseWhereFound(*scene->RootNode(), TAbstractViewpointNode::ClassInfo,
                           [&](TX3DNode& node, TX3DGraphTraverseStateStack&, const TTraversingInfo* parentInfo) {
                               adder.Add(static_cast<TAbstractViewpointNode&>(node), parentInfo);
                               return TTraversal::Continue;
                           });
    }
    // Has to follow the walk: the entries are enabled by whether the walk made a radio group, and
    // the viewpoints' numbers come from the menu's count, which entries added earlier would shift.
    AppendFixedItems();
}

void TMenuViewpoints::AppendFixedItems()
{
    using enum TKey;
    Append<TMenuSeparator>();
    // One element has to be spelled as a tuple, since the braced ones take their type from it.
    // These four are greyed out when the model lists no viewpoints.
    for (const auto& [caption, command, key] : {std::tuple("İlk Bakış Noktası", 65, keyHome),
                                                {"Önceki Bakış Noktası", 66, keyPageUp},
                                                {"Sonraki Bakış Noktası", 67, keyPageDown},
                                                {"Son Bakış Noktası", 68, keyEnd}})
        Append<TMenuItem>(caption, command, key).SetEnabled(FViewpointsRadioGroup != nullptr);
    Append<TMenuSeparator>();
    Append<TMenuItem>("Varsayılan VRML 1.0 bakış noktası", 51);
    Append<TMenuItem>("Varsayılan VRML 2.0 (ve X3D) bakış noktası", 52);
    Append<TMenuSeparator>();
    // The scene hears these digits as well.
    Append<TMenuItem>("Üst", 53, TMenuShortcut(U'7')).ShortcutReachesTheView = true;
    Append<TMenuItem>("Alt", 54);
    Append<TMenuItem>("Ön", 57, TMenuShortcut(U'1')).ShortcutReachesTheView = true;
    Append<TMenuItem>("Arka", 58);
    Append<TMenuItem>("Sağ", 59, TMenuShortcut(U'3')).ShortcutReachesTheView = true;
    Append<TMenuItem>("Sol", 60);
}

// A node used in two places gives its first item, the same one that the adder checks. The cast
// holds because only the adder puts items in this group.
TMenuItemViewpoint* TMenuViewpoints::ItemOf(const TAbstractViewpointNode* viewpoint) const
{
    if (!FViewpointsRadioGroup || !viewpoint)
        return nullptr;
    for (TMenuItemRadio* item : FViewpointsRadioGroup->Items())
        if (auto* found = static_cast<TMenuItemViewpoint*>(item); found->Viewpoint() == viewpoint)
            return found;
    return nullptr;
}

TMenuItemViewpoint* TMenuViewpoints::BoundViewpoint() const
{
    return FViewpointsRadioGroup ? static_cast<TMenuItemViewpoint*>(FViewpointsRadioGroup->Selected()) : nullptr;
}

void TMenuViewpoints::SetBoundViewpoint(TMenuItemViewpoint* item)
{
    if (FViewpointsRadioGroup)
        FViewpointsRadioGroup->SetSelected(item);
}

TMenuItemViewpoint* TMenuViewpoints::Select(TMenuItemRadio* item)
{
    auto* viewpointItem = static_cast<TMenuItemViewpoint*>(item);
    SetBoundViewpoint(viewpointItem);
    return viewpointItem;
}

TMenuItemViewpoint* TMenuViewpoints::SelectInitial()
{
    // The group exists only once an item is in it, so there is a first one to take. Items stand in
    // the order of the walk, across all sub-menus.
    return FViewpointsRadioGroup ? Select(FViewpointsRadioGroup->Items().front()) : nullptr;
}

TMenuItemViewpoint* TMenuViewpoints::SelectFinal()
{
    return FViewpointsRadioGroup ? Select(FViewpointsRadioGroup->Items().back()) : nullptr;
}

TMenuItemViewpoint* TMenuViewpoints::SelectPrevious()
{
    TMenuItemRadio* previous = FViewpointsRadioGroup ? FViewpointsRadioGroup->Previous(true) : nullptr;
    // Null must not reach Select, which would pass it on as the new selection.
    return previous ? Select(previous) : nullptr;
}

TMenuItemViewpoint* TMenuViewpoints::SelectNext()
{
    TMenuItemRadio* next = FViewpointsRadioGroup ? FViewpointsRadioGroup->Next(true) : nullptr;
    return next ? Select(next) : nullptr;
}

// Gives an empty text for a node that is neither a viewpoint nor a group. CheckInitialViewpoint
// compares the name asked for with this text too, so a change here alters which names the command
// line accepts.
std::string NodeToCaption(const TX3DNode& node)
{
    if (const auto* viewpoint = NodeCast<TAbstractViewpointNode>(&node))
        return SForCaption(viewpoint->SmartDescription(), 50);
    if (const auto* group = NodeCast<TViewpointGroupNode>(&node))
        return SForCaption(group->SmartDescription(), 50);
    return {};
}

std::string ViewpointToMenuCaption(size_t index, const TX3DNode& node)
{
    // Index 3 with the description "Front" gives "_3: Front" and index 12 gives "12: Front". Only
    // the node's text is quoted, which leaves the leading underscore as the menu's own mark.
    return (index < 10 ? "_" : "") + std::to_string(index) + ": " + SQuoteMenuEntryCaption(NodeToCaption(node));
}

} // namespace tarn
