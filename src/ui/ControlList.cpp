/*
 * Keeps the order of controls and ties each one to its parent and container. A control knows its
 * list through FList, which must agree with FItems whenever other code can run. Insertion takes
 * the control from its old list, places it, sets FList and then attaches it, which registers it
 * with the container and may open its OpenGL resources. Extract undoes this in reverse, and
 * ReportChange tells the parent or the container. Handlers may change the lists in the midst of
 * this, so loops and positions are checked anew.
 */
#include "ui/ControlList.h"

#include "base/CheckedIndex.h"
#include "base/Lists.h"
#include "base/Log.h"
#include "base/component/ComponentClass.h"
#include "ui/Container.h"

namespace tarn {
namespace {

/// The items are copied first, since they may be those of a list that they now leave.
template <class TList>
void InsertAllFront(TList& list, TControlSpan items)
{
    for (TTarnUserInterface* item : TTarnUserInterfaceList(items.begin(), items.end()))
        list.InsertFront(*item);
}

template <class TList>
void InsertAllBack(TList& list, TControlSpan items)
{
    // Going backwards keeps the order: for A, B, first B and then A is put at 0, which gives A, B.
    for (TTarnUserInterface* item : TTarnUserInterfaceList(items.rbegin(), items.rend()))
        list.InsertBack(*item);
}

} // namespace

// An index past the end means the front. With K as KeepInFront, an ordinary X put at 3 in [A, B,
// K] steps down to 2 and gives [A, B, X, K]. An item that is itself KeepInFront stays at the index
// asked for.
void TTarnUserInterfaceList::InsertWithZOrder(size_t index, TTarnUserInterface& item)
{
    index = std::min(index, size());
    if (!item.KeepInFront())
        while (index > 0 && (*this)[index - 1]->KeepInFront())
            --index;
    insert(begin() + index, &item);
}

void TTarnUserInterfaceList::InsertFrontIfNotExists(TTarnUserInterface& item)
{
    if (!Contains(*this, &item))
        InsertFront(item);
}

void TTarnUserInterfaceList::InsertBackIfNotExists(TTarnUserInterface& item)
{
    if (!Contains(*this, &item))
        InsertBack(item);
}

void TTarnUserInterfaceList::InsertFront(TControlSpan items)
{
    InsertAllFront(*this, items);
}

void TTarnUserInterfaceList::InsertBack(TControlSpan items)
{
    InsertAllBack(*this, items);
}

TTarnUserInterface& TInternalChildrenControls::operator[](size_t index) const
{
    return *CheckedItem(FItems, index);
}

void TInternalChildrenControls::SetItem(size_t index, TTarnUserInterface& item)
{
    TTarnUserInterface& replaced = (*this)[index];
    if (&replaced == &item)
        return;

    // The item may come from this same list and shift the index, so the place is looked up again.
    // SetItem(2, A) on [A, B, C] leaves [B, C], inserts A before C and removes C, giving [B, A].
    // Should the replaced control have left meanwhile, the new one goes to the front.
    TakeFromOldList(item);
    FItems.insert(FItems.begin() + IndexOf(replaced).value_or(Count()), &item);
    item.FList = this;
    Remove(replaced);
    Attach(item);
}

bool TInternalChildrenControls::Contains(const TTarnUserInterface& item) const
{
    return item.FList == this;
}

std::optional<size_t> TInternalChildrenControls::IndexOf(const TTarnUserInterface& item) const
{
    if (!Contains(item))
        return std::nullopt;
    // From the front, because an owner destroys its components in the reverse order of their making.
    return FItems.rend() - std::find(FItems.rbegin(), FItems.rend(), &item) - 1;
}

void TInternalChildrenControls::Insert(size_t index, TTarnUserInterface& item)
{
    TakeFromOldList(item);
    FItems.InsertWithZOrder(index, item);
    item.FList = this;
    Attach(item);
}

void TInternalChildrenControls::InsertIfNotExists(size_t index, TTarnUserInterface& item)
{
    if (!Contains(item))
        Insert(index, item);
}

void TInternalChildrenControls::InsertFront(TControlSpan items)
{
    InsertAllFront(*this, items);
}

void TInternalChildrenControls::InsertBack(TControlSpan items)
{
    InsertAllBack(*this, items);
}

void TInternalChildrenControls::Remove(TTarnUserInterface& item)
{
    if (const std::optional<size_t> index = IndexOf(item)) {
        Extract(*index);
        ReportChange();
    }
}

void TInternalChildrenControls::Clear()
{
    if (FItems.empty())
        return;

    // Emptiness is tested each time, since leaving the container runs handlers that may change the
    // list. The change is reported once, not for each control.
    while (!FItems.empty())
        Extract(Count() - 1);
    ReportChange();
}

// `to` is the index after the move: Move(0, 2) turns [A, B, C] into [B, C, A]. The control never
// leaves the list, so its container and resources are untouched.
void TInternalChildrenControls::Move(size_t from, size_t to)
{
    TTarnUserInterface* item = CheckedItem(FItems, from);
    if (CheckedItem(FItems, to) == item)
        return;

    FItems.erase(FItems.begin() + from);
    FItems.insert(FItems.begin() + to, item);
    ReportChange();
}

void TInternalChildrenControls::Assign(TInternalChildrenControls& source)
{
    if (&source == this)
        return;

    // Clearing runs handlers, which may destroy a control or put it elsewhere. The first shows as
    // a null observer, the second as an FList that is set, and both are skipped below.
    std::vector<TObserver<TTarnUserInterface>> items(source.begin(), source.end());
    Clear();
    source.Clear();
    for (TTarnUserInterface* item : items)
        if (item && !item->FList) {
            // Bypasses InsertWithZOrder, so that the order of the source is kept exactly.
            FItems.push_back(item);
            item->FList = this;
            Attach(*item);
        }
}

TTarnUserInterface* TInternalChildrenControls::MakeSingle(const TComponentClass& replaceClass,
                                                          TTarnUserInterface* newItem, bool addFront)
{
    TTarnUserInterfaceList found;
    std::copy_if(begin(), end(), std::back_inserter(found),
                 [&](const TTarnUserInterface* item) { return item->Class().InheritsFrom(replaceClass); });

    if (found.empty()) {
        if (newItem)
            Insert(addFront ? Count() : 0, *newItem);
        return nullptr;
    }

    // With a new item the first match stays for now, to mark the place: N in [A1, X, A2] removes
    // A2, then replaces A1, giving [N, X] and returning A1. Without one all the matches go.
    for (size_t i = newItem ? 1 : 0; i < found.size(); ++i)
        Remove(*found[i]);
    if (newItem)
        SetItem(IndexOf(*found.front()).value(), *newItem);
    return found.front();
}

void TInternalChildrenControls::BeginDisableContextOpenClose()
{
    for (TTarnUserInterface* item : FItems)
        ++item->FDisableContextOpenClose;
}

void TInternalChildrenControls::EndDisableContextOpenClose()
{
    // A control inserted since the beginning has a count of 0, and must not go below it.
    for (TTarnUserInterface* item : FItems)
        item->FDisableContextOpenClose = std::max(item->FDisableContextOpenClose - 1, 0);
}

void TInternalChildrenControls::SetContainer(TTarnContainer* container)
{
    if (container == FContainer)
        return;

    // By index, and passing over those that are done, because a control may change the list in what this calls.
    if (TTarnContainer* old = std::exchange(FContainer, nullptr))
        for (size_t i = 0; i < Count(); ++i)
            if (FItems[i]->FContainer == old)
                Unregister(*FItems[i], *old);

    FContainer = container;
    for (size_t i = 0; container && i < Count(); ++i)
        if (FItems[i]->FContainer != container)
            Register(*FItems[i], *container);
}

void TInternalChildrenControls::TakeFromOldList(TTarnUserInterface& item) const
{
    // Checked before anything changes, as a control under itself would make walks over parents
    // endless.
    for (const TTarnUserInterface* ancestor = FParent; ancestor; ancestor = ancestor->Parent())
        if (ancestor == &item)
            throw EComponentError("Cannot insert {} into itself", item.DebugName());

    if (!item.FList)
        return;
    // Moves to or from a list with neither parent nor container, such as one used for parking,
    // give no warning.
    if ((item.FContainer || item.Parent()) && (FContainer || FParent))
        WritelnWarning("UI",
                       "Inserting to the UI list (InsertFront, InsertBack) an item that is already a part of other UI "
                       "list: {}. The result is undefined, you cannot insert the same TTarnUserInterface instance "
                       "multiple times.",
                       item.DebugName());
    item.FList->Remove(item);
}

void TInternalChildrenControls::Attach(TTarnUserInterface& item)
{
    TTarnUserInterface::InternalForgetRectangles();
    if (FContainer)
        Register(item, *FContainer);
    ReportChange();
}

// Does not report the change, so callers must. FList is cleared first, so that handlers run by
// Unregister find the control already out of the list.
void TInternalChildrenControls::Extract(size_t index)
{
    TTarnUserInterface& item = *FItems[index];
    FItems.erase(FItems.begin() + index);
    item.FList = nullptr;

    TTarnUserInterface::InternalForgetRectangles();
    if (item.FContainer)
        Unregister(item, *item.FContainer);
}

void TInternalChildrenControls::ReportChange()
{
    // A parent that is being destroyed is not told; the container, if there is one, hears of it
    // instead.
    if (FParent && !FParent->IsDestroying())
        FParent->VisibleChange(TTarnUserInterfaceChange::chChildren);
    else if (FContainer)
        FContainer->ControlsVisibleChange(TTarnUserInterfaceChange::chChildren);
}

// A count on any ancestor protects everything below it, so only the parked controls themselves are
// counted.
bool TInternalChildrenControls::KeepsResources(const TTarnUserInterface& item)
{
    return item.FDisableContextOpenClose > 0 || (item.Parent() && KeepsResources(*item.Parent()));
}

void TInternalChildrenControls::Register(TTarnUserInterface& item, TTarnContainer& container)
{
    item.InternalSetContainer(&container);
    item.CheckUIScaleChanged();
    // Forgets the size of an earlier container, so that the new one is not mistaken for unchanged.
    item.FLastSeenContainerSize = {};
    // The control is opened later, by the EventOpen of the container.
    if (!container.GLInitialized())
        return;

    // A control that was parked still has its resources.
    if (!item.GLInitialized())
        item.GLContextOpen();
    container.Invalidate();
    item.CheckResize();
}

void TInternalChildrenControls::Unregister(TTarnUserInterface& item, TTarnContainer& container)
{
    // Done while the control still has its container, which closing may need.
    if (item.GLInitialized() && !KeepsResources(item))
        item.GLContextClose();

    // Losing the focus runs handlers, which may destroy the item.
    const TObserver<TTarnUserInterface> alive(&item);
    container.DetachNotification(item);
    if (alive)
        item.InternalSetContainer(nullptr);
}

} // namespace tarn
