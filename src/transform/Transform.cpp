/*
 * Links transforms into a tree and carries world membership and existence down it. Insert and
 * Delete do the linking, and the other ways of changing children end in them, apart from Exchange
 * and AbandonChildren. Both keep FChildren of the parent and FHolders of the child in step, then
 * tell the child's subtree. Several paths may lead to one transform, so FWorldReferences counts
 * them, and ChangeWorld runs when the first appears or the last goes. Behaviors told of this may
 * change the tree, so the walks over children allow for that.
 */
#include "transform/Transform.h"

#include "base/Lists.h"
#include "base/Log.h"
#include "base/component/ComponentList.h"
#include "transform/AbstractRootTransform.h"
#include "transform/ListWalk.h"

// The tree of transforms: children, membership of a world, existence and destruction.

namespace tarn {
namespace {

void RequireIndex(size_t index, size_t count)
{
    if (index >= count)
        throw EListError("List index ({}) out of bounds", index);
}

/// Searches from the end, because things mostly go in the reverse order of their coming. The item must be there.
size_t LastIndexOf(const TTarnTransformList& list, const TTarnTransform* item)
{
    return list.rend() - std::find(list.rbegin(), list.rend(), item) - 1;
}

} // namespace

struct TTarnTransform::TPendingRemovals {
    TComponentList<TTarnTransform> ToRemove;
    TComponentList<TTarnTransform> ToRemoveAndFree;
};

// LeaveTree is run by this observer and again by the destructor; the second run finds the lists
// empty unless something was attached in between.
TTarnTransform::TTarnTransform() : FSelf(this, Bind<&TTarnTransform::LeaveTree>(this)) {}

TTarnTransform::~TTarnTransform()
{
    BeginDestruction();
    DestroyComponents();
    // Whatever was attached to us while we were going must not be left pointing here.
    LeaveTree(*this);
}

// The order matters. Children go while the world is still known, so that they are told of leaving
// it; the behaviors are then detached from the world before they are cleared; the holders come
// last, when this transform is already outside the world and their Delete finds no membership to
// undo.
void TTarnTransform::LeaveTree(TTarnComponent&)
{
    while (!FChildren.empty()) {
        const size_t countBefore = Count();
        Delete(countBefore - 1);
        if (Count() >= countBefore) {
            WritelnWarning("During TTarnTransform.BeforeDestruction, the number of children does not decrease -- this "
                           "means that some TTarnTransform destructor adds new TTarnTransform instances. We break "
                           "infinite loop by aborting normal destruction, but expect further problems. To avoid this "
                           "warning, make sure your TTarnTransform destructor does not create new TTarnTransform "
                           "instances.");
            AbandonChildren();
        }
    }

    ChangeWorld(nullptr);
    PendingRemovals();
    FBehaviors.Clear();

    // Each Delete takes one entry out of FHolders, so a holder that has this child twice comes up
    // twice.
    while (!FHolders.empty())
        FHolders.back()->Delete(LastIndexOf(FHolders.back()->FChildren, this));
}

void TTarnTransform::AbandonChildren()
{
    // Outside a world, a child that is added from now on has nothing to be told when it is removed.
    if (FWorld)
        RemoveFromWorld(FWorldReferences);
    // The list is emptied before the loop, and erase drops all entries for this holder at once, so
    // a child listed twice is harmless.
    for (TTarnTransform* child : std::exchange(FChildren, {})) {
        std::erase(child->FHolders, this);
        if (child->FParent == this)
            child->FParent = nullptr;
    }
}

TTarnTransform& TTarnTransform::Item(size_t index) const
{
    RequireIndex(index, Count());
    return *FChildren[index];
}

void TTarnTransform::Insert(size_t index, TTarnTransform& item)
{
    RequireIndex(index, Count() + 1);
    RequireInsertable(item);

    FChildren.insert(FChildren.begin() + index, &item);
    item.FHolders.push_back(this);
    if (FMeaningfulParent) {
        item.FParent = this;
        item.AnnouncePhysicsToAncestors();
        item.SetParentExistsInRoot(FExistsInRoot);
    }
    if (FWorld) {
        // The child gains one path for each path that leads here: added twice below a transform
        // with 2 paths, it has 4.
        item.AddToWorld(*FWorld, FWorldReferences);
        VisibleChangeHere(TVisibleChange::vcVisibleGeometry);
    }
}

void TTarnTransform::SetItem(size_t index, TTarnTransform& item)
{
    if (&Item(index) == &item)
        return;
    // Asked before the old item goes, so that a refusal leaves it in place.
    RequireInsertable(item);
    Delete(index);
    Insert(index, item);
}

void TTarnTransform::Remove(TTarnTransform& item)
{
    if (const std::optional<size_t> index = IndexOf(FChildren, &item))
        Delete(*index);
}

void TTarnTransform::Delete(size_t index)
{
    TTarnTransform& item = Item(index);
    // Unlinking comes first, so code called on leaving the world no longer finds this occurrence
    // here, though the item's Parent is still set.
    FChildren.erase(FChildren.begin() + index);
    item.FHolders.erase(item.FHolders.begin() + LastIndexOf(item.FHolders, this));

    if (FWorld) {
        item.RemoveFromWorld(FWorldReferences);
        VisibleChangeHere(TVisibleChange::vcVisibleGeometry);
    }
    // This holds even if another occurrence stays in the list. Without a parent, the item counts
    // as existing by its own switch alone.
    if (item.FParent == this) {
        item.FParent = nullptr;
        item.SetParentExistsInRoot(true);
    }
}

void TTarnTransform::Clear()
{
    // Counting from the starting size keeps this finite when removals add children; some children
    // may then remain.
    for (size_t left = Count(); left > 0 && !FChildren.empty(); --left)
        Delete(Count() - 1);
}

void TTarnTransform::Exchange(size_t index1, size_t index2)
{
    RequireIndex(std::max(index1, index2), Count());
    std::swap(FChildren[index1], FChildren[index2]);
}

void TTarnTransform::RemoveDelayed(TTarnTransform& item, bool freeItem)
{
    if (&item == this)
        throw EError("Cannot remove the object from itself using RemoveDelayed");

    if (!FPendingRemovals)
        FPendingRemovals = std::make_unique<TPendingRemovals>();
    auto& pending = freeItem ? FPendingRemovals->ToRemoveAndFree : FPendingRemovals->ToRemove;
    if (!pending.IndexOf(item))
        pending.Add(item);
}

void TTarnTransform::PendingRemovals()
{
    if (!FPendingRemovals)
        return;

    const auto drain = [this](TComponentList<TTarnTransform>& pending, bool freeItems) {
        while (!pending.IsEmpty()) {
            TTarnTransform& item = pending[pending.Count() - 1];
            // Taken off the queue first, so that a nested call made during the removal does not
            // handle it again.
            pending.Remove(item);
            Remove(item);
            if (freeItems)
                item.Free();
        }
    };
    drain(FPendingRemovals->ToRemove, false);
    drain(FPendingRemovals->ToRemoveAndFree, true);
}

void TTarnTransform::SetParent(TTarnTransform* parent)
{
    if (parent == FParent)
        return;
    // Only the cycle is checked before the old parent is left. Leaving it may take this transform
    // out of its world, so Add judges the world afterwards.
    if (parent)
        parent->RequireNoCycle(*this);

    if (FParent)
        FParent->Remove(*this);
    if (parent)
        parent->Add(*this);
}

TTarnTransform& TTarnTransform::CheckParent() const
{
    if (FParent)
        return *FParent;
    if (IsWorldRoot())
        throw ETransformParentUndefined("Parent not available: This is the root node ({} {}).", Name(), ClassName());

    throw ETransformParentUndefined(
        "Parent (and WorldTransform) not available for {} {}.\n\n"
        "This instance is not part of TTarnRootTransform (Viewport.Items).\n"
        "Or it was (at some point in time) added multiple times to TTarnRootTransform (Viewport.Items). References "
        "through TTarnTransformReference are not counted here.\n\n"
        "To have a Parent (and WorldTransform), add it exactly once to TTarnRootTransform (Viewport.Items). You can "
        "still use TTarnTransformReference to have more instances.",
        Name(), ClassName());
}

// Climbs through the holders instead of searching down from the other transform, and stops at once
// when that one has no children, as for a new leaf.
bool TTarnTransform::IsWithin(const TTarnTransform& other) const
{
    if (this == &other)
        return true;
    if (other.FChildren.empty())
        return false;
    return std::any_of(FHolders.begin(), FHolders.end(), [&](auto* holder) { return holder->IsWithin(other); });
}

bool TTarnTransform::IsWorldRoot() const
{
    return FWorld == this;
}

void TTarnTransform::RequireNoCycle(const TTarnTransform& item) const
{
    if (IsWithin(item))
        throw EError("Cannot add {} ({}) to itself or to one of its descendants", item.Name(), item.ClassName());
}

void TTarnTransform::RequireInsertable(const TTarnTransform& item) const
{
    RequireNoCycle(item);
    if (FWorld && item.TouchesOtherWorld(*FWorld))
        throw ECannotAddToAnotherWorld(
            "Cannot add object existing in one TTarnRootTransform to another. This usually means that your object is "
            "part of \"Viewport1.Items\", and you are adding it to \"Viewport2.Items\". You have to remove it from "
            "\"Viewport1.Items\" first, or set both \"Viewport1.Items\" and \"Viewport2.Items\" to be equal.");
}

bool TTarnTransform::TouchesOtherWorld(const TTarnAbstractRootTransform& world) const
{
    if (FWorld)
        return FWorld != &world;
    // A transform outside a world can have a child that another holder keeps in one.
    return std::any_of(FChildren.begin(), FChildren.end(),
                       [&](auto* child) { return child->TouchesOtherWorld(world); });
}

void TTarnTransform::AddToWorld(TTarnAbstractRootTransform& world, unsigned paths)
{
    // Children that the hooks add meanwhile join the world by themselves, and must not be counted twice.
    const TTarnTransformList present = FChildren;

    // Raised before ChangeWorld, because Insert hands this count to children added by the hooks. A
    // further path, say from 1 to 2, only counts and runs no hooks here.
    FWorldReferences += paths;
    if (FWorld != &world)
        ChangeWorld(&world);

    for (size_t i = 0; i < present.size(); ++i)
        if ((i < Count() && FChildren[i] == present[i]) || Contains(FChildren, present[i]))
            present[i]->AddToWorld(world, paths);
}

void TTarnTransform::RemoveFromWorld(unsigned paths)
{
    if (!FWorld)
        return;

    // The count drops only after the hooks, so that children which they remove take all their paths with them.
    if (FWorldReferences > paths)
        FWorldReferences -= paths;
    else
        ChangeWorld(nullptr);

    // The children lose these paths even if this transform stays in the world through others.
    WalkChangingList(FChildren, [&](TTarnTransform& child) { child.RemoveFromWorld(paths); });
}

void TTarnTransform::ChangeWorld(TTarnAbstractRootTransform* world)
{
    if (world == FWorld)
        return;

    // Behaviors detach while FWorld is still the old world, and attach only once it is the new
    // one.
    if (FWorld) {
        FBehaviors.WorldBeforeDetach();
        if (FListenPressRelease)
            FWorld->UnregisterPressRelease(*this);
    }

    FWorld = world;
    if (!FWorld) {
        FWorldReferences = 0;
        return;
    }

    if (FListenPressRelease)
        FWorld->RegisterPressRelease(*this);
    FBehaviors.WorldAfterAttach();
}

void TTarnTransform::SetExists(bool exists)
{
    if (exists == FExists)
        return;
    FExists = exists;
    SetParentExistsInRoot(FParentExistsInRoot);
    VisibleChangeHere(TVisibleChange::vcVisibleGeometry);
    WarnIfBodyFlickers();
}

void TTarnTransform::SetParentExistsInRoot(bool exists)
{
    FParentExistsInRoot = exists;
    // A subtree whose effective state stays the same is not walked: when the parent vanishes, a
    // child with its own switch off changes nothing.
    if (FExistsInRoot == (exists && FExists))
        return;

    FExistsInRoot = !FExistsInRoot;
    // Goes backwards and checks the index again, as the calls may shorten the list. Children with
    // another Parent follow that one instead.
    for (size_t i = Count(); i-- > 0;)
        if (i < Count() && FChildren[i]->FParent == this)
            FChildren[i]->SetParentExistsInRoot(FExistsInRoot);
    ExistsInRootChanged();
}

void TTarnTransform::VisibleChangeHere(TVisibleChanges changes)
{
    if (!FWorld)
        return;
    ++FWorld->InternalVisibleStateId;
    if (changes.Contains(TVisibleChange::vcVisibleGeometry))
        ++FWorld->InternalVisibleGeometryStateId;
    if (changes.Contains(TVisibleChange::vcVisibleNonGeometry))
        ++FWorld->InternalVisibleNonGeometryStateId;
}

} // namespace tarn
