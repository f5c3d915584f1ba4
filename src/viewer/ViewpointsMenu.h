#pragma once

#include "window/menu/MenuItem.h"
#include "x3d/graph/NodeObserver.h"

#include <utility>

namespace tarn {

class TAbstractViewpointNode;
class TTarnSceneCore;
class TViewpointGroupNode;

/// The sub-menu of the viewpoints inside one ViewpointGroup node, which it does not own.
class TMenuViewpointGroup : public TMenu {
public:
    TMenuViewpointGroup(std::string caption, const TViewpointGroupNode* group)
        : TMenu(std::move(caption)), FViewpointGroup(group)
    {}

    const TViewpointGroupNode* ViewpointGroup() const { return FViewpointGroup; }

private:
    const TViewpointGroupNode* FViewpointGroup;
};

/// The item of one viewpoint node. A click leaves its check mark alone: the mark follows the bound viewpoint.
class TMenuItemViewpoint : public TMenuItemRadio {
public:
    /// Every viewpoint item carries this number.
    static constexpr int Command = 300;

    TMenuItemViewpoint(std::string caption, TAbstractViewpointNode& viewpoint, bool checked);

    /// Null once the node is freed.
    TAbstractViewpointNode* Viewpoint() const;

    /// Tells its menu that it is the one clicked, for the command to find.
    bool DoClick() override;

private:
    TNodeObserver<TAbstractViewpointNode> FViewpoint;
};

/// "Bakış Noktasına Atla": every viewpoint of a scene, in sub-menus for the ViewpointGroups that hold them, with the
/// bound one checked; then the commands that step through them, the default cameras and the views from the six sides.
/// Every rebuild destroys the items of the one before.
class TMenuViewpoints : public TMenuViewpointGroup {
public:
    /// A menu lists at most this many entries; the viewpoints after them have none.
    static constexpr size_t MaxEntries = 20;

    TMenuViewpoints();

    /// For the scene, or with only the fixed items for none.
    void Recalculate(TTarnSceneCore* scene);

    /// The first item of the viewpoint, or null.
    TMenuItemViewpoint* ItemOf(const TAbstractViewpointNode* viewpoint) const;

    /// The checked viewpoint item; null for none, and then the marks stay as they were.
    TMenuItemViewpoint* BoundViewpoint() const;
    void SetBoundViewpoint(TMenuItemViewpoint* item);

    // These select the first, last, previous or next item, with wrap-around, and return it: null when there is no
    // item, or for the last two no selected one.

    TMenuItemViewpoint* SelectInitial();
    TMenuItemViewpoint* SelectFinal();
    TMenuItemViewpoint* SelectPrevious();
    TMenuItemViewpoint* SelectNext();

    /// The viewpoint item clicked last, once.
    TMenuItemViewpoint* TakeClicked() { return std::exchange(FClicked, nullptr); }

private:
    friend TMenuItemViewpoint;

    TMenuItemViewpoint* Select(TMenuItemRadio* item);
    void AppendFixedItems();

    /// Shared by all the viewpoint items of the tree; null while there are none.
    TMenuItemRadioGroup* FViewpointsRadioGroup = nullptr;
    TMenuItemViewpoint* FClicked = nullptr;
};

/// What a menu and the status text call a viewpoint or a ViewpointGroup: its description, else its name, else its
/// type, made fit for a caption. Empty for other nodes.
std::string NodeToCaption(const TX3DNode& node);

/// "_3: Kitchen" for the entry at `index` of a menu: the first ten can be chosen by their digit.
std::string ViewpointToMenuCaption(size_t index, const TX3DNode& node);

} // namespace tarn
