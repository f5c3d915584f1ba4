/*
 * Keeps a tree of components in which an owner holds its children by unique pointer, finds them by
 * name and notifies observers when one goes. Adding, renaming and freeing keep three things in
 * step: the list of owned components, the place that each remembers in it, and the map of names.
 * Freeing takes a component out of these first, then notifies its observers, and only then
 * destroys it with all that it owns.
 */
#include "base/component/Component.h"

#include "base/component/ComponentList.h"
#include "base/component/ComponentNames.h"
#include "base/component/OwnedNamesListener.h"
#include "base/component/Property.h"
#include "base/component/SerializationProcess.h"

namespace tarn {

// Made by Lists() on first need, so a component without children or non-visual components has
// none, and readers must check FLists for null.
struct TTarnComponent::TLists {
    /// In the order of making. A component that was freed leaves a hole, until there are enough to be worth closing.
    std::vector<std::unique_ptr<TTarnComponent>> Owned;
    // The number of null pointers in Owned.
    size_t Holes = 0;
    TComponentMap OwnedByName;
    TComponentList<TTarnComponent> NonVisual;

    // Afterwards the last item, if there is one, is not a hole; DestroyComponents relies on this
    // when it dereferences it.
    void Pack()
    {
        for (; !Owned.empty() && !Owned.back(); --Holes)
            Owned.pop_back();
        // Of 5 places, 2 holes stay (4 <= 5) and 3 are closed (6 > 5). Waiting for more than half
        // spares renumbering at each freeing.
        if (Holes * 2 <= Owned.size())
            return;

        std::erase(Owned, nullptr);
        Holes = 0;
        // DestroyOwned finds a component by its place, so the places must follow the move.
        for (size_t place = 0; place < Owned.size(); ++place)
            Owned[place]->FPlaceInOwner = place;
    }
};

const TComponentClass& TTarnComponent::StaticClass()
{
    static const auto description = DescribeComponent<TTarnComponent, void>({
        Property<&TTarnComponent::Name, &TTarnComponent::SetName>("Name").Basic(),
    });
    return description;
}

TTarnComponent::TTarnComponent() = default;

TTarnComponent::~TTarnComponent()
{
    BeginDestruction();
    DestroyComponents();
    // Whoever began to observe us while we were going must not be left pointing here.
    BeginDestruction();
}

std::string_view TTarnComponent::ClassName() const
{
    return Class().Name();
}

void TTarnComponent::SetName(std::string name)
{
    if (name == FName)
        return;
    if (!name.empty() && !IsValidComponentName(name))
        throw EComponentError("\"{}\" is not a valid component name", name);

    // Found out before FName changes: a text equal to the old name is taken to follow it, and is
    // renamed along at the end. While this component or its owner is loading, the text is left
    // alone.
    const bool textFollows = !FIsLoading && !(FOwner && FOwner->FIsLoading) && GetInternalText() == FName;
    if (FOwner && !FIsDestroying) {
        // Raises before the map, the name or the text is touched, so a refused name changes
        // nothing.
        FOwner->RequireFreeName(name, *this);
        TComponentMap& names = FOwner->FLists->OwnedByName;
        names.erase(FName);
        // Empty names stay out of the map, so any number of components may be unnamed.
        if (!name.empty())
            names.emplace(name, this);
    }

    const std::string oldName = std::exchange(FName, std::move(name));
    if (auto* listener = dynamic_cast<TOwnedNamesListener*>(FOwner); listener && !FIsDestroying)
        listener->OwnedNameChanged(*this, oldName);
    if (textFollows)
        SetInternalText(FName);
}

void TTarnComponent::Free()
{
    // Without an owner nothing happens, and neither does it when an observer or destructor calls
    // this again during destruction.
    if (FOwner && !FIsDestroying)
        FOwner->DestroyOwned(*this);
}

std::vector<TTarnComponent*> TTarnComponent::Components() const
{
    // A separate list, so the caller may free or add components while going through it; pointers
    // to freed ones then dangle.
    std::vector<TTarnComponent*> components;
    if (FLists)
        for (const auto& owned : FLists->Owned)
            if (owned)
                components.push_back(owned.get());
    return components;
}

TTarnComponent* TTarnComponent::FindComponent(std::string_view name) const
{
    if (!FLists)
        return nullptr;
    const auto found = FLists->OwnedByName.find(name);
    return found == FLists->OwnedByName.end() ? nullptr : found->second;
}

void TTarnComponent::InternalLoaded()
{
    // Cleared first, so that a SetName within Loaded can carry the text along again.
    FIsLoading = false;
    Loaded();
}

size_t TTarnComponent::NonVisualComponentsCount() const
{
    return FLists ? FLists->NonVisual.Count() : 0;
}

TTarnComponent& TTarnComponent::NonVisualComponent(size_t index) const
{
    return FLists ? FLists->NonVisual[index] : TComponentList<TTarnComponent>()[index];
}

std::vector<TTarnComponent*> TTarnComponent::NonVisualComponents() const
{
    return FLists ? FLists->NonVisual.Items() : std::vector<TTarnComponent*>();
}

void TTarnComponent::AddNonVisualComponent(TTarnComponent& component)
{
    Lists().NonVisual.Add(component);
}

void TTarnComponent::InsertNonVisualComponent(size_t index, TTarnComponent& component)
{
    Lists().NonVisual.Insert(index, component);
}

void TTarnComponent::RemoveNonVisualComponent(TTarnComponent& component)
{
    if (FLists)
        FLists->NonVisual.Remove(component);
}

void TTarnComponent::CustomSerialization(TSerializationProcess& process)
{
    process.ReadWriteComponents<TTarnComponent>(
        "NonVisualComponents", NonVisualComponents(), [this](TTarnComponent& item) { AddNonVisualComponent(item); },
        [this](TTarnComponent& item) { RemoveNonVisualComponent(item); });
}

void TTarnComponent::BeginDestruction()
{
    FIsDestroying = true;
    while (TFreeNotificationObserver* observer = FFirstObserver) {
        // Detached before its event runs, which also moves the loop on to the next observer. The
        // observer is not touched after its event, which may free it.
        observer->SetObserved(nullptr);
        if (const TFreeNotificationEvent onFree = observer->OnFreeNotification)
            onFree(*this);
    }
}

void TTarnComponent::DestroyComponents()
{
    // The last is destroyed first. The list is read afresh each time, because destroying one
    // component may free others.
    while (FLists && !FLists->Owned.empty())
        DestroyOwned(*FLists->Owned.back());
}

TTarnComponent::TLists& TTarnComponent::Lists()
{
    if (!FLists)
        FLists = std::make_unique<TLists>();
    return *FLists;
}

void TTarnComponent::AddOwned(std::unique_ptr<TTarnComponent> component)
{
    // Checked before anything is entered; when it raises, the component is destroyed with the
    // argument.
    RequireFreeName(component->FName, *component);

    TLists& lists = Lists();
    if (!component->FName.empty())
        lists.OwnedByName.emplace(component->FName, component.get());
    component->FOwner = this;
    // The size before the insertion is the index that the component is about to get.
    component->FPlaceInOwner = lists.Owned.size();
    TTarnComponent& added = *lists.Owned.emplace_back(std::move(component));

    if (!added.FName.empty())
        if (auto* listener = dynamic_cast<TOwnedNamesListener*>(this))
            listener->OwnedNameChanged(added, {});
}

void TTarnComponent::DestroyOwned(TTarnComponent& component)
{
    // The lists are put in order first, because observers and destructors may free other components of ours.
    const std::unique_ptr<TTarnComponent> doomed = std::move(FLists->Owned[component.FPlaceInOwner]);
    ++FLists->Holes;
    FLists->Pack();
    FLists->OwnedByName.erase(component.FName);

    // Observers are told while the component is still whole; `doomed` deletes it on return.
    component.BeginDestruction();
}

void TTarnComponent::RequireFreeName(std::string_view name, const TTarnComponent& claimant) const
{
    // A component may keep its own name. The empty name is never in the map, so it is always free.
    if (const TTarnComponent* holder = FindComponent(name); holder && holder != &claimant)
        throw EComponentError("Duplicate name: A component named \"{}\" already exists", name);
}

} // namespace tarn
