#pragma once

#include <optional>
#include <span>
#include <vector>

namespace tarn {

class TComponentClass;
class TTarnContainer;
class TTarnUserInterface;

/// Controls from back to front.
using TControlSpan = std::span<TTarnUserInterface* const>;

/// A plain list of controls, from back to front. It neither owns nor watches them.
struct TTarnUserInterfaceList : std::vector<TTarnUserInterface*> {
    using vector::vector;

    /// An ordinary control sinks below the KeepInFront ones that stand just under that index.
    void InsertWithZOrder(size_t index, TTarnUserInterface& item);

    void InsertFront(TTarnUserInterface& item) { InsertWithZOrder(size(), item); }
    void InsertBack(TTarnUserInterface& item) { InsertWithZOrder(0, item); }
    void InsertFrontIfNotExists(TTarnUserInterface& item);
    void InsertBackIfNotExists(TTarnUserInterface& item);
    void InsertFront(TControlSpan items);
    void InsertBack(TControlSpan items);
};

/// The children of a control, or the top-level controls of a container, from back to front. Being in the list is what
/// gives a control its parent and its container. The list owns nothing, and a control that is destroyed leaves it.
class TInternalChildrenControls {
public:
    explicit TInternalChildrenControls(TTarnUserInterface* parent = nullptr) : FParent(parent) {}
    TInternalChildrenControls(const TInternalChildrenControls&) = delete;
    TInternalChildrenControls& operator=(const TInternalChildrenControls&) = delete;
    ~TInternalChildrenControls() { Clear(); }

    size_t Count() const { return FItems.size(); }
    /// Good until the list changes.
    TControlSpan Items() const { return FItems; }
    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

    /// An index outside the list raises EListError.
    TTarnUserInterface& operator[](size_t index) const;
    void SetItem(size_t index, TTarnUserInterface& item);

    bool Contains(const TTarnUserInterface& item) const;
    std::optional<size_t> IndexOf(const TTarnUserInterface& item) const;

    /// Places the item as InsertWithZOrder does. One that is in a list already leaves that first, with a warning.
    void Insert(size_t index, TTarnUserInterface& item);
    void InsertIfNotExists(size_t index, TTarnUserInterface& item);

    void InsertFront(TTarnUserInterface& item) { Insert(Count(), item); }
    void InsertBack(TTarnUserInterface& item) { Insert(0, item); }
    void InsertFrontIfNotExists(TTarnUserInterface& item) { InsertIfNotExists(Count(), item); }
    void InsertBackIfNotExists(TTarnUserInterface& item) { InsertIfNotExists(0, item); }
    void Add(TTarnUserInterface& item) { InsertFront(item); }
    void AddIfNotExists(TTarnUserInterface& item) { InsertFrontIfNotExists(item); }
    /// The items keep their order.
    void InsertFront(TControlSpan items);
    void InsertBack(TControlSpan items);

    void Remove(TTarnUserInterface& item);
    void Clear();
    /// Ignores KeepInFront.
    void Move(size_t from, size_t to);

    /// Takes over the controls of the other list, in their order; a control is never in two lists.
    void Assign(TInternalChildrenControls& source);

    /// Leaves `newItem`, which may be null, as the only item of that class, in the place of the first such item.
    /// Returns the item that it replaced.
    TTarnUserInterface* MakeSingle(const TComponentClass& replaceClass, TTarnUserInterface* newItem, bool addFront);

    /// Between these the present items, and their children, keep their OpenGL resources though they leave the
    /// container and come back. To park them: begin, Assign them to another list, Assign them back, end.
    void BeginDisableContextOpenClose();
    void EndDisableContextOpenClose();

    TTarnUserInterface* Parent() const { return FParent; }
    TTarnContainer* Container() const { return FContainer; }
    void SetContainer(TTarnContainer* container);

private:
    void TakeFromOldList(TTarnUserInterface& item) const;
    void Attach(TTarnUserInterface& item);
    void Extract(size_t index);
    void ReportChange();

    static bool KeepsResources(const TTarnUserInterface& item);
    static void Register(TTarnUserInterface& item, TTarnContainer& container);
    static void Unregister(TTarnUserInterface& item, TTarnContainer& container);

    TTarnUserInterface* FParent;
    TTarnContainer* FContainer = nullptr;
    TTarnUserInterfaceList FItems;
};

} // namespace tarn
